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
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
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
        stores_.push_back(IndexStore{memory ? inMemoryRepository_ : corvikRepository_, index.PhraseBoost});
    }
    std::vector<std::string> ids;
    ids.reserve(charts.size());
    for (const auto& chart : charts) {
        ids.push_back(chart.ChartInfo.BeatmapID);
    }
    slots_ = std::make_unique<ChartSlots>(ids);
    wholeScores_ = true;
    for (std::size_t i = 0; i < indexing_.size(); ++i) {
        const auto& description = indexing_[i].second;
        const bool wholeBoost =
            std::floor(description.Boosts) == description.Boosts && std::abs(description.Boosts) <= 1e6;
        const bool wholePhrases = !description.PhraseBoosts || stores_[i].PhraseByLength;
        wholeScores_ = wholeScores_ && wholeBoost && wholePhrases;
    }
    lookups_ = std::make_unique<TokenLookups>(indexing_.size(), *slots_);
}

namespace {

// The code point starting at text[at] (UTF-8), or U+FFFD where the bytes are not a whole one.
char32_t CodePointAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    return c;
}

// Whether a word may start a piece of the query cut off at the spaces before it: a letter that
// neither joins the space before it into one word segment (marks, format characters, joiners,
// other spaces), nor composes with it in NFKC, nor takes its case from it. Only ranges known to
// hold such letters alone; anything else keeps the pieces together.
bool StartsOnItsOwn(char32_t c) {
    return (c > 0x20 && c < 0x7F) || (c >= 0xC0 && c <= 0x24F) || (c >= 0x386 && c <= 0x3FF) ||
           (c >= 0x400 && c <= 0x482) || (c >= 0x48A && c <= 0x52F) || (c >= 0x3041 && c <= 0x3096) ||
           (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xFF01 && c <= 0xFF9D);
}

// The query in pieces at runs of spaces where each of the six splits of the whole text is the
// splits of the pieces one after another: every tokenizer cuts at a space, and an ICU word
// segment, NFKC and the lower case do not reach across a space before a letter of StartsOnItsOwn.
std::vector<std::string_view> Pieces(std::string_view query) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < query.size()) {
        if (query[i] != ' ') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (i < query.size() && query[i] == ' ') {
            ++i;
        }
        if (i < query.size() && StartsOnItsOwn(CodePointAt(query, i))) {
            if (end > start) {
                pieces.push_back(query.substr(start, end - start));
            }
            start = i;
        }
    }
    if (start < query.size()) {
        pieces.push_back(query.substr(start));
    }
    return pieces;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

// Per list of a context: the distinct texts of each distinct piece of the query side by side (a
// text may stand twice when two pieces give it, which the lookups and the scoring allow), and for
// every text of the list the position of its text there.
struct SongsSearchingService::ContextLists {
    struct List {
        const std::vector<std::string>* Texts = nullptr;
        std::vector<std::string> Distinct;
        std::vector<std::uint32_t> Which;
    };
    std::vector<List> Lists;
};

SearchingContext SongsSearchingService::MakeContext(std::string_view query) const {
    SearchingContext context;
    FillContext(query, context, nullptr);
    return context;
}

void SongsSearchingService::FillContext(std::string_view query, SearchingContext& context,
                                        ContextLists* lists) const {
    // A long query repeats its words: each distinct piece is split once (the ICU work of
    // normalising and segmenting is the most of a split).
    struct Split {
        std::uint32_t Number = 0;
        std::vector<std::string> WhiteSpace, Basic, Name, Segments, Transliterated, NGram3;
    };
    std::unordered_map<std::string_view, Split> splits;
    const auto pieces = Pieces(query);
    std::vector<const Split*> order;
    std::vector<const Split*> distinct;
    order.reserve(pieces.size());
    for (const std::string_view piece : pieces) {
        auto [at, fresh] = splits.try_emplace(piece);
        Split& split = at->second;
        if (fresh) {
            split.Number = static_cast<std::uint32_t>(distinct.size());
            distinct.push_back(&split);
            split.WhiteSpace = Values(tokenizers_.WhiteSpaceDelimiters->Tokenize(piece));
            split.Basic = Values(tokenizers_.BasicDelimiters->Tokenize(piece));
            split.Name = Values(tokenizers_.NameDelimiters->Tokenize(piece));
            split.Segments = Values(tokenizers_.Segments->Tokenize(piece));
            split.Transliterated = icuTransliteratorTokenProcessor_.Process(split.Segments);
            split.NGram3 = Values(tokenizers_.NGram3->Tokenize(piece));
        }
        order.push_back(&split);
    }
    std::size_t sizes[5] = {};
    for (const Split* split : order) {
        sizes[0] += split->WhiteSpace.size();
        sizes[1] += split->Basic.size();
        sizes[2] += split->Name.size();
        sizes[3] += split->Segments.size() + split->Transliterated.size();
        sizes[4] += split->NGram3.size();
    }
    context.WhiteSpaceDelimitersTokens.reserve(sizes[0]);
    context.BasicDelimitersTokens.reserve(sizes[1]);
    context.NameDelimitersTokens.reserve(sizes[2]);
    context.SegmentsTokens.reserve(sizes[3]);
    context.NGram3Tokens.reserve(sizes[4]);
    context.WhiteSpaceAndBasicDelimitersTokensList.reserve(sizes[0] + sizes[1]);
    for (const Split* split : order) {
        Append(context.WhiteSpaceDelimitersTokens, split->WhiteSpace);
        Append(context.BasicDelimitersTokens, split->Basic);
        Append(context.NameDelimitersTokens, split->Name);
        Append(context.SegmentsTokens, split->Segments);
        Append(context.NGram3Tokens, split->NGram3);
    }
    // The segments, then each again followed by its transliteration.
    for (const Split* split : order) {
        Append(context.SegmentsTokens, split->Transliterated);
    }
    context.WhiteSpaceAndBasicDelimitersTokensList = context.WhiteSpaceDelimitersTokens;
    Append(context.WhiteSpaceAndBasicDelimitersTokensList, context.BasicDelimitersTokens);
    if (lists == nullptr) {
        return;
    }
    // A list is its parts one after the other, each part the pieces' texts in query order.
    using Part = std::vector<std::string> Split::*;
    const auto describe = [&](const std::vector<std::string>& texts, std::initializer_list<Part> parts) {
        auto& list = lists->Lists.emplace_back();
        list.Texts = &texts;
        list.Which.reserve(texts.size());
        for (const Part part : parts) {
            const auto offset = static_cast<std::uint32_t>(list.Distinct.size());
            std::vector<std::uint32_t> starts(distinct.size());
            std::uint32_t at = offset;
            for (const Split* split : distinct) {
                starts[split->Number] = at;
                at += static_cast<std::uint32_t>((split->*part).size());
                list.Distinct.insert(list.Distinct.end(), (split->*part).begin(), (split->*part).end());
            }
            for (const Split* split : order) {
                const std::uint32_t start = starts[split->Number];
                for (std::size_t k = 0; k < (split->*part).size(); ++k) {
                    list.Which.push_back(start + static_cast<std::uint32_t>(k));
                }
            }
        }
        if (list.Which.size() != texts.size()) {
            lists->Lists.pop_back(); // not the list's make-up: it is counted text by text
        }
    };
    describe(context.WhiteSpaceDelimitersTokens, {&Split::WhiteSpace});
    describe(context.BasicDelimitersTokens, {&Split::Basic});
    describe(context.NameDelimitersTokens, {&Split::Name});
    describe(context.SegmentsTokens, {&Split::Segments, &Split::Transliterated});
    describe(context.NGram3Tokens, {&Split::NGram3});
    describe(context.WhiteSpaceAndBasicDelimitersTokensList, {&Split::WhiteSpace, &Split::Basic});
}

namespace {

// The phrase bonus of one chart's matched tokens.
double PhraseSum(const IndexDescription& index, const Findrel::Indexing::MatchedTokenList& tokens) {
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
        if (ChartIndexes::EndsPhrase(token->Value)) {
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

// One matched posting of an index with phrase bonuses: its positions and the list it came from.
struct Match {
    std::int32_t Start;
    std::int32_t End;
    std::uint32_t List;
    // How many lists of the query hold this posting (the text given that many times).
    std::uint32_t Weight = 1;
};

// One index's part of a search: the posting lists of its query texts with the slots of their
// documents, or (for a repository that numbers no documents) its results with their slots.
struct IndexWork {
    const IndexDescription* Index = nullptr;
    // The texts the index holds, in query order.
    std::vector<const TokenLookups::Entry*> Lists;
    // Entries the lookups did not remember.
    std::vector<std::unique_ptr<TokenLookups::Entry>> Spare;
    // Per list: how many lists of Lists hold its postings when it is the first of them, else 0
    // (a text given k times counts k times its rows where only the count matters).
    std::vector<std::uint32_t> Times;
    // Per first list of a postings: the lists that hold it, in query order.
    std::vector<std::vector<std::uint32_t>> Occurrences;
    // The phrase bonus depends on the run's length alone.
    bool PhraseByLength = false;
    // Every contribution of every index is a whole number (SongsSearchingService::wholeScores_).
    bool WholeScores = false;
    std::optional<std::vector<Findrel::Indexing::SearchResult>> Results;
    std::vector<std::uint32_t> ResultSlots;
};

// The per-thread buffers of the scoring, by slot. Every entry is back at zero after a search
// (Clear), so a search touches only the slots it found.
struct Scratch {
    std::vector<double> scores;
    std::vector<std::uint8_t> seen;
    // The slots with a score, in the order they were found.
    std::vector<std::uint32_t> touched;
    // Matches of the index being scored, by slot, and the slots it matched.
    std::vector<std::uint32_t> counts;
    std::vector<std::uint32_t> indexTouched;
    // Phrase indexes: where each slot's matches end in matches.
    std::vector<std::uint32_t> ends;
    std::vector<Match> matches;
    std::vector<Match> run;
    std::vector<TokenModel> runTokens;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> order;

    void Fit(std::size_t slots) {
        if (scores.size() < slots) {
            scores.resize(slots, 0);
            seen.resize(slots, 0);
            counts.resize(slots, 0);
            ends.resize(slots, 0);
        }
    }
    void Clear() {
        for (const std::uint32_t slot : touched) {
            scores[slot] = 0;
            seen[slot] = 0;
        }
        for (const std::uint32_t slot : indexTouched) {
            counts[slot] = 0;
        }
        touched.clear();
        indexTouched.clear();
    }
    void Add(std::uint32_t slot, double score) {
        if (seen[slot] == 0) {
            seen[slot] = 1;
            touched.push_back(slot);
            scores[slot] = score;
        } else {
            scores[slot] += score;
        }
    }
};

// The phrase bonus of one chart's matches of an index, in matched order (the rule of PhraseSum).
double PhraseSum(const IndexDescription& index, const IndexWork& work, std::span<Match> matches,
                 Scratch& scratch) {
    const auto byStart = [](const Match& a, const Match& b) { return a.Start < b.Start; };
    if (matches.size() <= 16) {
        // Stable: a match moves only past matches that start later.
        for (std::size_t i = 1; i < matches.size(); ++i) {
            const Match m = matches[i];
            std::size_t j = i;
            for (; j > 0 && matches[j - 1].Start > m.Start; --j) {
                matches[j] = matches[j - 1];
            }
            matches[j] = m;
        }
    } else {
        std::stable_sort(matches.begin(), matches.end(), byStart);
    }
    double sum = 0;
    auto& run = scratch.run;
    run.clear();
    const auto close = [&] {
        if (run.size() > 1 && work.PhraseByLength) {
            sum += ChartIndexes::PhraseBoostOfLength(run.size());
        } else if (run.size() > 1) {
            auto& tokens = scratch.runTokens;
            tokens.clear();
            for (const Match& m : run) {
                tokens.push_back(TokenModel{work.Lists[m.List]->List.Token.Content, m.Start, m.End});
            }
            sum += index.PhraseBoosts(tokens);
        }
        run.clear();
    };
    for (const Match& m : matches) {
        if (work.Lists[m.List]->Short) {
            close();
            continue;
        }
        if (!run.empty() && m.Start - run.back().End >= 2) {
            close();
        }
        run.push_back(m);
    }
    close();
    return sum;
}

// The phrase bonus by run length (ChartIndexes::PhraseBoost) of one chart's matches, each match
// standing for Weight equal matches of the lists that hold its posting: the same sum as the
// matches one by one in matched order. Matches of equal start join one run, or all close it when
// they are short; only a start shared by short and longer matches is walked match by match, in
// the order of the lists.
double WeightedPhraseSum(const IndexWork& work, std::span<Match> matches, Scratch& scratch) {
    const auto byStart = [](const Match& a, const Match& b) { return a.Start < b.Start; };
    if (matches.size() <= 16) {
        for (std::size_t i = 1; i < matches.size(); ++i) {
            const Match m = matches[i];
            std::size_t j = i;
            for (; j > 0 && matches[j - 1].Start > m.Start; --j) {
                matches[j] = matches[j - 1];
            }
            matches[j] = m;
        }
    } else {
        std::stable_sort(matches.begin(), matches.end(), byStart);
    }
    double sum = 0;
    std::uint64_t length = 0;
    std::int32_t lastEnd = 0;
    const auto close = [&] {
        if (length > 1) {
            sum += ChartIndexes::PhraseBoostOfLength(static_cast<std::size_t>(length));
        }
        length = 0;
    };
    const auto join = [&](std::int32_t start, std::int32_t end, std::uint64_t count) {
        if (length > 0 && start - lastEnd >= 2) {
            close();
        }
        length += count;
        lastEnd = end;
    };
    const auto isShort = [&](const Match& m) { return work.Lists[m.List]->Short; };
    for (std::size_t i = 0; i < matches.size();) {
        std::size_t j = i;
        bool anyShort = false;
        bool anyLong = false;
        for (; j < matches.size() && matches[j].Start == matches[i].Start; ++j) {
            (isShort(matches[j]) ? anyShort : anyLong) = true;
        }
        if (anyShort && anyLong) {
            // In matched order: list by list, each list's matches in row order.
            auto& order = scratch.order;
            order.clear();
            for (std::size_t k = i; k < j; ++k) {
                for (const std::uint32_t list : work.Occurrences[matches[k].List]) {
                    order.emplace_back(list, static_cast<std::uint32_t>(k));
                }
            }
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [list, k] : order) {
                if (isShort(matches[k])) {
                    close();
                } else {
                    join(matches[k].Start, matches[k].End, 1);
                }
            }
        } else if (anyShort) {
            close();
        } else {
            // The run's last match is the one of the latest list (the last of its rows).
            std::uint32_t latest = 0;
            std::size_t last = i;
            for (std::size_t k = i; k < j; ++k) {
                const std::uint32_t list = work.Occurrences[matches[k].List].back();
                if (list >= latest) {
                    latest = list;
                    last = k;
                }
            }
            join(matches[i].Start, matches[i].End, 0);
            for (std::size_t k = i; k < j; ++k) {
                length += matches[k].Weight;
            }
            lastEnd = matches[last].End;
        }
        i = j;
    }
    close();
    return sum;
}

// Calls visit(slot, matches) for the runs of rows of each chart in the index's lists, in list
// order. Without phrases only the number of matches counts: a text given k times is visited once
// with k times its rows.
template <typename Visit> void ForEachRun(const IndexWork& work, bool phrases, Visit&& visit) {
    for (std::size_t l = 0; l < work.Lists.size(); ++l) {
        const std::uint32_t times = phrases ? 1 : work.Times[l];
        if (times == 0) {
            continue;
        }
        for (const auto& [slot, rows] : work.Lists[l]->Slots->Runs) {
            visit(slot, rows * times);
        }
    }
}

// Counts each chart's matches of the index into counts, noting the charts in matched.
void CountMatches(const IndexWork& work, bool phrases, Scratch& scratch) {
    auto& counts = scratch.counts;
    auto& matched = scratch.indexTouched;
    matched.clear();
    ForEachRun(work, phrases, [&](std::uint32_t slot, std::uint32_t rows) {
        if (counts[slot] == 0) {
            matched.push_back(slot);
        }
        counts[slot] += rows;
    });
}

// Adds one index's contributions: per chart, its phrase bonus plus the weight times its matches.
void Score(const IndexWork& work, Scratch& scratch) {
    const IndexDescription& index = *work.Index;
    if (work.Results) {
        for (std::size_t r = 0; r < work.Results->size(); ++r) {
            const auto& result = (*work.Results)[r];
            const double phrase = index.PhraseBoosts ? PhraseSum(index, result.MatchedTokens) : 0;
            scratch.Add(work.ResultSlots[r],
                        phrase + index.Boosts * static_cast<double>(result.MatchedTokens.size()));
        }
        return;
    }
    const bool phrases = static_cast<bool>(index.PhraseBoosts);
    if (!phrases && work.WholeScores) {
        // Whole numbers add up exactly in any grouping: each run's part goes straight in.
        double* const scores = scratch.scores.data();
        std::uint8_t* const seen = scratch.seen.data();
        auto& touched = scratch.touched;
        const double boost = index.Boosts;
        ForEachRun(work, false, [&](std::uint32_t slot, std::uint32_t rows) {
            const double score = boost * static_cast<double>(rows);
            if (seen[slot] == 0) {
                seen[slot] = 1;
                touched.push_back(slot);
                scores[slot] = score;
            } else {
                scores[slot] += score;
            }
        });
        return;
    }
    auto& counts = scratch.counts;
    auto& ends = scratch.ends;
    // Phrases by run length: each posting once, weighted by the lists that hold it.
    const bool weighted = phrases && work.PhraseByLength;
    if (weighted) {
        auto& matched = scratch.indexTouched;
        matched.clear();
        for (std::size_t l = 0; l < work.Lists.size(); ++l) {
            if (work.Times[l] == 0) {
                continue;
            }
            for (const auto& [slot, rows] : work.Lists[l]->Slots->Runs) {
                if (counts[slot] == 0) {
                    matched.push_back(slot);
                }
                counts[slot] += rows;
            }
        }
    } else {
        CountMatches(work, phrases, scratch);
    }
    if (phrases) {
        // Each chart's matches side by side, in matched order (list by list, row by row).
        std::uint32_t total = 0;
        for (const std::uint32_t slot : scratch.indexTouched) {
            ends[slot] = total;
            total += counts[slot];
        }
        scratch.matches.resize(total);
        for (std::uint32_t l = 0; l < work.Lists.size(); ++l) {
            const std::uint32_t weight = weighted ? work.Times[l] : 1;
            if (weight == 0) {
                continue;
            }
            const auto& positions = work.Lists[l]->Slots->Positions;
            const auto& slots = work.Lists[l]->Slots->Rows;
            for (std::size_t i = 0; i < slots.size(); ++i) {
                scratch.matches[ends[slots[i]]++] = Match{positions[i].first, positions[i].second, l, weight};
            }
        }
    }
    if (weighted) {
        for (const std::uint32_t slot : scratch.indexTouched) {
            const std::uint32_t n = counts[slot];
            const auto span = std::span(scratch.matches).subspan(ends[slot] - n, n);
            std::uint64_t all = 0;
            for (const Match& m : span) {
                all += m.Weight;
            }
            const double phrase = all > 1 ? WeightedPhraseSum(work, span, scratch) : 0;
            scratch.Add(slot, phrase + index.Boosts * static_cast<double>(all));
            counts[slot] = 0;
        }
        scratch.indexTouched.clear();
        return;
    }
    for (const std::uint32_t slot : scratch.indexTouched) {
        const std::uint32_t n = counts[slot];
        const double phrase =
            phrases && n > 1
                ? PhraseSum(index, work, std::span(scratch.matches).subspan(ends[slot] - n, n), scratch)
                : 0;
        scratch.Add(slot, phrase + index.Boosts * static_cast<double>(n));
        counts[slot] = 0;
    }
    scratch.indexTouched.clear();
}

} // namespace

std::vector<SearchAggregate> SongsSearchingService::Search(std::string_view query) const {
    auto entries = SearchEntries(query);
    std::vector<SearchAggregate> aggregates;
    aggregates.reserve(entries.size());
    for (auto& [chart, score] : entries) {
        aggregates.push_back(SearchAggregate{std::move(chart), score});
    }
    return aggregates;
}

std::vector<std::pair<std::string, double>>
SongsSearchingService::SearchEntries(std::string_view query) const {
    SearchingContext context;
    ContextLists described;
    FillContext(query, context, &described);
    // Everything that reads the repositories first, so that the scoring below cannot fail
    // half-way through the per-thread buffers.
    std::vector<IndexWork> work;
    work.reserve(indexing_.size());
    // The remembered rows of each text list of the context, looked up once for all the indexes
    // that read that list.
    // Each text is looked up once per index however often the query gives it: the distinct texts
    // of each list, and for every text of the list the position of its distinct text.
    struct DistinctTexts {
        const std::vector<std::string>* Texts = nullptr;
        std::vector<std::string> Distinct;
        std::vector<std::uint32_t> Which;
        std::vector<TokenLookups::Row*> Rows;
    };
    std::vector<DistinctTexts> rowsByList;
    std::vector<const TokenLookups::Entry*> distinctFound;
    for (std::size_t i = 0; i < indexing_.size(); ++i) {
        const IndexDescription& index = indexing_[i].second;
        const auto& texts = index.TokensProvider(context);
        if (texts.empty()) {
            continue;
        }
        auto list = std::find_if(rowsByList.begin(), rowsByList.end(),
                                 [&](const auto& entry) { return entry.Texts == &texts; });
        if (list == rowsByList.end()) {
            list = rowsByList.emplace(rowsByList.end());
            list->Texts = &texts;
            const auto made = std::find_if(described.Lists.begin(), described.Lists.end(),
                                           [&](const auto& entry) { return entry.Texts == &texts; });
            if (made != described.Lists.end()) {
                list->Distinct = std::move(made->Distinct);
                list->Which = std::move(made->Which);
            } else {
                // A list of another make-up: its distinct texts one by one.
                std::unordered_map<std::string_view, std::uint32_t> seen;
                seen.reserve(texts.size());
                list->Which.reserve(texts.size());
                for (const auto& text : texts) {
                    const auto [at, added] = seen.try_emplace(text, static_cast<std::uint32_t>(seen.size()));
                    list->Which.push_back(at->second);
                }
                list->Distinct.resize(seen.size());
                for (const auto& [text, at] : seen) {
                    list->Distinct[at] = std::string(text);
                }
            }
            lookups_->Rows(list->Distinct, list->Rows);
        }
        IndexWork& part = work.emplace_back();
        part.Index = &index;
        part.PhraseByLength = stores_[i].PhraseByLength;
        part.WholeScores = wholeScores_;
        const bool numbered = lookups_->FindAll(i, *stores_[i].Repository, index.Indexing.IndexName(),
                                                list->Distinct, list->Rows, distinctFound, part.Spare);
        if (numbered) {
            // Lists of one postings, counted once at the first of them: one hash lookup per
            // distinct text, the first list of its postings remembered by the text.
            constexpr std::uint32_t none = ~std::uint32_t{0};
            // Side by side, so that the walk over the query's texts reads no entry it skips.
            std::vector<std::uint8_t> held(list->Distinct.size());
            for (std::size_t d = 0; d < held.size(); ++d) {
                held[d] = distinctFound[d]->Held ? 1 : 0;
            }
            std::vector<std::uint32_t> firstOfText(list->Distinct.size(), none);
            std::unordered_map<const void*, std::uint32_t> first;
            first.reserve(list->Distinct.size());
            // Where only the first list of each postings is read (no phrases, or phrases by run
            // length alone), only those lists are kept, each with the query positions of the
            // texts that hold it; the scores are the same as with every list kept.
            const bool phrases = static_cast<bool>(index.PhraseBoosts);
            if (!phrases || part.PhraseByLength) {
                std::uint32_t position = 0;
                for (std::size_t t = 0; t < texts.size(); ++t) {
                    const std::uint32_t which = list->Which[t];
                    if (held[which] == 0) {
                        continue;
                    }
                    const std::uint32_t l = position++;
                    if (firstOfText[which] == none) {
                        const TokenLookups::Entry* entry = distinctFound[which];
                        const auto [at, added] = first.try_emplace(entry->List.Postings.get(),
                                                                   static_cast<std::uint32_t>(part.Lists.size()));
                        if (added) {
                            part.Lists.push_back(entry);
                            part.Times.push_back(0);
                            part.Occurrences.emplace_back();
                        }
                        firstOfText[which] = at->second;
                    }
                    const std::uint32_t at = firstOfText[which];
                    ++part.Times[at];
                    if (phrases) {
                        part.Occurrences[at].push_back(l);
                    }
                }
                continue;
            }
            part.Lists.reserve(texts.size());
            part.Times.reserve(texts.size());
            part.Occurrences.reserve(texts.size());
            for (std::size_t t = 0; t < texts.size(); ++t) {
                const std::uint32_t which = list->Which[t];
                if (held[which] == 0) {
                    continue;
                }
                const TokenLookups::Entry* entry = distinctFound[which];
                const auto l = static_cast<std::uint32_t>(part.Lists.size());
                part.Lists.push_back(entry);
                part.Times.push_back(0);
                part.Occurrences.emplace_back();
                if (firstOfText[which] == none) {
                    firstOfText[which] = first.try_emplace(entry->List.Postings.get(), l).first->second;
                }
                const std::uint32_t at = firstOfText[which];
                ++part.Times[at];
                part.Occurrences[at].push_back(l);
            }
        } else {
            part.Lists.clear();
            part.Results = index.Search(context);
            for (const auto& result : *part.Results) {
                part.ResultSlots.push_back(slots_->SlotOf(result.DocumentId));
            }
        }
    }
    thread_local Scratch scratch;
    scratch.Fit(slots_->Count());
    struct Cleared {
        Scratch& scratch;
        ~Cleared() { scratch.Clear(); }
    } cleared{scratch};
    for (const auto& part : work) {
        Score(part, scratch);
    }
    std::vector<std::pair<std::uint32_t, double>> scored;
    scored.reserve(scratch.touched.size());
    for (const std::uint32_t slot : scratch.touched) {
        scored.emplace_back(slot, scratch.scores[slot]);
    }
    return slots_->Sorted(scored);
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
