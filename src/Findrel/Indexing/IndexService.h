// Findrel::Indexing::IndexService and SearchResult: one named inverted index, and what a search finds.
#pragma once

#include "src/Findrel/Storage/IIndexRepository.h"
#include "src/Findrel/Tokenizer/TokenModel.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Findrel::Indexing {

// One document found by a search, with every stored occurrence of the query texts in it, in
// the order they were looked up.
struct SearchResult {
    std::string DocumentId;
    std::vector<Tokenizer::TokenModel> MatchedTokens;

    bool operator==(const SearchResult&) const = default;
};

// A named index: documents go in through its tokenizers, and query texts come out as the
// documents that hold them. All state lives in the repository, which may hold other indexes
// too; the service is as thread-safe as its repository.
class IndexService {
public:
    IndexService(std::string indexName, std::vector<std::shared_ptr<const Tokenizer::ITokenizer>> tokenizers,
                 std::shared_ptr<Storage::IIndexRepository> indexRepository);
    IndexService(std::string indexName, std::shared_ptr<const Tokenizer::ITokenizer> tokenizer,
                 std::shared_ptr<Storage::IIndexRepository> indexRepository);

    const std::string& IndexName() const { return indexName_; }

    // The tokens of every tokenizer in order, concatenated.
    std::vector<Tokenizer::TokenModel> Tokenize(std::string_view content) const;
    // Stores every token of the content as a posting of the document.
    void AddDocument(std::string_view documentId, std::string_view content);
    // Stores each token (the token itself when new) and one posting per occurrence, repeats included.
    void LinkDocumentToToken(std::string_view documentId, std::span<const Tokenizer::TokenModel> tokens);
    // The documents holding the query texts, in the order they were first matched. Each text is
    // looked up as it is (prepare it as the documents were tokenized); a text given twice adds
    // its matches twice. No ranking: the caller ranks.
    std::vector<SearchResult> Search(std::span<const std::string> tokens) const;

private:
    std::string indexName_;
    std::vector<std::shared_ptr<const Tokenizer::ITokenizer>> tokenizers_;
    std::shared_ptr<Storage::IIndexRepository> indexRepository_;
};

} // namespace Findrel::Indexing
