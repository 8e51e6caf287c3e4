// SongList::SongTitleUtil: a song's title as the player sees it — the title in its own script, its
// Latin form or both — by the player's title policy and the device's and interface's languages.
#pragma once

#include "src/Configurations/ConfigurationModel.h"
#include "src/General/Catalogue/BeatmapObject.h"

#include <optional>
#include <string>

namespace SongList {

struct SongTitleUtil {
    using TitlePolicy = Configurations::TitlePolicy;

    static constexpr const char* Original = "template.songtitle.originaltitle";
    static constexpr const char* Latin = "template.songtitle.latintitle";
    static constexpr const char* Both = "template.songtitle.twolanguages";

    // The policy in force: the configuration's GameplaySetting.SongTitlePolicy, read on first use
    // unless SetPolicy came first; the settings page sets it again when the player changes it.
    static TitlePolicy Policy();
    static void SetPolicy(TitlePolicy policy);

    // The localised title: the template of GetSongTitleTemplateName with "originalTitle" and
    // "latinTitle".
    static std::string GetSongTitle(const General::Catalogue::BeatmapMetaData& data);
    static std::string GetSongTitle(const General::Catalogue::BeatmapMetaData& data, TitlePolicy policy);
    // Which template: the culture policies show the title when a language of the title is a
    // language of the device or the interface (or there is no non-blank Latin form), else the
    // Latin form (CultureFriendly) or both (CultureGreedy); AlwaysLatin and AlwaysBoth fall back to
    // the title only when the Latin form is empty.
    static const char* GetSongTitleTemplateName(const General::Catalogue::BeatmapMetaData& data,
                                                TitlePolicy policy);
};

} // namespace SongList
