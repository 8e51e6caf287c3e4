// Chart documents from the catalogue.
#include "src/Searching/Util/ChartDocuments.h"

#include "src/Common/Util/InvariantNumber.h"
#include "src/Searching/Util/ChartUtils.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Searching {

using General::Catalogue::BeatmapMetaData;
using General::Catalogue::BeatmapObject;
using General::Catalogue::BeatmapUtils;

namespace {

// Turns catalogue charts into flat search records. FromCatalogue walks the charts and hands each
// one with its song to FromChart, which prefers the chart's own metadata and falls back to the
// song's field by field. Credits are kept both as shown and as separate names from SplitNames, and
// the displayed difficulty comes from ChartUtils.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but these four ASCII blanks gives an empty string. Past this check the
    // backward search must also find a character. A full-width space is not cut.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The culture names of the title's languages, comma-separated.
std::string CultureNames(const std::vector<std::int32_t>& cultures) {
    std::string out;
    for (const std::int32_t c : cultures) {
        const char* name = nullptr;
        switch (c) {
        case 0:
            name = "en";
            break;
        case 11:
            name = "zh-Hans";
            break;
        case 12:
            name = "zh-Hant-TW";
            break;
        case 13:
            name = "yue-Hant-MO";
            break;
        case 20:
            name = "ja";
            break;
        case 30:
            name = "ru";
            break;
        case 40:
            name = "ko";
            break;
        case 50:
            name = "vi";
            break;
        case 60:
            name = "es";
            break;
        case 70:
            name = "fr";
            break;
        default:
            // Continues the outer loop, so an unlisted code adds neither name nor comma: {0, 99,
            // 20} gives "en,ja".
            continue;
        }
        out += (out.empty() ? "" : ",") + std::string(name);
    }
    return out;
}

// Returns a reference to one of its arguments, so both must outlive the result; the callers here
// pass members of the song and chart. Only an empty text falls back, a blank one counts as given.
const std::string& Or(const std::string& own, const std::string& shared) {
    return own.empty() ? shared : own;
}

} // namespace

// Cuts at the earliest separator found from start, whatever its place in the list. For "A & B
// feat. C" the first cut is "&" at 2, then " feat. " at 5 with length 7, so the last name starts
// at 12.
std::vector<std::string> ChartDocuments::SplitNames(const std::string& credit) {
    static const std::array<std::string_view, 6> separators = {"&", ",", "\u3001", "/", " feat. ", " ft. "};
    std::vector<std::string> names;
    std::size_t start = 0;
    // start may equal the size when the credit ends in a separator; that last round yields an
    // empty name, which is dropped, and ends the loop.
    while (start <= credit.size()) {
        std::size_t cut = std::string::npos, length = 0;
        for (const auto separator : separators) {
            const auto at = credit.find(separator, start);
            // npos is the largest size_t, so a separator that is not found never wins.
            if (at < cut) {
                cut = at;
                length = separator.size();
            }
        }
        auto name = Trim(std::string_view(credit).substr(start, cut == std::string::npos ? std::string::npos
                                                                                         : cut - start));
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
        if (cut == std::string::npos) {
            break;
        }
        start = cut + length;
    }
    return names;
}

ChartDocument ChartDocuments::FromChart(const BeatmapObject& song,
                                        const BeatmapObject::DifficultyObject& chart) {
    const BeatmapMetaData& own = chart.MetaData;
    const BeatmapMetaData& shared = song.SharingMetaData;
    ChartDocument d;
    d.Id = chart.BeatmapID;
    d.Title = Or(own.Title, shared.Title);
    // One list is taken whole; the chart's and the song's cultures are not merged.
    d.TitleCulture = CultureNames(own.TitleCulture.empty() ? shared.TitleCulture : own.TitleCulture);
    d.LatinTitle = Or(own.LatinTitle, shared.LatinTitle);
    // Text that yields no number leaves BpmInfo empty; otherwise it holds a single entry.
    if (const auto bpm = Common::Util::InvariantNumber::ParseDouble(Or(own.BPMInfo, shared.BPMInfo))) {
        d.BpmInfo.push_back(BpmInfo{0, *bpm});
    }
    d.Artist = BeatmapUtils::GetComposer(chart);
    if (d.Artist.empty()) {
        d.Artist = BeatmapUtils::GetComposer(song);
    }
    // Split after the fallback to the song's composer, so the list matches the artist text stored
    // above.
    d.ArtistsList = SplitNames(d.Artist);
    const std::string& illustrator = Or(own.Illustrator, shared.Illustrator);
    // Keeps an empty string from being stored as an illustrator.
    if (!illustrator.empty()) {
        d.Illustrator.push_back(illustrator);
    }
    if (const auto& illustration = Or(own.IllustrationUri, shared.IllustrationUri); !illustration.empty()) {
        d.Illustration.push_back(illustration);
    }
    d.IllustratorsList = SplitNames(illustrator);
    d.Difficulty = chart.Difficulty;
    d.DifficultyValue = BeatmapUtils::DifficultyValueF64(chart.DifficultyValue);
    d.Charter = chart.Beatmapper;
    d.ChartersList = SplitNames(chart.Beatmapper);
    if (!song.ImmerseTag.empty()) {
        d.Tags.push_back(song.ImmerseTag);
    }
    for (const auto& chapter : BeatmapUtils::Chapters()) {
        if (chapter->ChapterID == "All") {
            continue;
        }
        const bool holds = std::any_of(chapter->Songs.begin(), chapter->Songs.end(),
                                       [&](const auto& s) { return s && s->SongID == song.SongID; });
        // The song's immersion tag is already in the list and may equal a chapter id, as with
        // "RainWorld", so the id is added only if absent.
        if (holds && std::find(d.Tags.begin(), d.Tags.end(), chapter->ChapterID) == d.Tags.end()) {
            d.Tags.push_back(chapter->ChapterID);
        }
    }
    d.DifficultyDisplay = ChartUtils::GetDisplayDifficulty(chart);
    return d;
}

std::vector<ChartDocument> ChartDocuments::FromCatalogue() {
    std::vector<ChartDocument> documents;
    for (const auto& chart : BeatmapUtils::GetCharts()) {
        // SongInfo is dereferenced, so every catalogue entry must carry its song.
        documents.push_back(FromChart(*chart.SongInfo, chart.ChartInfo));
    }
    return documents;
}

} // namespace Searching
