// Reading unlock groups from comma-separated rows.
#include "src/GameLock/GameLockConfigCsvVisitor.h"

#include "src/Format/Csv/Csv.h"

#include <array>
#include <cctype>

namespace GameLock {

namespace {

// Reads an unlock group from text, one condition per row: a type word, then its parameters as
// Name::text. BuildFromCsv appends each condition to the last alternative, and an OR row opens the
// next one. An unknown word or a malformed parameter throws GameLockCsvException, so the caller
// gets no partial group.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// Only these words are accepted, in exactly this case; parameter names, by contrast, are matched
// in any case.
const std::map<std::string, UnlockConditionType, std::less<>>& GameLockConfigCsvVisitor::TypeMap() {
    static const std::map<std::string, UnlockConditionType, std::less<>> map = {
        {"READ_STORY", UnlockConditionType::ReadEpisode},
        {"ANY_LEVEL_GRADE_C", UnlockConditionType::AnyLevelGradeC},
        {"PLAY_ONCE", UnlockConditionType::PlayOnce},
        {"FIND_ANSWER_IN_STORY", UnlockConditionType::FindAnswerInStory},
    };
    return map;
}

GameLockData::ParameterData GameLockConfigCsvVisitor::ParseParameter(std::string_view str) {
    static constexpr std::array<std::string_view, 10> names = {
        "Chart", "Song", "Difficulty", "Mark", "Score", "Accuracy", "Grade", "Episode", "Rating", "RedeemID"};
    // The first "::" splits, so "Mark::a::b" gives Mark with "a::b". The name is trimmed, but the
    // text keeps its spaces.
    const auto split = str.find("::");
    if (split == std::string_view::npos)
        throw GameLockCsvException("format error: " + std::string(str));
    const auto name = Trim(str.substr(0, split));
    // The index becomes the enum value, so names must follow the order of GameLockParameterType.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoreCase(name, names[i]))
            return {static_cast<GameLockParameterType>(i), std::string(str.substr(split + 2))};
    throw GameLockCsvException("not acceptable parameter type " + std::string(name));
}

GameLockConfigGroup GameLockConfigCsvVisitor::BuildFromCsv(std::string csv) {
    GameLockConfigGroup group;
    // An alternative is open from the start, so back() is valid for the first row.
    group.Configs.emplace_back();
    auto reader = Format::CsvReader::FromString(std::move(csv));
    while (const auto row = reader.NextLine()) {
        if (row->empty())
            continue;
        const auto& word = row->front();
        if (word == OR) {
            if (group.Configs.back().Conditions.empty())
                throw GameLockCsvException("unlock text has an \"OR\" row with no condition before it");
            group.Configs.emplace_back();
            continue;
        }
        const auto type = TypeMap().find(word);
        if (type == TypeMap().end())
            throw GameLockCsvException("not acceptable primitive " + word);
        GameLockConfig::UnlockCondition condition{type->second, {}};
        for (std::size_t i = 1; i < row->size(); ++i)
            condition.data.Parameters.push_back(ParseParameter((*row)[i]));
        group.Configs.back().Conditions.push_back(std::move(condition));
    }
    // Catches empty text and a trailing OR. With the check in the loop, every alternative returned
    // has a condition; one without any would count as met and unlock the content.
    if (group.Configs.back().Conditions.empty())
        throw GameLockCsvException(group.Configs.size() > 1
                                       ? "unlock text ends with an \"OR\" row with no condition after it"
                                       : "unlock text has no condition");
    return group;
}

} // namespace GameLock
