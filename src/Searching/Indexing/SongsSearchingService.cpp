// The chart search over its twenty indexes.
#include "src/Searching/Indexing/SongsSearchingService.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Findrel/Storage/CorvikRepository.h"
#include "src/Findrel/Storage/InMemoryRepository.h"
#include "src/Findrel/Tokenizer/Utf16.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Searching/Indexing/ChartIndexes.h"
#include "src/Searching/Indexing/SearchingConfiguration.h"
#include "src/SongList/SongTitleUtil.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <unordered_map>

namespace Searching {

using Findrel::Tokenizer::TokenModel;

namespace {

std::vector<std::string> Values(const std::vector<TokenModel>& tokens) {
    std::vector<std::string> values;
    values.reserve(tokens.size());
    for (const auto& token : tokens) {
        values.push_back(token.Value);
    }
    return values;
}

// The UTF-16 length of UTF-8 text, without converting it: a four-byte sequence is two units,
// every other sequence one.
std::size_t Units(std::string_view value) {
    std::size_t units = 0;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

} // namespace

SongsSearchingService::SongsSearchingService()
    : SongsSearchingService(SearchingConfiguration::ChartDocumentsIndexingDbPath(),
                            Configurations::VexCfg::Config().GeneralSetting.Language) {}

SongsSearchingService::SongsSearchingService(const std::string& databasePath, const std::string& locale) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(databasePath, ignored)) {
        corvikRepository_ = std::make_shared<Findrel::Storage::CorvikRepository>(databasePath);
        hasDatabase_ = true;
    } else {
        corvikRepository_ = std::make_shared<Findrel::Storage::NopRepository>();
    }
    inMemoryRepository_ = std::make_shared<Findrel::Storage::InMemoryRepository>();
    tokenizers_ = SearchTokenizers::Make(locale);
    MakeSearchingIndex();
}

SongsSearchingService::~SongsSearchingService() {
    Dispose();
}

void SongsSearchingService::MakeSearchingIndex() {
    std::vector<General::Catalogue::BeatmapUtils::BeatmapInfo> charts;
    bool chartsTaken = false;
    for (auto& index : ChartIndexes::Make(tokenizers_)) {
        const bool memory = index.Kept == ChartIndex::Store::Memory;
        Findrel::Indexing::IndexService service(index.Name, index.Tokenizers,
                                                memory ? inMemoryRepository_ : corvikRepository_);
        if (memory) {
            if (!chartsTaken) {
                charts = General::Catalogue::BeatmapUtils::GetCharts();
                chartsTaken = true;
            }
            for (const auto& chart : charts) {
                const std::string text =
                    index.Memory == ChartIndex::MemoryText::Title
                        ? SongList::SongTitleUtil::GetSongTitle(
                              chart.ChartInfo.MetaData, SongList::SongTitleUtil::TitlePolicy::AlwaysBoth)
                        : General::Catalogue::BeatmapUtils::GetComposer(chart.ChartInfo);
                service.AddDocument(chart.ChartInfo.BeatmapID, text);
            }
        }
        IndexDescription description(std::move(service));
        description.Boosts = index.Boost;
        if (index.PhraseBoost) {
            description.PhraseBoosts = &ChartIndexes::PhraseBoost;
        }
        description.TokensProvider =
            [list = index.QueryList](const SearchingContext& context) -> const std::vector<std::string>& {
            return context.*list;
        };
        indexing_.emplace_back(index.Name, std::move(description));
    }
}

SearchingContext SongsSearchingService::MakeContext(std::string_view query) const {
    SearchingContext context;
    context.WhiteSpaceDelimitersTokens = Values(tokenizers_.WhiteSpaceDelimiters->Tokenize(query));
    context.BasicDelimitersTokens = Values(tokenizers_.BasicDelimiters->Tokenize(query));
    context.NameDelimitersTokens = Values(tokenizers_.NameDelimiters->Tokenize(query));
    auto segments = Values(tokenizers_.Segments->Tokenize(query));
    auto transliterated = icuTransliteratorTokenProcessor_.Process(segments);
    context.SegmentsTokens = std::move(segments);
    context.SegmentsTokens.insert(context.SegmentsTokens.end(),
                                  std::make_move_iterator(transliterated.begin()),
                                  std::make_move_iterator(transliterated.end()));
    context.NGram3Tokens = Values(tokenizers_.NGram3->Tokenize(query));
    context.WhiteSpaceAndBasicDelimitersTokensList = context.WhiteSpaceDelimitersTokens;
    context.WhiteSpaceAndBasicDelimitersTokensList.insert(
        context.WhiteSpaceAndBasicDelimitersTokensList.end(), context.BasicDelimitersTokens.begin(),
        context.BasicDelimitersTokens.end());
    return context;
}

namespace {

// The phrase bonus of one chart's matched tokens.
double PhraseSum(const IndexDescription& index, const std::vector<TokenModel>& tokens) {
    thread_local std::vector<const TokenModel*> order;
    order.clear();
    for (const auto& token : tokens) {
        order.push_back(&token);
    }
    std::stable_sort(order.begin(), order.end(), [](const TokenModel* a, const TokenModel* b) {
        return a->StartPosition < b->StartPosition;
    });
    double sum = 0;
    thread_local std::vector<TokenModel> run;
    run.clear();
    const auto close = [&] {
        if (run.size() > 1) {
            sum += index.PhraseBoosts(run);
        }
        run.clear();
    };
    for (const TokenModel* token : order) {
        if (Units(token->Value) <= 2) {
            close();
            continue;
        }
        if (!run.empty() && token->StartPosition - run.back().EndPosition >= 2) {
            close();
        }
        run.push_back(*token);
    }
    close();
    return sum;
}

} // namespace

std::vector<SearchAggregate> SongsSearchingService::Search(std::string_view query) const {
    const SearchingContext context = MakeContext(query);
    // A deque keeps its elements in place, so the map can key on their ids.
    std::deque<SearchAggregate> aggregates;
    std::unordered_map<std::string_view, SearchAggregate*> byChart;
    const auto add = [&](const std::string& chart, double score) {
        if (const auto it = byChart.find(chart); it != byChart.end()) {
            it->second->Scores += score;
            return;
        }
        auto& added = aggregates.emplace_back(SearchAggregate{chart, score});
        byChart.emplace(added.DocumentID, &added);
    };
    for (const auto& [name, index] : indexing_) {
        if (index.TokensProvider(context).empty()) {
            continue;
        }
        const auto results = index.Search(context);
        byChart.reserve(byChart.size() + results.size());
        // The phrase bonus and the matched tokens in one step (whole numbers: the sum is exact
        // in either order).
        for (const auto& result : results) {
            const double phrase = index.PhraseBoosts ? PhraseSum(index, result.MatchedTokens) : 0;
            add(result.DocumentId, phrase + index.Boosts * static_cast<double>(result.MatchedTokens.size()));
        }
    }
    std::vector<SearchAggregate> sorted(std::make_move_iterator(aggregates.begin()),
                                        std::make_move_iterator(aggregates.end()));
    std::sort(sorted.begin(), sorted.end(), [](const SearchAggregate& a, const SearchAggregate& b) {
        if (a.Scores != b.Scores) {
            return a.Scores > b.Scores;
        }
        return a.DocumentID < b.DocumentID;
    });
    return sorted;
}

void SongsSearchingService::Dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    if (auto* database = dynamic_cast<Findrel::Storage::CorvikRepository*>(corvikRepository_.get())) {
        database->Dispose();
    }
    icuTransliteratorTokenProcessor_.Dispose();
}

} // namespace Searching
