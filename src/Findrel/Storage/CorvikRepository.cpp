// Indexes kept in a libCorvik index database file.
#include "src/Findrel/Storage/CorvikRepository.h"

#include "engine/core/Log.h"
#include "native/corvik/api/CorvikBase.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

#include <fmt/format.h>

#include <mutex>

namespace Findrel::Storage {

namespace {

// Answers token and posting lookups from a database file, through a read cache when the file was
// opened for searching and straight from storage when it is being built. A lookup tries the cache
// under a shared lock, then takes the exclusive lock, checks again, and reads and keeps what is
// missing. LoadToken, LoadPostings, NumberPacked and EnsurePackedDocuments rely on that exclusive
// lock and on a non-null cache_. Adding a token or posting erases the cached entry it makes stale,
// under the same lock.
std::unique_ptr<Corvik::Storage::StorageService> OpenIndex(std::string_view path) {
    try {
        return std::make_unique<Corvik::Storage::StorageService>(path);
    } catch (const Corvik::Exceptions::CorvikException& e) {
        throw IndexDamagedException(e.ErrorCode(),
                                    fmt::format("Search index '{}' cannot be opened: {}", path,
                                                Corvik::Util::ExitCodeUtil::LastNativeError()));
    }
}

// The zero byte keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise share
// the key "abc". This holds as long as index names contain no zero byte.
std::string CacheKey(std::string_view indexName, std::string_view part) {
    std::string key;
    key.reserve(indexName.size() + 1 + part.size());
    key.append(indexName).push_back('\0');
    key.append(part);
    return key;
}

// Ids are written as decimal text. A token whose content is "12" and the token with id 12 get
// equal keys, which is harmless because contents and ids are kept in separate maps.
std::string CacheKey(std::string_view indexName, std::int64_t tokenId) {
    return CacheKey(indexName, std::to_string(tokenId));
}

// True when the index tables answer a lookup.
bool Answers(TokenStorage& tokens) {
    try {
        tokens.FindTokenByContent("", "");
        return true;
    } catch (const Corvik::Exceptions::EntityNotFoundException&) {
        // Not finding the token still proves that the query ran, so it counts as an answer.
        return true;
    } catch (const Corvik::Exceptions::CorvikException&) {
        return false;
    }
}

} // namespace

// Probes the tables first, so a working index is opened without calling TokensInit. Otherwise the
// tables are created and probed once more, and only a second failure makes the file a damaged one.
// Creating cache_ here is what turns caching on for the other methods.
CorvikRepository::CorvikRepository(std::string_view path)
    : store_(OpenIndex(path)), tokens_(*store_), cache_(std::make_unique<ReadCache>()) {
    if (Answers(tokens_)) {
        return;
    }
    // A file without the index tables (missing, or never filled) is an empty index; one whose
    // tables cannot be made to answer is damaged.
    std::string reason;
    try {
        tokens_.TokensInit();
    } catch (const Corvik::Exceptions::CorvikException&) {
        reason = Corvik::Util::ExitCodeUtil::LastNativeError();
    }
    // The second probe runs only if table creation left no reason; a reason recorded above goes
    // straight to the exception.
    if (reason.empty() && Answers(tokens_)) {
        Engine::Log::Warning("Search index '{}' is missing or uninitialised; searching an empty index", path);
        return;
    }
    if (reason.empty()) {
        reason = Corvik::Util::ExitCodeUtil::LastNativeError();
    }
    // The reason has been read by now, while the store was still open.
    store_->Dispose();
    throw IndexDamagedException(CORVIK_E_DATABASE,
                                fmt::format("Search index '{}' is damaged: {}", path, reason));
}

// Leaves cache_ null, which the other methods test to go straight to storage. Nothing is probed or
// created, and an opening failure propagates as it is, not as IndexDamagedException.
CorvikRepository::CorvikRepository(std::string_view path, Building)
    : store_(std::make_unique<Corvik::Storage::StorageService>(path)), tokens_(*store_) {}

CorvikRepository::~CorvikRepository() = default;

// Only EntityNotFoundException becomes an empty result; other failures propagate, so a failed read
// is not taken for an absent token.
std::optional<TokenEntity> CorvikRepository::ReadToken(std::string_view indexName,
                                                       std::string_view tokenValue) {
    try {
        return tokens_.FindTokenByContent(indexName, tokenValue);
    } catch (const Corvik::Exceptions::EntityNotFoundException&) {
        return std::nullopt;
    }
}

std::optional<TokenEntity> CorvikRepository::LoadToken(std::string_view indexName,
                                                       std::string_view tokenValue, std::string key) {
    // Checked again because another thread may have loaded the key before the caller got the
    // exclusive lock. It also serves a text given twice in one FindTokensByContent call: both
    // copies are listed as missing, and the second is found here.
    if (const auto it = cache_->tokens.find(key); it != cache_->tokens.end()) {
        return it->second;
    }
    EnsurePackedDocuments();
    std::optional<TokenEntity> token;
    if (cache_->packedIds.empty()) {
        token = ReadToken(indexName, tokenValue);
    } else {
        // A packed index: the token and its postings in one read.
        try {
            auto [entity, packed] = tokens_.FindTokenWithPackedPostings(indexName, tokenValue);
            if (packed) {
                // Kept under the token's id, so the FindNumberedPostings call that usually follows
                // needs no read. Without packed postings the token alone is kept, and LoadPostings
                // reads its rows later.
                cache_->postings.insert_or_assign(CacheKey(indexName, entity.ID),
                                                  NumberPacked(entity.ID, *packed));
            }
            token = std::move(entity);
        } catch (const Corvik::Exceptions::EntityNotFoundException&) {
        }
    }
    // An absent token is kept too, as an empty optional, so a text the index does not hold is read
    // once. A read that throws stores nothing and is tried again next time.
    cache_->tokens.insert_or_assign(std::move(key), token);
    return token;
}

std::optional<TokenEntity> CorvikRepository::FindTokenByContent(std::string_view indexName,
                                                                std::string_view tokenValue) {
    if (!cache_) {
        return ReadToken(indexName, tokenValue);
    }
    std::string key = CacheKey(indexName, tokenValue);
    {
        // Released at the end of this block: a std::shared_mutex cannot be upgraded, and asking
        // for the exclusive lock while holding the shared one would deadlock.
        std::shared_lock lock(cache_->mutex);
        if (const auto it = cache_->tokens.find(key); it != cache_->tokens.end()) {
            return it->second;
        }
    }
    std::unique_lock lock(cache_->mutex);
    return LoadToken(indexName, tokenValue, std::move(key));
}

std::vector<std::optional<TokenEntity>>
CorvikRepository::FindTokensByContent(std::string_view indexName, std::span<const std::string> tokenValues) {
    std::vector<std::optional<TokenEntity>> found(tokenValues.size());
    if (!cache_) {
        for (std::size_t i = 0; i < tokenValues.size(); ++i) {
            found[i] = ReadToken(indexName, tokenValues[i]);
        }
        return found;
    }
    std::vector<std::size_t> missing;
    {
        std::shared_lock lock(cache_->mutex);
        for (std::size_t i = 0; i < tokenValues.size(); ++i) {
            if (const auto it = cache_->tokens.find(CacheKey(indexName, tokenValues[i]));
                it != cache_->tokens.end()) {
                found[i] = it->second;
            } else {
                // Positions are collected, not texts, so each answer lands at the index of its
                // text in tokenValues.
                missing.push_back(i);
            }
        }
    }
    if (missing.empty()) {
        return found;
    }
    std::unique_lock lock(cache_->mutex);
    // Several reads share one read transaction (each read on its own takes and drops the file's
    // locks), unless a batch is open. The repository's lock keeps every other use of its
    // connection out meanwhile.
    const bool shared = missing.size() > 1 && tokens_.BeginRead();
    try {
        for (const std::size_t i : missing) {
            found[i] = LoadToken(indexName, tokenValues[i], CacheKey(indexName, tokenValues[i]));
        }
    } catch (...) {
        // Only a transaction begun by this call is ended here; a batch that was already open is
        // left to its owner.
        if (shared) {
            try {
                tokens_.EndBatch(false);
            } catch (const Corvik::Exceptions::CorvikException&) {
                // The read's own failure is the one to report.
            }
        }
        throw;
    }
    if (shared) {
        tokens_.EndBatch(true);
    }
    return found;
}

TokenEntity CorvikRepository::AddToken(std::string_view indexName, std::string_view tokenValue) {
    if (!cache_) {
        return tokens_.AddToken(indexName, tokenValue);
    }
    std::unique_lock lock(cache_->mutex);
    // LinkDocumentToToken looks a token up before adding it, so the cache may hold an empty answer
    // for this key; left in place, it would hide the new token. Erasing before the write keeps the
    // cache right even if the write throws.
    cache_->tokens.erase(CacheKey(indexName, tokenValue));
    return tokens_.AddToken(indexName, tokenValue);
}

void CorvikRepository::EnsurePackedDocuments() {
    // packedAtSeal starts empty, so the first call always reads. It is set last, so a read that
    // throws is repeated by the next call.
    if (cache_->packedAtSeal == tokens_.SealCount()) {
        return;
    }
    cache_->packedIds = tokens_.PackedDocuments();
    cache_->packedNumbers.assign(cache_->packedIds.size(), {kUnnumbered, nullptr});
    cache_->packedAtSeal = tokens_.SealCount();
}

std::shared_ptr<NumberedPostings> CorvikRepository::NumberPacked(std::int64_t tokenId,
                                                                 std::string_view packed) {
    auto postings = std::make_shared<NumberedPostings>();
    postings->TokenID = tokenId;
    // Sharing the numbering keeps the id pointers in the rows valid for as long as the list lives,
    // even after the cache is gone.
    postings->DocumentIds = cache_->documentNumbers;
    PackedPostingReader reader(packed);
    postings->Rows.reserve(reader.MaxLeft());
    PackedPosting posting;
    while (reader.Next(posting)) {
        // Packed document numbers start at 1: with 3 ids, 1 to 3 are accepted and 3 selects
        // element 2, while 0 and 4 are refused before they are used as an index.
        if (posting.Document == 0 || posting.Document > cache_->packedIds.size()) {
            throw IndexDamagedException(CORVIK_E_DATABASE, "A posting of the search index names no document");
        }
        auto& numbered = cache_->packedNumbers[posting.Document - 1];
        // The file's packed number and the number in documentNumbers are separate and may differ.
        // The translation is made at a document's first posting and reused for later ones, which
        // saves looking up its id again.
        if (numbered.first == kUnnumbered) {
            numbered = cache_->documentNumbers->Number(cache_->packedIds[posting.Document - 1]);
        }
        postings->Rows.push_back(NumberedPosting{posting.ID, numbered.second, numbered.first,
                                                 posting.StartPosition, posting.EndPosition});
    }
    return postings;
}

std::shared_ptr<const NumberedPostings> CorvikRepository::LoadPostings(std::string_view indexName,
                                                                       std::int64_t tokenId) {
    EnsurePackedDocuments();
    if (!cache_->packedIds.empty()) {
        // A token without packed postings falls through to its rows, so both forms can serve one
        // index.
        if (auto packed = tokens_.FindPackedPostings(indexName, tokenId)) {
            return NumberPacked(tokenId, *packed);
        }
    }
    auto postings = std::make_shared<NumberedPostings>();
    postings->TokenID = tokenId;
    postings->DocumentIds = cache_->documentNumbers;
    const auto rows = tokens_.FindDocumentTokenByTokenId(indexName, tokenId);
    postings->Rows.reserve(rows.size());
    for (const auto& row : rows) {
        const auto [number, id] = cache_->documentNumbers->Number(row.DocumentID);
        postings->Rows.push_back(NumberedPosting{row.ID, id, number, row.StartPosition, row.EndPosition});
    }
    return postings;
}

// The null returned without a cache tells IndexService::Search and FindPostingLists that no
// numbers are available.
std::shared_ptr<const NumberedPostings> CorvikRepository::FindNumberedPostings(std::string_view indexName,
                                                                               std::int64_t tokenId) {
    if (!cache_) {
        return nullptr;
    }
    std::string key = CacheKey(indexName, tokenId);
    {
        std::shared_lock lock(cache_->mutex);
        if (const auto it = cache_->postings.find(key); it != cache_->postings.end()) {
            return it->second;
        }
    }
    std::unique_lock lock(cache_->mutex);
    // Another thread may have loaded the list while this one waited for the exclusive lock.
    if (const auto it = cache_->postings.find(key); it != cache_->postings.end()) {
        return it->second;
    }
    auto postings = LoadPostings(indexName, tokenId);
    cache_->postings.emplace(std::move(key), postings);
    return postings;
}

// Loading postings can number further documents, so call this after fetching the lists whose
// numbers it has to cover.
std::uint32_t CorvikRepository::DocumentNumberCount() {
    if (!cache_) {
        return 0;
    }
    std::shared_lock lock(cache_->mutex);
    return cache_->documentNumbers->Count();
}

std::vector<DocumentTokenEntity> CorvikRepository::FindDocumentTokenByTokenId(std::string_view indexName,
                                                                              std::int64_t tokenId) {
    if (!cache_) {
        return tokens_.FindDocumentTokenByTokenId(indexName, tokenId);
    }
    // Uses the same cache entry as FindNumberedPostings, so a call to either spares the other a
    // read.
    return FindNumberedPostings(indexName, tokenId)->Entities();
}

DocumentTokenEntity CorvikRepository::AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                                       std::string_view documentId,
                                                       std::int32_t startPosition, std::int32_t endPosition) {
    if (!cache_) {
        return tokens_.AddDocumentToken(indexName, tokenId, documentId, startPosition, endPosition);
    }
    std::unique_lock lock(cache_->mutex);
    // Lists already handed out keep their old rows, as callers hold their own share; the next
    // lookup loads the token's postings anew.
    cache_->postings.erase(CacheKey(indexName, tokenId));
    return tokens_.AddDocumentToken(indexName, tokenId, documentId, startPosition, endPosition);
}

TokenStorage& CorvikRepository::Tokens() {
    if (cache_) {
        std::unique_lock lock(cache_->mutex);
        // The document numbering stays, because lists already handed out depend on it, and the
        // packed ids are renewed through the seal count. Clearing happens at this call, not when
        // the returned reference is used later.
        cache_->tokens.clear();
        cache_->postings.clear();
    }
    return tokens_;
}

// With cache_ null, later calls go to the closed storage instead of being answered from memory.
// The reset also destroys the mutex other calls lock, so no other thread may be using the
// repository at this point.
void CorvikRepository::Dispose() {
    // A closed repository throws on use, also for what it had read.
    cache_.reset();
    store_->Dispose();
}

} // namespace Findrel::Storage
