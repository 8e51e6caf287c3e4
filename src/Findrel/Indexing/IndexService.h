// Findrel::Indexing::IndexService and SearchResult: one named inverted index, and what a search finds.
#pragma once

#include "src/Findrel/Storage/IIndexRepository.h"
#include "src/Findrel/Tokenizer/TokenModel.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Findrel::Indexing {

// The matched tokens of one found document, in order, side by side in memory. Most documents
// match one token: that one is kept in place, so a search does not allocate per document; a
// second one moves them to the heap.
class MatchedTokenList {
public:
    using value_type = Tokenizer::TokenModel;
    using size_type = std::size_t;
    using reference = value_type&;
    using const_reference = const value_type&;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    MatchedTokenList() = default;
    MatchedTokenList(std::initializer_list<value_type> tokens) {
        for (const auto& token : tokens) {
            push_back(token);
        }
    }

    void push_back(value_type token) {
        if (!one_ && many_.empty()) {
            one_.emplace(std::move(token));
            return;
        }
        if (one_) {
            many_.reserve(2);
            many_.push_back(std::move(*one_));
            one_.reset();
        }
        many_.push_back(std::move(token));
    }
    size_type size() const { return one_ ? 1 : many_.size(); }
    bool empty() const { return size() == 0; }
    value_type* data() { return one_ ? &*one_ : many_.data(); }
    const value_type* data() const { return one_ ? &*one_ : many_.data(); }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    reference operator[](size_type i) { return data()[i]; }
    const_reference operator[](size_type i) const { return data()[i]; }
    std::vector<value_type> ToVector() const { return {begin(), end()}; }

    bool operator==(const MatchedTokenList& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    std::optional<value_type> one_;
    // Empty while one_ holds the only token.
    std::vector<value_type> many_;
};

// One document found by a search, with every stored occurrence of the query texts in it, in
// the order they were looked up.
struct SearchResult {
    std::string DocumentId;
    MatchedTokenList MatchedTokens;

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
