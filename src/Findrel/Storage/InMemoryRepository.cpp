// Indexes kept in memory.
#include "src/Findrel/Storage/InMemoryRepository.h"

namespace Findrel::Storage {

// Keeps every named index in hash maps and guards them in layers: one lock for the map of indexes,
// one per index for its token and posting maps, one per posting list, and one for the document
// numbers. Calls find the index first, then the token's list, and let go of each outer lock before
// taking the next. The pointers stay good after that because indexes and lists sit behind
// unique_ptr and nothing here removes them. Adding a posting drops the list's numbered form, and
// the next search rebuilds it from the rows.
InMemoryRepository::Index* InMemoryRepository::FindIndex(std::string_view indexName) {
    std::shared_lock lock(mutex_);
    const auto found = indexes_.find(indexName);
    return found == indexes_.end() ? nullptr : found->second.get();
}

// Tries the shared lock first, so an index that exists is found without blocking readers. A shared
// lock cannot be turned into an exclusive one, so another thread may add the index in between; the
// slot is therefore checked again before it is filled.
InMemoryRepository::Index& InMemoryRepository::GetOrAddIndex(std::string_view indexName) {
    if (Index* index = FindIndex(indexName)) {
        return *index;
    }
    std::unique_lock lock(mutex_);
    auto& slot = indexes_[std::string(indexName)];
    if (!slot) {
        slot = std::make_unique<Index>();
    }
    return *slot;
}

std::optional<TokenEntity> InMemoryRepository::FindTokenByContent(std::string_view indexName,
                                                                  std::string_view tokenValue) {
    Index* index = FindIndex(indexName);
    if (index == nullptr) {
        return std::nullopt;
    }
    std::shared_lock lock(index->mutex);
    const auto found = index->tokenIds.find(tokenValue);
    if (found == index->tokenIds.end()) {
        return std::nullopt;
    }
    return TokenEntity{found->second, std::string(tokenValue)};
}

TokenEntity InMemoryRepository::AddToken(std::string_view indexName, std::string_view tokenValue) {
    Index& index = GetOrAddIndex(indexName);
    {
        std::shared_lock lock(index.mutex);
        if (const auto found = index.tokenIds.find(tokenValue); found != index.tokenIds.end()) {
            return TokenEntity{found->second, std::string(tokenValue)};
        }
    }
    std::unique_lock lock(index.mutex);
    // Another thread may have stored it meanwhile; then its id stands.
    const auto [it, added] = index.tokenIds.try_emplace(std::string(tokenValue), 0);
    if (added) {
        // The placeholder 0 is never seen by others, because the exclusive lock is held from the
        // insert until the id is set.
        it->second = ++nextId_;
    }
    return TokenEntity{it->second, it->first};
}

std::vector<DocumentTokenEntity> InMemoryRepository::FindDocumentTokenByTokenId(std::string_view indexName,
                                                                                std::int64_t tokenId) {
    Index* index = FindIndex(indexName);
    if (index == nullptr) {
        return {};
    }
    // Only the pointer is fetched under the index lock. A rehash of the map moves the unique_ptr
    // but not the list it points at.
    Postings* postings = nullptr;
    {
        std::shared_lock lock(index->mutex);
        const auto found = index->postings.find(tokenId);
        if (found == index->postings.end()) {
            return {};
        }
        postings = found->second.get();
    }
    std::lock_guard lock(postings->mutex);
    // The rows are copied while the lock is held, so later adds do not touch the caller's vector.
    return postings->rows;
}

DocumentTokenEntity InMemoryRepository::AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                                         std::string_view documentId,
                                                         std::int32_t startPosition,
                                                         std::int32_t endPosition) {
    Index& index = GetOrAddIndex(indexName);
    // The id is drawn before the list is locked, so rows are in append order, which under
    // concurrent adds need not be id order.
    DocumentTokenEntity row{++nextId_, tokenId, std::string(documentId), startPosition, endPosition};
    Postings* postings = nullptr;
    {
        std::unique_lock lock(index.mutex);
        auto& slot = index.postings[tokenId];
        if (!slot) {
            slot = std::make_unique<Postings>();
        }
        postings = slot.get();
    }
    std::lock_guard lock(postings->mutex);
    postings->rows.push_back(row);
    // Searches that already hold the old numbered list keep it unchanged; only the cached pointer
    // is cleared.
    postings->numbered.reset();
    return row;
}

std::shared_ptr<const NumberedPostings> InMemoryRepository::FindNumberedPostings(std::string_view indexName,
                                                                                 std::int64_t tokenId) {
    // An unknown index or token gives a shared empty list rather than null, since null would tell
    // the search that this repository numbers no documents.
    static const auto none = std::make_shared<const NumberedPostings>();
    Index* index = FindIndex(indexName);
    if (index == nullptr) {
        return none;
    }
    Postings* postings = nullptr;
    {
        std::shared_lock lock(index->mutex);
        const auto found = index->postings.find(tokenId);
        if (found == index->postings.end()) {
            return none;
        }
        postings = found->second.get();
    }
    std::lock_guard lock(postings->mutex);
    if (!postings->numbered) {
        auto numbered = std::make_shared<NumberedPostings>();
        numbered->TokenID = tokenId;
        // Shares ownership of the numbering, so the id pointers in the rows stay valid even after
        // the repository is gone.
        numbered->DocumentIds = documentNumbers_;
        numbered->Rows.reserve(postings->rows.size());
        // Taken while the list lock is held; code that needs both must keep this order. Documents
        // get their numbers here, not when postings are added: on a fresh repository, rows of d1,
        // d2, d1 get 0, 1, 0.
        std::lock_guard numbersLock(numbersMutex_);
        for (const auto& row : postings->rows) {
            const auto [number, id] = documentNumbers_->Number(row.DocumentID);
            numbered->Rows.push_back(NumberedPosting{row.ID, id, number, row.StartPosition, row.EndPosition});
        }
        postings->numbered = std::move(numbered);
    }
    return postings->numbered;
}

// The count grows as lists are numbered, so ask for it after fetching the lists whose numbers it
// has to cover.
std::uint32_t InMemoryRepository::DocumentNumberCount() {
    std::lock_guard lock(numbersMutex_);
    return documentNumbers_->Count();
}

} // namespace Findrel::Storage
