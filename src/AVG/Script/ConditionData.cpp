// Condition statements and their evaluation.
#include "src/AVG/Script/ConditionData.h"

#include "src/AVG/Script/StoryServices.h"
#include "src/AVG/Script/StoryText.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace AVG {

// Turns condition statements into checked ConditionData and later evaluates them against the
// installed StoryServices. Parse fills the fields and then has AVGCondition check both sides, so
// the chart lookup must be installed before a "highest_score" statement is parsed.
// GetConditionValue picks the evaluator by ConditionType, and OfferedChoices runs it over the
// answers of a question. Whether the operator suits the type is settled only at evaluation, where
// a mismatch throws.
std::string_view ConditionOperatorName(ConditionOperator op) {
    switch (op) {
    case ConditionOperator::Equal: return "Equal";
    case ConditionOperator::NotEqual: return "NotEqual";
    case ConditionOperator::LessThan: return "LessThan";
    case ConditionOperator::LessThanOrEqual: return "LessThanOrEqual";
    case ConditionOperator::GreaterThan: return "GreaterThan";
    case ConditionOperator::GreaterThanOrEqual: return "GreaterThanOrEqual";
    }
    return "Unknown";
}

// Nothing is trimmed, so " >=" with a space is an unknown operator. "highest_score,abc|>=|900000"
// splits into three pieces, and the first of them into type "highest_score" and left value "abc".
// A comma is allowed in the right value but not in the left one, where it would give the head a
// third piece.
ConditionData ConditionData::Parse(std::string_view statement) {
    const auto pieces = StoryText::Split(statement, '|');
    const auto head = pieces.size() == 3 ? StoryText::Split(pieces[0], ',') : std::vector<std::string>{};
    if (pieces.size() != 3 || head.size() != 2)
        throw AVGParseException(fmt::format("条件语句格式不正确，应为 type,left|operator|right：\n{}", statement));
    ConditionData data;
    data.ConditionType = head[0];
    data.LeftValue = head[1];
    const std::string& op = pieces[1];
    if (op == "=" || op == "==")
        data.Operator = ConditionOperator::Equal;
    else if (op == "!=" || op == "~=")
        data.Operator = ConditionOperator::NotEqual;
    else if (op == "<")
        data.Operator = ConditionOperator::LessThan;
    else if (op == "<=")
        data.Operator = ConditionOperator::LessThanOrEqual;
    else if (op == ">")
        data.Operator = ConditionOperator::GreaterThan;
    else if (op == ">=")
        data.Operator = ConditionOperator::GreaterThanOrEqual;
    else
        throw AVGParseException(fmt::format("未知的条件比较符号：'{}'", op));
    data.RightValue = pieces[2];
    // The left check runs first, so an unknown type is reported with the left value's message.
    if (!AVGCondition::IsLeftValueValid(data))
        throw AVGParseException(fmt::format("条件左值不正确，或者条件类型不正确：{}", statement));
    if (!AVGCondition::IsRightValueValid(data))
        throw AVGParseException(fmt::format("条件右值不正确，或者条件类型不正确：{}", statement));
    return data;
}

namespace {

[[noreturn]] void Unsupported(const ConditionData& data) {
    throw AVGConditionException(
        fmt::format("条件类型 {} 不支持比较符号 {}", data.ConditionType, ConditionOperatorName(data.Operator)));
}

// An absent flag and an empty one count as the same unset state: Equal is then false and NotEqual
// true. Ordering operators pass Parse for a mark and throw here.
bool MarkValue(const ConditionData& data) {
    const auto& services = StoryServices::Current();
    // Calling an empty std::function throws std::bad_function_call, so a service that is not
    // installed is read as an unset flag.
    const std::optional<std::string> flag =
        services.GetStoryFlag ? services.GetStoryFlag(data.LeftValue) : std::nullopt;
    const bool unset = !flag || flag->empty();
    switch (data.Operator) {
    case ConditionOperator::Equal: return !unset && *flag == data.RightValue;
    case ConditionOperator::NotEqual: return unset || *flag != data.RightValue;
    default: Unsupported(data);
    }
}

// A chart without a best score fails every operator, NotEqual included, which differs from how an
// unset mark behaves. A right value that is not an integer gives false too.
bool HighestScoreValue(const ConditionData& data) {
    std::int64_t right = 0;
    if (!StoryText::TryParseInt64(data.RightValue, right))
        return false;
    const auto& services = StoryServices::Current();
    const std::optional<std::int64_t> best = services.GetBestScore ? services.GetBestScore(data.LeftValue) : std::nullopt;
    if (!best)
        return false;
    switch (data.Operator) {
    case ConditionOperator::Equal: return *best == right;
    case ConditionOperator::NotEqual: return *best != right;
    case ConditionOperator::LessThan: return *best < right;
    case ConditionOperator::LessThanOrEqual: return *best <= right;
    case ConditionOperator::GreaterThan: return *best > right;
    case ConditionOperator::GreaterThanOrEqual: return *best >= right;
    }
    // Reached only when Operator holds a value outside the enumerators, since each case above
    // returns.
    Unsupported(data);
}

} // namespace

bool AVGCondition::GetConditionValue(const ConditionData& data) {
    if (data.ConditionType == "mark")
        return MarkValue(data);
    if (data.ConditionType == "highest_score")
        return HighestScoreValue(data);
    return false;
}

bool AVGCondition::IsLeftValueValid(const ConditionData& data) {
    if (data.ConditionType == "mark")
        return !data.LeftValue.empty();
    if (data.ConditionType == "highest_score") {
        const auto& services = StoryServices::Current();
        return services.IsChartExist && services.IsChartExist(data.LeftValue);
    }
    return false;
}

// Uses the same integer reader as HighestScoreValue, so a right value accepted here also reads at
// evaluation.
bool AVGCondition::IsRightValueValid(const ConditionData& data) {
    if (data.ConditionType == "mark")
        return !data.RightValue.empty();
    if (data.ConditionType == "highest_score") {
        std::int64_t value = 0;
        return StoryText::TryParseInt64(data.RightValue, value);
    }
    return false;
}

// Returns copies in their original order and leaves the input untouched. An exception from a
// condition passes through to the caller, and an empty input gives an empty result.
std::vector<AVGChoiceItemData> AVGCondition::OfferedChoices(const std::vector<AVGChoiceItemData>& items) {
    std::vector<AVGChoiceItemData> offered;
    for (const auto& item : items)
        if (!item.Condition || GetConditionValue(*item.Condition))
            offered.push_back(item);
    if (offered.empty() && !items.empty()) {
        Engine::Log::Warning(fmt::format("[AVG] every answer of a question is filtered out; offering '{}'",
                                         items.front().ChoiceID));
        offered.push_back(items.front());
    }
    return offered;
}

} // namespace AVG
