// Requirement texts of unlock conditions and groups.
#include "src/GameLock/Texts/GameLockTexts.h"

#include "src/Format/I18nUtils.h"
#include "src/GameLock/GameLockSources.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/SongList/SongTitleUtil.h"

#include <charconv>

namespace GameLock {

namespace {

using T = UnlockConditionType;
using P = GameLockParameterType;
using General::Catalogue::BeatmapUtils;

constexpr const char* Hidden = "?????????";

// Empty until SetEpisodeLookup fills it. Unlike the source slots it has no atomic access, so it
// must not be replaced while another thread renders a text.
std::function<std::optional<GameLockEpisodeInfo>(std::string_view)>& EpisodeLookup() {
    static std::function<std::optional<GameLockEpisodeInfo>(std::string_view)> lookup;
    return lookup;
}
std::string TitleOf(const General::Catalogue::BeatmapMetaData& meta) {
    return SongList::SongTitleUtil::GetSongTitle(meta);
}

// A song's title, hidden while the song keeps its information until it is unlocked.
std::string TitleUnlessHidden(const General::Catalogue::BeatmapObject& song, const std::string& title) {
    // All three must hold to hide a title: a song that asks for hiding but has no unlock group
    // shows its title. The group is asked again at each rendering, so the title appears as soon as
    // the group is met.
    if (song.HideInfoBeforeUnlock && song.UnlockConfig && !song.UnlockConfig->IsMeetRequirement())
        return Hidden;
    return title;
}

std::map<T, std::string> BuildHints() {
    std::map<T, std::string> hints;
    // The "@" marks a localisation key and is cut off again by RequirementText; GradeS is stored
    // as "@UnlockConditionType.GradeS".
    const auto key = [&hints](std::initializer_list<T> types, const std::string& k) {
        for (const auto t : types)
            hints[t] = "@" + k;
    };
    const std::pair<T, const char*> own[] = {{T::GradeS, "GradeS"},
                                             {T::GradeA, "GradeA"},
                                             {T::GradeC, "GradeC"},
                                             {T::SpecificGrade, "SpecificGrade"},
                                             {T::Complete, "Complete"},
                                             {T::FullCombo, "FullCombo"},
                                             {T::AllPerfect, "AllPerfect"},
                                             {T::SpecificStatus, "SpecificStatus"},
                                             {T::AnyLevelGradeS, "AnyLevelGradeS"},
                                             {T::AnyLevelGradeC, "AnyLevelGradeC"},
                                             {T::MeetScore, "MeetScore"},
                                             {T::ReadTip, "ReadTip"},
                                             {T::ReadEpisode, "ReadEpisode"}};
    for (const auto& [t, name] : own)
        key({t}, std::string("UnlockConditionType.") + name);
    // Types that share a key differ only in their arguments: for Single, RequirementText adds the
    // song itself.
    key({T::AnyLevelGradeA, T::Single}, "UnlockConditionType.AnyLevelGradeA");
    key({T::RainCityMark, T::SpecificRainCityMark}, "UnlockConditionType.RainCityMark");
    key({T::BrokenConviction, T::BrokenConvictionSpecific}, "UnlockConditionType.BrokenConviction");
    key({T::RainWorldMark}, "RainWorld.LockTip");
    key({T::Zidazodaveve, T::ZidazodaveveSpecific}, "unlock.condition.zidazodaveve");
    key({T::ContrastyAngels, T::ContrastyAngelsSpecific}, "unlock.condition.contrasty_angels");
    key({T::Rei, T::ReiSpecific}, "unlock.condition.rei");
    key({T::PlayOnce}, "unlock.condition.playonce");
    key({T::FindAnswerInStory}, "unlock.condition.find_answer_in_story");
    key({T::ComingSoon}, "unlock.condition.coming_soon");
    // No "@" in front, so this text and "ERROR" below are shown as they stand, with no lookup and
    // no arguments.
    std::string cats;
    for (int i = 0; i < 13; ++i)
        cats += "\xF0\x9F\x90\x88"; // U+1F408
    hints[T::DogbiteSP] = cats;
    hints[T::Unreachable] = "ERROR";
    hints[T::Redeem] = hints[T::DazivGarden] = hints[T::AprilFoolExclusive] = "";
    return hints;
}

} // namespace

// The table is built once, on the first call, and the returned reference points into it or to the
// shared empty text, so it stays valid. A type without an entry reads the same as one whose hint
// is empty.
const std::string& RequirementHint(UnlockConditionType type) {
    static const std::map<T, std::string> hints = BuildHints();
    static const std::string empty;
    const auto it = hints.find(type);
    return it == hints.end() ? empty : it->second;
}

void SetEpisodeLookup(std::function<std::optional<GameLockEpisodeInfo>(std::string_view)> lookup) {
    EpisodeLookup() = std::move(lookup);
}

// args and tick must be carried together through all parameters of one condition, since the
// numbering depends on what came before.
void ParseParameter(const GameLockData::ParameterData& parameter, Translation::LangArgs& args,
                    std::map<GameLockParameterType, int>& tick) {
    // A type seen for the first time counts 1 and gets no suffix. Two Chart parameters thus fill
    // "params.song.title" and "params.chart.difficulty", then "params.song2.title" and
    // "params.chart2.difficulty".
    const int n = ++tick[parameter.Type];
    const std::string suffix = n == 1 ? "" : std::to_string(n);
    const auto& text = parameter.Data;
    switch (parameter.Type) {
    case P::Chart: {
        // The title comes from the chart's own metadata, which may differ from the song's, while
        // hiding is decided by the song the chart belongs to.
        const auto& info = BeatmapUtils::GetChartInfo(text);
        const auto song = BeatmapUtils::GetSongByChartID(text);
        args["params.song" + suffix + ".title"] = TitleUnlessHidden(*song, TitleOf(info.ChartInfo.MetaData));
        args["params.chart" + suffix + ".difficulty"] =
            Format::I18nUtils::GetDifficultyName(info.ChartInfo.Difficulty);
        return;
    }
    case P::Song: {
        const auto song = BeatmapUtils::GetSongInfo(text);
        args["params.song" + suffix + ".title"] = TitleUnlessHidden(*song, TitleOf(song->SharingMetaData));
        return;
    }
    case P::Difficulty:
        args["params.difficulty" + suffix] = Format::I18nUtils::GetDifficultyName(text);
        return;
    case P::Mark:
        args["params.mark" + suffix] = text;
        return;
    case P::Score:
        args["params.score" + suffix] = text;
        return;
    case P::Grade:
        args["params.grade" + suffix] = text;
        return;
    case P::Rating:
        args["params.rating" + suffix] = text;
        return;
    case P::Accuracy: {
        float value = 0;
        // The whole text has to be a number: "0.95" passes, but "0.95x", " 0.95" and an empty text
        // are refused. from_chars ignores the locale, so the decimal point is a dot on every
        // system.
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || ptr != text.data() + text.size())
            throw GameLockTextException("unlock accuracy \"" + text + "\" is not a number");
        args["params.accuracy" + suffix] = Format::I18nUtils::ToPercentString(value);
        return;
    }
    case P::Episode: {
        // Calling an empty std::function would throw bad_function_call, so it is tested first; a
        // lookup not yet installed and an unknown key then end in the same GameLockTextException.
        const auto episode = EpisodeLookup() ? EpisodeLookup()(text) : std::nullopt;
        if (!episode)
            throw GameLockTextException("unlock episode \"" + text + "\" is in no story chapter");
        args["params.episode" + suffix + ".chapter"] = episode->ChapterSubTitle + "/" + episode->ChapterTitle;
        args["params.episode" + suffix + ".title"] = episode->Title;
        return;
    }
    // The only case that leaves the switch, so a RedeemID reaches the throw below, as does a value
    // outside the enumeration.
    case P::RedeemID:
        break;
    }
    throw GameLockTextException("unlock parameter of this type has no text");
}

std::string RequirementText(const GameLockConfig::UnlockCondition& condition,
                            const GameLockContext* context) {
    const auto& hint = RequirementHint(condition.ConditionType);
    // The empty test has to come first, as front() on an empty string is undefined. Texts returned
    // here skip the parameters, so a bad parameter on such a condition goes unnoticed.
    if (hint.empty() || hint.front() != '@')
        return hint;
    std::string key = hint.substr(1);
    Translation::LangArgs args;
    // Fresh for each condition, so numbering starts again with every line of a group.
    std::map<GameLockParameterType, int> tick;
    for (const auto& p : condition.data.Parameters)
        ParseParameter(p, args, tick);
    // Added songs share tick with the condition's own parameters and come after them. With no Song
    // parameter of its own, RainCityMark gets its two songs as "params.song.title" and
    // "params.song2.title"; swapping the calls would swap them in the text.
    const auto addSong = [&](const char* id) { ParseParameter({P::Song, id}, args, tick); };
    if (condition.ConditionType == T::Single)
        addSong("949a0aae-0720-40f3-adf8-e908b807f90f");
    if (condition.ConditionType == T::RainCityMark || condition.ConditionType == T::SpecificRainCityMark) {
        addSong("5f94aacc-fba5-46a9-8bd4-cbe341ef511d");
        addSong("949a0aae-0720-40f3-adf8-e908b807f90f");
    }
    // Without a chart source and its Invoker this argument is simply not set.
    if (context && context->Source == GameLockContext::SourceType::Chart && context->Invoker)
        args["context.chart.difficulty"] = Format::I18nUtils::GetDifficultyName(context->Invoker->Difficulty);
    // Placed after the parameters are parsed, so a parameter that cannot be rendered throws even
    // while the text is still hidden.
    if ((condition.ConditionType == T::Rei || condition.ConditionType == T::ReiSpecific) &&
        !Save()->HasMark("episode_story.side.1.5_read"))
        return Hidden;
    // The Mark parameter names the localisation key to render, in place of the key from the hint
    // table, so each such condition can bring its own text.
    if (condition.ConditionType == T::ComingSoon) {
        const auto mark = condition.data.GetParameterRaw(P::Mark);
        if (!mark)
            throw GameLockTextException("a coming-soon condition needs a Mark parameter");
        key = *mark;
    }
    return Translation::LanguageManager::Instance().Render(key, args);
}

// One condition in each of two alternatives gives "· a", the "Term.Or" line and "· b", each ended
// by a line break. An error from any condition leaves no partial text.
std::string RequirementText(const GameLockConfigGroup& group, const GameLockContext* context) {
    std::string out;
    for (std::size_t i = 0; i < group.Configs.size(); ++i) {
        for (const auto& condition : group.Configs[i].Conditions) {
            // Skipped before rendering, because a RedeemID parameter has no text.
            if (condition.ConditionType == T::Redeem)
                continue;
            const auto text = RequirementText(condition, context);
            out += condition.IsMeetRequirement() ? "· <s>" + text + "</s>\n" : "· " + text + "\n";
        }
        // Goes by position and not by what was written, so the "Term.Or" line also appears beside
        // an alternative whose conditions were all skipped.
        if (i + 1 < group.Configs.size())
            out += Translation::Lang::Get("Term.Or") + "\n";
    }
    return out;
}

} // namespace GameLock
