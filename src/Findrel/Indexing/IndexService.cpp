// One named inverted index over a repository.
#include "src/Findrel/Indexing/IndexService.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Findrel::Indexing {

using Tokenizer::TokenModel;

// Splits text into tokens and stores them as postings, then turns stored postings back into
// per-document results. AddDocument passes the output of Tokenize to LinkDocumentToToken, which
// writes through the repository one occurrence at a time. Search resolves the query texts in one
// call and collects their postings in one of two ways: through Gather, keyed on document numbers,
// or through a map keyed on document ids. Both list documents in the order of their first match.
// The index state stays in the repository, while Gather's scratch arrays belong to the calling
// thread.
IndexService::IndexService(std::string indexName,
                           std::vector<std::shared_ptr<const Tokenizer::ITokenizer>> tokenizers,
                           std::shared_ptr<Storage::IIndexRepository> indexRepository)
    : indexName_(std::move(indexName)), tokenizers_(std::move(tokenizers)),
      indexRepository_(std::move(indexRepository)) {
    if (!indexRepository_) {
        throw std::invalid_argument("an index needs a repository");
    }
    for (const auto& tokenizer : tokenizers_) {
        if (!tokenizer) {
            throw std::invalid_argument("an index tokenizer is missing");
        }
    }
}

// Wraps the single tokenizer in a one-element vector, so a null one is refused by the checks of
// the constructor above.
IndexService::IndexService(std::string indexName, std::shared_ptr<const Tokenizer::ITokenizer> tokenizer,
                           std::shared_ptr<Storage::IIndexRepository> indexRepository)
    : IndexService(std::move(indexName), std::vector{std::move(tokenizer)}, std::move(indexRepository)) {}

std::vector<TokenModel> IndexService::Tokenize(std::string_view content) const {
    std::vector<TokenModel> tokens;
    for (const auto& tokenizer : tokenizers_) {
        auto part = tokenizer->Tokenize(content);
        // Tokens keep the positions their tokenizer gave them, and nothing is merged: two
        // tokenizers that yield the same token for the same place produce two postings.
        tokens.insert(tokens.end(), std::make_move_iterator(part.begin()),
                      std::make_move_iterator(part.end()));
    }
    return tokens;
}

void IndexService::AddDocument(std::string_view documentId, std::string_view content) {
    LinkDocumentToToken(documentId, Tokenize(content));
}

void IndexService::LinkDocumentToToken(std::string_view documentId, std::span<const TokenModel> tokens) {
    for (const auto& token : tokens) {
        // Looking up before adding lets repeated texts share one stored token: for the tokens "a",
        // "b", "a", the first "a" is added, the last one is found, and "a" ends up with two
        // postings.
        auto entity = indexRepository_->FindTokenByContent(indexName_, token.Value);
        if (!entity) {
            entity = indexRepository_->AddToken(indexName_, token.Value);
        }
        indexRepository_->AddDocumentToken(indexName_, entity->ID, documentId, token.StartPosition,
                                           token.EndPosition);
    }
}

namespace {

// The matches of numbered postings gathered into results: a slot per document number (0 for
// none, else the result's index + 1), kept per thread and cleared after each search.
std::vector<SearchResult>
Gather(const std::vector<
           std::pair<const Storage::TokenEntity*, std::shared_ptr<const Storage::NumberedPostings>>>& lists,
       std::uint32_t documentCount) {
    // Between calls every slot is 0. The array only grows, so a search resets just the slots it
    // used instead of clearing one per document.
    thread_local std::vector<std::uint32_t> slots;
    thread_local std::vector<std::uint32_t> touched;
    if (slots.size() < documentCount) {
        slots.resize(documentCount, 0);
    }
    std::size_t rows = 0;
    for (const auto& list : lists) {
        rows += list.second->Rows.size();
    }
    std::vector<SearchResult> results;
    // A result needs at least one row and there is at most one per document, so the smaller count
    // is enough: 5 rows among 1000 documents reserve 5 results.
    results.reserve(std::min<std::size_t>(rows, documentCount));
    touched.clear();
    // Cleared also when an allocation fails half-way.
    struct Clear {
        ~Clear() {
            for (const std::uint32_t number : touched) {
                slots[number] = 0;
            }
            touched.clear();
        }
    } clear;
    std::uint32_t* const slotOf = slots.data();
    for (const auto& [entity, postings] : lists) {
        const std::string& content = entity->Content;
        for (const Storage::NumberedPosting& row : postings->Rows) {
            std::uint32_t& slot = slotOf[row.DocumentNumber];
            if (slot == 0) {
                // Noted before the slot is set, so a non-zero slot is always listed for Clear,
                // even if the next line throws.
                touched.push_back(row.DocumentNumber);
                results.emplace_back().DocumentId = *row.DocumentID;
                // The size after the insertion is the index + 1: the third document found gets
                // slot 3 and is read back as results[2].
                slot = static_cast<std::uint32_t>(results.size());
            }
            results[slot - 1].MatchedTokens.push_back(
                TokenModel{content, row.StartPosition, row.EndPosition});
        }
    }
    return results;
}

} // namespace

std::vector<SearchResult> IndexService::Search(std::span<const std::string> tokens) const {
    const auto found = indexRepository_->FindTokensByContent(indexName_, tokens);
    // Numbered postings first; a repository without them is searched through its rows.
    std::vector<std::pair<const Storage::TokenEntity*, std::shared_ptr<const Storage::NumberedPostings>>>
        lists;
    lists.reserve(found.size());
    bool numbered = true;
    for (const auto& entity : found) {
        if (!entity) {
            continue;
        }
        auto postings = indexRepository_->FindNumberedPostings(indexName_, entity->ID);
        // One missing list sends the whole query to the row search below, so results never mix the
        // two ways.
        if (!postings) {
            numbered = false;
            break;
        }
        // Points into found, which must therefore outlive lists and stay unchanged until Gather
        // returns.
        lists.emplace_back(&*entity, std::move(postings));
    }
    if (numbered) {
        // Read after the lists: every number in them is below it.
        return Gather(lists, indexRepository_->DocumentNumberCount());
    }
    std::vector<SearchResult> results;
    // The postings read stay put until the end, so that the map can key on their document ids.
    std::vector<std::vector<Storage::DocumentTokenEntity>> postings;
    postings.reserve(tokens.size());
    std::unordered_map<std::string_view, std::size_t> byDocument;
    for (const auto& entity : found) {
        if (!entity) {
            continue;
        }
        const auto& rows =
            postings.emplace_back(indexRepository_->FindDocumentTokenByTokenId(indexName_, entity->ID));
        byDocument.reserve(byDocument.size() + rows.size());
        for (const auto& row : rows) {
            // results.size() is the index a new document is about to take; for a document already
            // seen, the stored index is kept and nothing is inserted.
            const auto [it, added] = byDocument.try_emplace(row.DocumentID, results.size());
            if (added) {
                results.push_back(SearchResult{row.DocumentID, {}});
            }
            results[it->second].MatchedTokens.push_back(
                TokenModel{entity->Content, row.StartPosition, row.EndPosition});
        }
    }
    return results;
}

} // namespace Findrel::Indexing
