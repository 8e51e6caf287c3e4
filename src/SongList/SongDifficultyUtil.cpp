// Level labels and the difficulty jump.
#include "src/SongList/SongDifficultyUtil.h"

#include "src/Format/I18nUtils.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Format/CultureInfo.h"

#include <cmath>
#include <map>

namespace SongList {

namespace {

using General::Catalogue::BeatmapObject;
using General::Catalogue::BeatmapUtils;

// Turns chart levels into label text and works out where the difficulty jump leads. Both kinds of
// label end in the Level helper; the short one first tries the glyph table for level 0, and the
// full one first resolves suffixed difficulty names through the catalogue. The jump takes two
// calls: JumpDifficulty names the difficulty to go to, then JumpTarget searches a list of songs
// for one that offers it. Nothing is kept between calls but constant tables built on first use.
const std::map<std::string, std::string, std::less<>>& Glyphs() {
    static const std::map<std::string, std::string, std::less<>> glyphs = {
        {"ed9184c6-6e9f-4501-a882-3f7728b7e099", "\U0001F408"},
        {"efe065f8-0aee-460f-87b9-eccae95f73b2", "\U0001F415"},
        {"1c936208-73d5-4ddd-bfec-198a191767f6", "\U0001F522"},
        {"9dfb4098-3d1f-4cfd-9b21-23bad83cd4a0", "\U0001F341"},
        {"37a83db5-935f-4f73-8a7b-9d3fdd27e602", "\U0001F36C"},
        {"591623cb-bdc1-45ee-bd2d-23314d7c0527", "\U0001F6DC"},
        {"e09f6870-7cec-4381-a500-dc2360c9a488", "(\uFFE3_\uFFE3|||)"},
        {"6e549e05-29f7-47e4-ad00-a7dc2ee60952", "\U0001F3B7"},
        {"5243e729-6ecc-4361-a561-2537aa1fb921", "\U0001F467"},
        {"01a17834-e151-4a90-b7cd-fd03e1368e48", "\U0001F336\uFE0F"},
    };
    return glyphs;
}

// Formats with the "en" culture whatever language the player uses. 12.4 gives "12", and 12.5 gives
// "12<sup>+" or "12+". The tag is left open, so text appended after it would be raised too.
std::string Level(double v, bool supTag) {
    static const Format::CultureInfo en("en");
    std::string text = en.ToText(std::floor(v));
    if (v - std::trunc(v) >= 0.5) {
        if (supTag)
            text += "<sup>";
        text += "+";
    }
    return text;
}

} // namespace

std::string SongDifficultyUtil::GetSongDifficultyText(const BeatmapObject& song,
                                                      const BeatmapObject::DifficultyObject& chart,
                                                      bool supTag) {
    const double v = BeatmapUtils::DifficultyValueF64(chart.DifficultyValue);
    if (v == 0) {
        const auto glyph = Glyphs().find(song.SongID);
        if (glyph != Glyphs().end())
            return glyph->second;
        // An unreleased level-0 chart without a glyph falls through and is labelled "0".
        if (chart.ReleaseStage == General::Catalogue::ReleaseStage::Release)
            return " ";
    }
    return Level(v, supTag);
}

std::string SongDifficultyUtil::GetFullSongDifficultyText(std::string_view chartID,
                                                          std::string_view difficulty, double level,
                                                          bool supTag) {
    const auto songID = BeatmapUtils::ToSongID(chartID);
    std::string name(difficulty);
    // For a suffixed name the passed level is thrown away and replaced by that of the song's first
    // chart with the base name, so both parts of the label describe the base chart.
    if (const auto cut = name.find('_'); cut != std::string::npos) {
        name.resize(cut);
        if (songID == "36336809-430d-47cf-b8d8-dd224ad308c0")
            return Format::I18nUtils::GetDifficultyName(name) + " 3";
        std::string value;
        for (const auto& chart : BeatmapUtils::GetSongInfo(songID)->Levels)
            if (chart.Difficulty == name) {
                value = chart.DifficultyValue;
                break;
            }
        level = BeatmapUtils::DifficultyValueF64(value);
    }
    if (songID == "3d466b94-8503-4b93-b39c-cd149c4fb760")
        return "Unknown";
    const auto localised = Format::I18nUtils::GetDifficultyName(name);
    // The test sees the shortened name and the replaced level, so a "Special_" variant also gets
    // the bare name.
    if (name == "Special" || level == 0)
        return localised;
    return localised + " " + Level(level, supTag);
}

std::string SongDifficultyUtil::GetFullSongDifficultyText(const BeatmapObject::DifficultyObject& chart,
                                                          bool supTag) {
    return GetFullSongDifficultyText(chart.BeatmapID, chart.Difficulty,
                                     BeatmapUtils::DifficultyValueF64(chart.DifficultyValue), supTag);
}

std::string SongDifficultyUtil::JumpDifficulty(const std::vector<BeatmapObject::DifficultyObject>& levels) {
    static const std::map<std::string, int, std::less<>> ladder = {
        {"Drizzle", 1}, {"Sprinkle", 2}, {"Cloudburst", 3}, {"Special", 4}};
    // Stays 0 for an empty list or unknown names, which leads to "Drizzle". Charts of Drizzle and
    // Cloudburst give 3, hence "Clear". The value indexes the jump array, so a new class on the
    // ladder needs an entry there as well.
    int current = 0;
    for (const auto& chart : levels)
        if (const auto it = ladder.find(chart.Difficulty); it != ladder.end())
            current = std::max(current, it->second);
    static const char* const jump[] = {"Drizzle", "Sprinkle", "Cloudburst", "Clear", "Clear"};
    return jump[current];
}

bool SongDifficultyUtil::IsHiddenLocked(const BeatmapObject::DifficultyObject& chart) {
    // A chart flagged as hidden but without an unlock group counts as visible.
    return chart.HideBeforeUnlock && chart.UnlockConfig && !chart.UnlockConfig->IsMeetRequirement();
}

std::shared_ptr<BeatmapObject>
SongDifficultyUtil::JumpTarget(const std::vector<std::shared_ptr<BeatmapObject>>& songs,
                               std::string_view difficulty) {
    // Walks from the end so that the last matching song wins; null entries are skipped.
    for (auto song = songs.rbegin(); song != songs.rend(); ++song) {
        if (!*song)
            continue;
        for (const auto& chart : (*song)->Levels)
            if (chart.Difficulty == difficulty) {
                if (!IsHiddenLocked(chart))
                    return *song;
                break; // only the song's first chart of that difficulty counts
            }
    }
    return nullptr;
}

} // namespace SongList
