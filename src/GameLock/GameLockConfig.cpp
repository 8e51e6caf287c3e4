// Evaluation of unlock groups and conditions, and the achievement queries.
#include "src/GameLock/GameLockConfig.h"

#include "src/GameLock/GameLockSources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace GameLock {

namespace {

// Decides whether content is unlocked. A group tries its alternatives in turn, and each condition
// dispatches on its type to a mark lookup, a query over a chart's best record, or a question to
// the catalogue or the online side. No result is kept here, so an answer can change between two
// calls. Missing records and marks read as not met, whereas a needed parameter that is absent or
// unreadable throws, which ends the evaluation of the whole group.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole text must be one number in range: empty text, "12a", " 12", "+12" and overflow all
// give none; a leading minus is accepted.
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

// These have to agree with the positions in GradeValue and StatusValue, which turn parameter texts
// into the same numbers.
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
    // The comparison is exact, so "clear" is unknown and starts at "Drizzle"; "Cloudburst" goes on
    // to test the Cloudburst, Clear and Special marks.
    auto at = std::find(names.begin(), names.end(), difficulty);
    if (at == names.end())
        at = names.begin();
    for (auto it = at; it != names.end(); ++it)
        if (Save()->HasMark(std::string(mark) + "-" + *it))
            return true;
    return false;
}

// Songs are counted per difficulty and the counts are not added up: four songs graded S on Drizzle
// and two others on Sprinkle do not unlock it.
bool GameLockConfig::IsBrokenConvictionUnlocked(std::string_view startLevel) {
    static constexpr std::array<std::string_view, 3> levels = {"Drizzle", "Sprinkle", "Cloudburst"};
    const auto found = std::find(levels.begin(), levels.end(), startLevel);
    const auto catalogue = Catalogue();
    const auto songs = catalogue->SongsOfChapter("Single");
    for (auto level = found == levels.end() ? levels.begin() : found; level != levels.end(); ++level) {
        int count = 0;
        for (const auto& song : songs)
            for (const auto& chart : catalogue->ChartsOfSong(song))
                if (catalogue->DifficultyOfChart(chart) == *level && HasAchievedS(chart)) {
                    ++count;
                    // A song counts once per difficulty, however many of its charts qualify.
                    break;
                }
        if (count > 5)
            return true;
    }
    return false;
}

bool GameLockConfig::IsDazivGardenUnlocked() {
    const auto catalogue = Catalogue();
    int count = 0;
    for (const auto& song : catalogue->SongsOfChapter("Garden")) {
        const auto group = catalogue->GroupOfSong(song);
        if (!group)
            continue;
        // One Redeem condition anywhere in the group qualifies the song; whether it is met is not
        // asked.
        const bool redeem =
            std::any_of(group->Configs.begin(), group->Configs.end(), [](const GameLockConfig& c) {
                return std::any_of(c.Conditions.begin(), c.Conditions.end(), [](const UnlockCondition& u) {
                    return u.ConditionType == UnlockConditionType::Redeem;
                });
            });
        if (!redeem)
            continue;
        const auto charts = catalogue->ChartsOfSong(song);
        if (std::any_of(charts.begin(), charts.end(),
                        [](const std::string& c) { return HasAchievedComplete(c); }))
            ++count;
    }
    return count > 2;
}

bool IsMainChapter1Finished() {
    return GameLockConfig::IsBossUnlocked("contrasty_angels", "Drizzle") &&
           GameLockConfig::IsBossUnlocked("zidazodaveve", "Drizzle");
}

namespace {

// Indexed by the enumerator's number, so the order must follow GameLockParameterType. It serves
// the exception text, and a number outside the list gives "?".
const char* ParameterName(GameLockParameterType type) {
    static constexpr std::array<const char*, 10> names = {
        "Chart", "Song", "Difficulty", "Mark", "Score", "Accuracy", "Grade", "Episode", "Rating", "RedeemID"};
    const auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : "?";
}

// The first parameter of type; a rule that reads one it does not carry is an authoring error.
std::string Required(const GameLockData& data, GameLockParameterType type) {
    auto value = data.GetParameterRaw(type);
    if (!value)
        throw GameLockParameterException(std::string("unlock condition has no ") + ParameterName(type) +
                                         " parameter");
    return std::move(*value);
}

std::int32_t RequiredGrade(const GameLockData& data) {
    const auto text = Required(data, GameLockParameterType::Grade);
    const auto grade = GradeValue(text);
    if (!grade)
        throw GameLockParameterException("unlock condition grade \"" + text + "\" is not a grade");
    return *grade;
}

std::int32_t RequiredStatus(const GameLockData& data) {
    const auto text = Required(data, GameLockParameterType::Rating);
    const auto status = StatusValue(text);
    if (!status)
        throw GameLockParameterException("unlock condition rating \"" + text + "\" is not a status");
    return *status;
}

std::int64_t RequiredScore(const GameLockData& data) {
    const auto text = Required(data, GameLockParameterType::Score);
    const auto score = ParseInt64(text);
    if (!score)
        throw GameLockParameterException("unlock condition score \"" + text + "\" is not an integer");
    return *score;
}

bool AnyChartOfSongGraded(const std::string& songId, std::int32_t grade) {
    for (const auto& chart : Catalogue()->ChartsOfSong(songId))
        if (HasAchievedGrade(chart, grade))
            return true;
    return false;
}

} // namespace

// The rules of the condition types; each reads afresh the save file, the catalogue and the online
// side.
bool GameLockConfig::UnlockCondition::IsMeetRequirement() const {
    using T = UnlockConditionType;
    using P = GameLockParameterType;
    // Lambdas put off the reading until a case calls them; read up front, a ReadTip condition
    // would throw for lacking a Chart.
    const auto chart = [this] { return Required(data, P::Chart); };
    const auto song = [this] { return Required(data, P::Song); };
    const auto difficulty = [this] { return Required(data, P::Difficulty); };
    switch (ConditionType) {
    case T::GradeS:
        return HasAchievedGrade(chart(), GradeS);
    case T::GradeA:
        return HasAchievedGrade(chart(), GradeA);
    case T::GradeC:
        return HasAchievedGrade(chart(), GradeC);
    case T::SpecificGrade: {
        // The chart is read in its own statement because C++ leaves the order of function
        // arguments open; when both parameters are absent, the exception is thus about Chart.
        const auto id = chart();
        return HasAchievedGrade(id, RequiredGrade(data));
    }
    case T::Complete:
        return HasAchievedComplete(chart());
    case T::FullCombo:
        return HasAchievedFC(chart());
    case T::AllPerfect:
        return HasAchievedAP(chart());
    case T::SpecificStatus: {
        const auto id = chart();
        // Only the named status counts here: a record holding just AllPerfect fails a Rating of
        // FullCombo, though it meets the FullCombo type.
        return HasAchievedStatus(id, {RequiredStatus(data)});
    }
    case T::AnyLevelGradeA:
        return AnyChartOfSongGraded(song(), GradeA);
    case T::AnyLevelGradeS:
        return AnyChartOfSongGraded(song(), GradeS);
    case T::AnyLevelGradeC:
        return AnyChartOfSongGraded(song(), GradeC);
    case T::Single: {
        // Reads no parameter: the chart is fixed, and grade A or better on any chart of its song
        // is enough. Without a song for it, the condition is not met.
        const auto owner = Catalogue()->SongOfChart("acdab435-5aa3-45de-a815-9dbb7cd13130");
        return owner && AnyChartOfSongGraded(*owner, GradeA);
    }
    case T::MeetScore: {
        const auto id = chart();
        return HasAchievedScore(id, RequiredScore(data));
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
        return IsBossUnlocked("RainCity", difficulty());
    case T::ZidazodaveveSpecific:
        return IsBossUnlocked("zidazodaveve", difficulty());
    case T::ContrastyAngelsSpecific:
        return IsBossUnlocked("contrasty_angels", difficulty());
    case T::ReiSpecific:
        return IsBossUnlocked("rei", difficulty());
    case T::BrokenConviction:
        return IsBrokenConvictionUnlocked("Drizzle");
    case T::BrokenConvictionSpecific:
        return IsBrokenConvictionUnlocked(difficulty());
    case T::DogbiteSP:
        return Save()->HasMark("DogbiteSP");
    case T::RainWorldMark:
        return Save()->HasMark("RainWorld");
    case T::ReadTip:
        return Save()->HasMark("tip_" + Required(data, P::Mark) + "_read");
    case T::ReadEpisode:
        return Save()->HasMark("episode_" + Required(data, P::Episode) + "_read");
    case T::PlayOnce:
    case T::FindAnswerInStory:
        return Save()->HasMark(Required(data, P::Mark));
    case T::Redeem: {
        const auto item = "item" + Required(data, P::Mark);
        const auto items = Online()->InventoryItemIds();
        return items && std::find(items->begin(), items->end(), item) != items->end();
    }
    case T::DazivGarden:
        return IsDazivGardenUnlocked();
    // Before the remote configuration has loaded neither event state is known: both stay unmet, so
    // content hidden until the event shows only once the state is known.
    case T::AprilFoolExclusive:
        return Online()->GameConfigValue("EventAprilFool2026") == std::optional<std::string>("started");
    case T::HideBeforeAprilFool: {
        const auto state = Online()->GameConfigValue("EventAprilFool2026");
        return state && *state != "pending";
    }
    // Such a condition fails its alternative for good, but the group can still be met through
    // another one.
    case T::Unreachable:
    case T::ComingSoon:
        return false;
    }
    // Reached by a number that matches no enumerator, which therefore reads as not met.
    return false;
}

bool GameLockConfigGroup::IsMeetRequirement(bool skipRecursion,
                                            const GameLockConfig::UnlockCondition** noMeetCondition) const {
    // Cleared first, so that each return of true below leaves the caller with nullptr.
    if (noMeetCondition)
        *noMeetCondition = nullptr;
    if (Configs.empty())
        return true;
    if (InheritHarderChart && !skipRecursion) {
        // The catalogue goes by the identity of this object, so a copy of the group may find no
        // chart and fall through to its own alternatives.
        if (const auto chart = Catalogue()->ChartOfGroup(*this)) {
            const auto& order = DifficultyNames();
            const auto indexOf = [&order](std::string_view difficulty) {
                const auto it = std::find(order.begin(), order.end(), Lower(difficulty));
                return it == order.end() ? -1 : static_cast<int>(it - order.begin());
            };
            // An unknown difficulty ranks -1, below drizzle at 0. A chart without a known one thus
            // never counts as harder, while for a group so ranked every chart with a known
            // difficulty does.
            const int own = indexOf(Catalogue()->DifficultyOfChart(*chart).value_or(""));
            if (const auto song = Catalogue()->SongOfChart(*chart))
                for (const auto& other : Catalogue()->ChartsOfSong(*song)) {
                    // The test is <=, so the chart itself and others of equal difficulty are
                    // skipped: from cloudburst (2), only clear (3) and special (4) are asked.
                    if (indexOf(Catalogue()->DifficultyOfChart(other).value_or("")) <= own)
                        continue;
                    const auto group = Catalogue()->GroupOfChart(other);
                    // Passing true stops each harder group from searching again, and nothing is
                    // lost, since this loop visits the harder charts itself. A harder group
                    // without alternatives is met, and so meets this one.
                    if (group && group->IsMeetRequirement(true))
                        return true;
                }
        }
    }
    const GameLockConfig::UnlockCondition* failed = nullptr;
    for (const auto& alternative : Configs) {
        // The reset keeps a failure in one alternative from counting against the next. An
        // alternative without conditions leaves it null and is met.
        failed = nullptr;
        for (const auto& condition : alternative.Conditions)
            if (!condition.IsMeetRequirement()) {
                failed = &condition;
                break;
            }
        if (!failed)
            return true;
    }
    // The pointer leads into this group's Configs, so it is valid only while they stay unchanged.
    // If two alternatives fail, it names the first unmet condition of the second.
    if (noMeetCondition)
        *noMeetCondition = failed;
    return false;
}

// The position in the array is the stored number, so reordering the names would change what saved
// grades mean. Names are matched with their case.
std::optional<std::int32_t> GradeValue(std::string_view name) {
    static constexpr std::array<std::string_view, 8> names = {"R", "M", "SS", "S", "A", "B", "C", "F"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<std::int32_t>(i);
    // As a required grade this admits every record from R to F, since 7 <= 1000000000.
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
    // Reaching the score exactly is enough; without a record even a score of 0 is not met.
    return record && record->BestScore >= score;
}

bool HasAchievedGrade(std::string_view chartId, std::int32_t requireLevel) {
    const auto record = Save()->GetRecord(chartId);
    // A smaller number is a better grade: a best of SS (2) meets S (3), a best of A (4) does not.
    return record && record->BestLevel <= requireLevel;
}

bool HasAchievedS(std::string_view chartId) {
    return HasAchievedGrade(chartId, GradeS);
}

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
    // The three lists are nested: a record holding AllPerfect alone passes all three queries,
    // FullCombo the first two, Complete only this one. NewRecord and FirstTry alone do not count.
    return HasAchievedStatus(chartId, {Complete, FullCombo, AllPerfect, RhythmOfRain});
}
bool HasAchievedFC(std::string_view chartId) {
    return HasAchievedStatus(chartId, {FullCombo, AllPerfect, RhythmOfRain});
}
bool HasAchievedAP(std::string_view chartId) {
    return HasAchievedStatus(chartId, {AllPerfect, RhythmOfRain});
}

} // namespace GameLock
