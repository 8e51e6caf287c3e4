// Searching::ChartIndexes: the twenty named token indexes of the chart search — where each is
// kept, how it cuts text, its weight, which query list it reads, whether runs of adjacent matches
// earn a bonus, and (for the prebuilt database) which chart-document member fills it.
#pragma once

#include "src/Findrel/Tokenizer/TokenModel.h"
#include "src/Searching/Model/ChartDocument.h"
#include "src/Searching/Model/SearchingContext.h"
#include "src/Searching/Storage/SearchTokenizers.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Searching {

struct ChartIndex {
    enum class Store { Database, Memory };
    // What the in-memory indexes hold for each catalogue chart.
    enum class MemoryText { None, Title, Artist };

    const char* Name;
    Store Kept;
    std::vector<std::shared_ptr<const Findrel::Tokenizer::ITokenizer>> Tokenizers;
    double Boost;
    const std::vector<std::string> SearchingContext::*QueryList;
    bool PhraseBoost;
    // Database indexes: the texts of a document that go into the index (empty texts are skipped).
    std::function<std::vector<std::string>(const ChartDocument&)> DocumentTexts;
    MemoryText Memory = MemoryText::None;
};

struct ChartIndexes {
    // The twenty indexes in creation order (the fourteen database indexes first).
    static std::vector<ChartIndex> Make(const SearchTokenizers& tokenizers);
    // The bonus of a run of adjacent matched tokens: 50 for more than 5 tokens, else 10 per token.
    static double PhraseBoost(const std::vector<Findrel::Tokenizer::TokenModel>& run);
    // The same bonus from the run's number of tokens alone.
    static double PhraseBoostOfLength(std::size_t tokens);
    // Whether a matched token of this value ends a run instead of joining one: 2 or fewer
    // characters (UTF-16 units).
    static bool EndsPhrase(std::string_view value);
    // How a list member is laid out as one document text: entries joined by " \n ", so that
    // tokens of two entries never stand close enough to make a phrase.
    static std::string JoinList(const std::vector<std::string>& entries);
};

} // namespace Searching
