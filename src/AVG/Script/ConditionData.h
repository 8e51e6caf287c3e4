// AVG::ConditionData, ConditionOperator, AVGChoiceItemData and AVGCondition: story condition
// statements "type,left|operator|right", the answers of a question, and their evaluation against
// the save file ("mark": a story flag; "highest_score": a chart's best score).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace AVG {

// A story authoring error: the whole parse stops with this message.
class AVGParseException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A condition whose type does not support its operator, met while it is evaluated.
class AVGConditionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ConditionOperator : std::int32_t {
    Equal = 0,
    NotEqual = 1,
    LessThan = 2,
    LessThanOrEqual = 3,
    GreaterThan = 4,
    GreaterThanOrEqual = 5,
};

std::string_view ConditionOperatorName(ConditionOperator op);

struct ConditionData {
    std::string ConditionType;
    std::string LeftValue;
    ConditionOperator Operator = ConditionOperator::Equal;
    std::string RightValue;

    // Parses and validates a statement (left and right values checked by AVGCondition); throws
    // AVGParseException with the language's messages.
    static ConditionData Parse(std::string_view statement);
};

struct AVGChoiceItemData {
    std::string Content;
    std::string ChoiceID;
    std::optional<ConditionData> Condition;
};

class AVGCondition {
public:
    // False for an unknown type; throws AVGConditionException for an operator the type lacks.
    static bool GetConditionValue(const ConditionData& data);
    static bool IsLeftValueValid(const ConditionData& data);
    static bool IsRightValueValid(const ConditionData& data);
    // The answers a question offers: those whose condition is absent or holds. When every answer is
    // filtered out the question could never be answered, so its first answer is offered (and the
    // fact logged) instead of an empty list.
    static std::vector<AVGChoiceItemData> OfferedChoices(const std::vector<AVGChoiceItemData>& items);
};

} // namespace AVG
