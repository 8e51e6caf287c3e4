// One named inverted index over a repository.
#include "src/Findrel/Indexing/IndexService.h"

#include <stdexcept>
#include <unordered_map>

namespace Findrel::Indexing {

using Tokenizer::TokenModel;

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

IndexService::IndexService(std::string indexName, std::shared_ptr<const Tokenizer::ITokenizer> tokenizer,
                           std::shared_ptr<Storage::IIndexRepository> indexRepository)
    : IndexService(std::move(indexName), std::vector{std::move(tokenizer)}, std::move(indexRepository)) {}

std::vector<TokenModel> IndexService::Tokenize(std::string_view content) const {
    std::vector<TokenModel> tokens;
    for (const auto& tokenizer : tokenizers_) {
        auto part = tokenizer->Tokenize(content);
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
        auto entity = indexRepository_->FindTokenByContent(indexName_, token.Value);
        if (!entity) {
            entity = indexRepository_->AddToken(indexName_, token.Value);
        }
        indexRepository_->AddDocumentToken(indexName_, entity->ID, documentId, token.StartPosition,
                                           token.EndPosition);
    }
}

std::vector<SearchResult> IndexService::Search(std::span<const std::string> tokens) const {
    std::vector<SearchResult> results;
    std::unordered_map<std::string, std::size_t> byDocument;
    for (const auto& text : tokens) {
        const auto entity = indexRepository_->FindTokenByContent(indexName_, text);
        if (!entity) {
            continue;
        }
        for (auto& row : indexRepository_->FindDocumentTokenByTokenId(indexName_, entity->ID)) {
            TokenModel match{entity->Content, row.StartPosition, row.EndPosition};
            const auto [it, added] = byDocument.try_emplace(row.DocumentID, results.size());
            if (added) {
                results.push_back(SearchResult{std::move(row.DocumentID), {}});
            }
            results[it->second].MatchedTokens.push_back(std::move(match));
        }
    }
    return results;
}

} // namespace Findrel::Indexing
