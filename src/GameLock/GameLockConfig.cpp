// Evaluation of unlock groups and conditions, and the achievement queries.
#include "src/GameLock/GameLockConfig.h"

#include "src/GameLock/GameLockSources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace GameLock {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    std::int64_t v = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return v;
}

// Any mark prefix + d over the five difficulty names.
bool AnyDifficultyMark(std::string_view prefix) {
    for (const auto& d : GameLockConfig::DifficultyNames())
        if (Save()->HasMark(std::string(prefix) + d))
            return true;
    return false;
}

bool AnyChartOfSong(const std::optional<std::string>& songId, std::int32_t grade) {
    if (!songId)
        return false;
    for (const auto& chart : Catalogue()->ChartsOfSong(*songId))
        if (HasAchievedGrade(chart, grade))
            return true;
    return false;
}

constexpr std::int32_t GradeS = 3, GradeA = 4, GradeC = 6;
constexpr std::int32_t Complete = 0, RhythmOfRain = 2, FullCombo = 4, AllPerfect = 5;

} // namespace

std::optional<std::string> GameLockData::GetParameterRaw(GameLockParameterType type) const {
    return GetParameter(type, 0);
}

std::optional<std::string> GameLockData::GetParameter(GameLockParameterType type, std::size_t index) const {
    for (const auto& p : Parameters)
        if (p.Type == type && index-- == 0)
            return p.Data;
    return std::nullopt;
}

const std::vector<std::string>& GameLockConfig::DifficultyNames() {
    static const std::vector<std::string> names = {"Drizzle", "Sprinkle", "Cloudburst", "Clear", "Special"};
    return names;
}

const std::vector<std::string>& GameLockConfigGroup::DifficultyNames() {
    static const std::vector<std::string> names = {"drizzle", "sprinkle", "cloudburst", "clear", "special"};
    return names;
}

bool GameLockConfig::IsBossUnlocked(std::string_view mark, std::string_view difficulty) {
    const auto& names = DifficultyNames();
    const auto at = std::find(names.begin(), names.end(), difficulty);
    for (auto it = at; it != names.end(); ++it)
        if (Save()->HasMark(std::string(mark) + "-" + *it))
            return true;
    return false;
}

// The rules of the condition types. Types that read state this build does not keep yet — the
// inventory (Redeem), the online configuration (AprilFoolExclusive, HideBeforeAprilFool) and the
// chapter-wide grade counts (BrokenConviction, BrokenConvictionSpecific, DazivGarden) — are not met.
bool GameLockConfig::UnlockCondition::IsMeetRequirement() const {
    using T = UnlockConditionType;
    using P = GameLockParameterType;
    const auto chart = data.GetParameterRaw(P::Chart);
    const auto chartOr = [&chart] { return chart.value_or(std::string()); };
    switch (ConditionType) {
    case T::GradeS:
        return HasAchievedGrade(chartOr(), GradeS);
    case T::GradeA:
        return HasAchievedGrade(chartOr(), GradeA);
    case T::GradeC:
        return HasAchievedGrade(chartOr(), GradeC);
    case T::SpecificGrade: {
        const auto grade = GradeValue(data.GetParameterRaw(P::Grade).value_or(""));
        return grade && HasAchievedGrade(chartOr(), *grade);
    }
    case T::Complete:
        return HasAchievedComplete(chartOr());
    case T::FullCombo:
        return HasAchievedFC(chartOr());
    case T::AllPerfect:
        return HasAchievedAP(chartOr());
    case T::SpecificStatus: {
        const auto status = StatusValue(data.GetParameterRaw(P::Rating).value_or(""));
        return status && HasAchievedStatus(chartOr(), {*status});
    }
    case T::AnyLevelGradeA:
        return AnyChartOfSong(data.GetParameterRaw(P::Song), GradeA);
    case T::AnyLevelGradeS:
        return AnyChartOfSong(data.GetParameterRaw(P::Song), GradeS);
    case T::AnyLevelGradeC:
        return AnyChartOfSong(data.GetParameterRaw(P::Song), GradeC);
    case T::Single:
        return AnyChartOfSong(Catalogue()->SongOfChart("acdab435-5aa3-45de-a815-9dbb7cd13130"), GradeA);
    case T::MeetScore: {
        const auto score = ParseInt64(data.GetParameterRaw(P::Score).value_or(""));
        return score && HasAchievedScore(chartOr(), *score);
    }
    case T::RainCityMark:
        return AnyDifficultyMark("RainCity-");
    case T::Zidazodaveve:
        return AnyDifficultyMark("zidazodaveve-");
    case T::ContrastyAngels:
        return AnyDifficultyMark("contrasty_angels-");
    case T::Rei:
        return AnyDifficultyMark("rei-");
    case T::SpecificRainCityMark:
        return IsBossUnlocked("RainCity", data.GetParameterRaw(P::Difficulty).value_or(""));
    case T::ZidazodaveveSpecific:
        return IsBossUnlocked("zidazodaveve", data.GetParameterRaw(P::Difficulty).value_or(""));
    case T::ContrastyAngelsSpecific:
        return IsBossUnlocked("contrasty_angels", data.GetParameterRaw(P::Difficulty).value_or(""));
    case T::ReiSpecific:
        return IsBossUnlocked("rei", data.GetParameterRaw(P::Difficulty).value_or(""));
    case T::DogbiteSP:
        return Save()->HasMark("DogbiteSP");
    case T::RainWorldMark:
        return Save()->HasMark("RainWorld");
    case T::ReadTip: {
        const auto tip = data.GetParameterRaw(P::Mark);
        return tip && Save()->HasMark("tip_" + *tip + "_read");
    }
    case T::ReadEpisode: {
        const auto episode = data.GetParameterRaw(P::Episode);
        return episode && Save()->HasMark("episode_" + *episode + "_read");
    }
    case T::PlayOnce:
    case T::FindAnswerInStory: {
        const auto mark = data.GetParameterRaw(P::Mark);
        return mark && Save()->HasMark(*mark);
    }
    case T::Unreachable:
    case T::ComingSoon:
    case T::BrokenConviction:
    case T::BrokenConvictionSpecific:
    case T::Redeem:
    case T::DazivGarden:
    case T::AprilFoolExclusive:
    case T::HideBeforeAprilFool:
        return false;
    }
    return false;
}

bool GameLockConfigGroup::IsMeetRequirement(bool skipRecursion,
                                            const GameLockConfig::UnlockCondition** noMeetCondition) const {
    if (noMeetCondition)
        *noMeetCondition = nullptr;
    if (Configs.empty())
        return true;
    if (InheritHarderChart && !skipRecursion) {
        if (const auto chart = Catalogue()->ChartOfGroup(*this)) {
            const auto& order = DifficultyNames();
            const auto indexOf = [&order](std::string_view difficulty) {
                const auto it = std::find(order.begin(), order.end(), Lower(difficulty));
                return it == order.end() ? -1 : static_cast<int>(it - order.begin());
            };
            const int own = indexOf(Catalogue()->DifficultyOfChart(*chart).value_or(""));
            if (const auto song = Catalogue()->SongOfChart(*chart))
                for (const auto& other : Catalogue()->ChartsOfSong(*song)) {
                    if (indexOf(Catalogue()->DifficultyOfChart(other).value_or("")) <= own)
                        continue;
                    const auto group = Catalogue()->GroupOfChart(other);
                    if (group && group->IsMeetRequirement(true))
                        return true;
                }
        }
    }
    const GameLockConfig::UnlockCondition* failed = nullptr;
    for (const auto& alternative : Configs) {
        failed = nullptr;
        for (const auto& condition : alternative.Conditions)
            if (!condition.IsMeetRequirement()) {
                failed = &condition;
                break;
            }
        if (!failed)
            return true;
    }
    if (noMeetCondition)
        *noMeetCondition = failed;
    return false;
}

std::optional<std::int32_t> GradeValue(std::string_view name) {
    static constexpr std::array<std::string_view, 8> names = {"R", "M", "SS", "S", "A", "B", "C", "F"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<std::int32_t>(i);
    if (name == "TerminatedFailure")
        return 1000000000;
    return std::nullopt;
}

std::optional<std::int32_t> StatusValue(std::string_view name) {
    static constexpr std::array<std::string_view, 9> names = {"Complete", "NewRecord", "RhythmOfRain",
                                                              "FirstTry", "FullCombo", "AllPerfect",
                                                              "Crash",    "Overload",  "AutoplayAwesome"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<std::int32_t>(i);
    return std::nullopt;
}

bool HasAchievedScore(std::string_view chartId, std::int64_t score) {
    const auto record = Save()->GetRecord(chartId);
    return record && record->BestScore >= score;
}

bool HasAchievedGrade(std::string_view chartId, std::int32_t requireLevel) {
    const auto record = Save()->GetRecord(chartId);
    return record && record->BestLevel <= requireLevel;
}

bool HasAchievedS(std::string_view chartId) { return HasAchievedGrade(chartId, GradeS); }

bool HasAchievedStatus(std::string_view chartId, const std::vector<std::int32_t>& requireStatus) {
    const auto record = Save()->GetRecord(chartId);
    if (!record)
        return false;
    for (const auto status : requireStatus)
        if (std::find(record->AchievedStatus.begin(), record->AchievedStatus.end(), status) !=
            record->AchievedStatus.end())
            return true;
    return false;
}

bool HasAchievedComplete(std::string_view chartId) {
    return HasAchievedStatus(chartId, {Complete, FullCombo, AllPerfect, RhythmOfRain});
}
bool HasAchievedFC(std::string_view chartId) { return HasAchievedStatus(chartId, {FullCombo, AllPerfect, RhythmOfRain}); }
bool HasAchievedAP(std::string_view chartId) { return HasAchievedStatus(chartId, {AllPerfect, RhythmOfRain}); }

} // namespace GameLock
