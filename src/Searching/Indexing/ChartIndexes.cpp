// The named indexes of the chart search.
#include "src/Searching/Indexing/ChartIndexes.h"

namespace Searching {

namespace {

using Texts = std::function<std::vector<std::string>(const ChartDocument&)>;

// Defines the table of chart indexes and the text rules that go with it. One and List turn a
// ChartDocument member into the function that ChartIndexWriter calls to get an index's texts; List
// goes through JoinList, so a list member also gives exactly one text. The phrase helpers work out
// the bonus for runs of matched tokens and which tokens end a run.
Texts One(std::string ChartDocument::*member) {
    return [member](const ChartDocument& d) { return std::vector<std::string>{d.*member}; };
}

Texts List(std::vector<std::string> ChartDocument::*member) {
    return [member](const ChartDocument& d) {
        return std::vector<std::string>{ChartIndexes::JoinList(d.*member)};
    };
}

} // namespace

std::string ChartIndexes::JoinList(const std::vector<std::string>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        // Tests the text so far, not the position: {"rock", "live"} gives "rock \n live", while
        // {"", "live"} gives just "live". An empty list gives an empty text.
        if (!text.empty()) {
            text += " \n ";
        }
        text += entry;
    }
    return text;
}

double ChartIndexes::PhraseBoost(const std::vector<Findrel::Tokenizer::TokenModel>& run) {
    return PhraseBoostOfLength(run.size());
}

double ChartIndexes::PhraseBoostOfLength(std::size_t tokens) {
    // Three tokens earn 30 and five earn 50; from there the bonus stays at 50 however long the
    // run.
    return tokens > 5 ? 50.0 : 10.0 * static_cast<double>(tokens);
}

bool ChartIndexes::EndsPhrase(std::string_view value) {
    // The UTF-16 length without converting: a four-byte sequence is two units, every other one.
    std::size_t units = 0;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // Skips UTF-8 continuation bytes, so each character counts once, at its lead byte. "ab" is
        // 2 units and ends a run, "abc" is 3 and does not; one emoji of four bytes is 2 and does.
        // An empty value ends a run too.
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units <= 2;
}

std::vector<ChartIndex> ChartIndexes::Make(const SearchTokenizers& t) {
    using C = SearchingContext;
    using D = ChartDocument;
    const auto db = ChartIndex::Store::Database;
    const auto mem = ChartIndex::Store::Memory;
    const std::shared_ptr<const Findrel::Tokenizer::ITokenizer> name = t.NameDelimiters, ngram = t.NGram3,
                                                                segments = t.Segments,
                                                                basic = t.BasicDelimiters,
                                                                white = t.WhiteSpaceDelimiters;
    using M = ChartIndex::MemoryText;
    // Each row follows the field order of ChartIndex. The query list must be the one cut the same
    // way as the row's tokenizers, or query tokens would not match the indexed ones. Database rows
    // leave Memory at None; memory rows pass {} for DocumentTexts and name their text instead.
    // Illustrator is a list member, unlike Artist and Charter, and so goes through List.
    return {
        {"title_delimiter", db, {name}, 20, &C::NameDelimitersTokens, true, One(&D::Title)},
        {"title_ngram3", db, {ngram}, 3, &C::NGram3Tokens, false, One(&D::Title)},
        {"title_segments", db, {segments}, 20, &C::SegmentsTokens, true, One(&D::Title)},
        {"latin_title_ngram3", db, {ngram}, 3, &C::NGram3Tokens, false, One(&D::LatinTitle)},
        {"latin_title_segments", db, {segments}, 20, &C::SegmentsTokens, true, One(&D::LatinTitle)},
        {"artist_delimiter", db, {name}, 8, &C::NameDelimitersTokens, false, One(&D::Artist)},
        {"artists_list_delimiter", db, {name}, 10, &C::NameDelimitersTokens, false, List(&D::ArtistsList)},
        {"illustrator_delimiter", db, {name}, 10, &C::NameDelimitersTokens, false, List(&D::Illustrator)},
        {"illustrators_list_delimiter",
         db,
         {name},
         10,
         &C::NameDelimitersTokens,
         false,
         List(&D::IllustratorsList)},
        {"charter_delimiter", db, {name}, 4, &C::NameDelimitersTokens, false, One(&D::Charter)},
        {"charters_list_delimiter", db, {name}, 4, &C::NameDelimitersTokens, false, List(&D::ChartersList)},
        {"tags_delimiter",
         db,
         {basic, white},
         10,
         &C::WhiteSpaceAndBasicDelimitersTokensList,
         true,
         List(&D::Tags)},
        {"tags_ngram3", db, {ngram}, 1, &C::NGram3Tokens, false, List(&D::Tags)},
        {"tags_segments", db, {segments}, 10, &C::SegmentsTokens, true, List(&D::Tags)},
        {"inmemory_title_delimiter", mem, {name}, 10, &C::NameDelimitersTokens, false, {}, M::Title},
        {"inmemory_title_segments", mem, {segments}, 10, &C::SegmentsTokens, false, {}, M::Title},
        {"inmemory_title_ngram3", mem, {ngram}, 2, &C::NGram3Tokens, false, {}, M::Title},
        {"inmemory_artist_delimiter", mem, {name}, 5, &C::NameDelimitersTokens, false, {}, M::Artist},
        {"inmemory_artist_segments", mem, {segments}, 5, &C::SegmentsTokens, false, {}, M::Artist},
        {"inmemory_artist_ngram3", mem, {ngram}, 1, &C::NGram3Tokens, false, {}, M::Artist},
    };
}

} // namespace Searching
