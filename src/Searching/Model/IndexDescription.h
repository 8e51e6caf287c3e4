// Searching::IndexDescription: one named index of the chart search — its index service, the weight
// of a matched token, the optional bonus of runs of adjacent matches, and which query list it reads.
#pragma once

#include "src/Findrel/Indexing/IndexService.h"
#include "src/Searching/Model/SearchingContext.h"

#include <functional>
#include <optional>
#include <vector>

namespace Searching {

struct IndexDescription {
    using PhraseBoost = std::function<double(const std::vector<Findrel::Tokenizer::TokenModel>& run)>;
    using TokensProviderFunction = std::function<const std::vector<std::string>&(const SearchingContext&)>;

    explicit IndexDescription(Findrel::Indexing::IndexService indexing) : Indexing(std::move(indexing)) {}

    Findrel::Indexing::IndexService Indexing;
    double Boosts = 1;
    // Absent for most indexes.
    PhraseBoost PhraseBoosts;
    TokensProviderFunction TokensProvider;

    // The index's search of the list TokensProvider picks (nothing without a provider).
    std::vector<Findrel::Indexing::SearchResult> Search(const SearchingContext& context) const {
        if (!TokensProvider) {
            return {};
        }
        return Indexing.Search(TokensProvider(context));
    }
};

} // namespace Searching
