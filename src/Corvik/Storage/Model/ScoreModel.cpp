// One play record of the score database and its conversions.
#include "src/Corvik/Storage/Model/ScoreModel.h"

#include "src/Common/Util/FormatException.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Corvik::Storage::Model {

namespace {

using namespace std::chrono;
using Common::Util::DateTimeOffset;

// Converts a score record between its C++ form, JSON and the native record. The conversions expand
// the shared field list CORVIK_SCORE_FIELDS, so a field added there reaches them without separate
// code. Times take a detour through TimeToJson and TimeFromJson in JSON, while native times are
// handled by the native record's accessors. Lists are converted by reading one borrowed element
// after another.
std::string TimeToJson(const DateTimeOffset& time) {
    // Floor instead of truncation keeps the time of day and the fraction non-negative for times
    // before 1970 as well.
    const auto whole = floor<seconds>(time.Clock);
    const auto date = floor<days>(whole);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> tod{whole - date};
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                                   static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                                   tod.hours().count(), tod.minutes().count(), tod.seconds().count());
    if (const auto micro = duration_cast<microseconds>(time.Clock - whole).count(); micro != 0) {
        std::string fraction = fmt::format("{:06}", micro);
        // Trailing zeros are cut: 500000 microseconds become ".5", and 50000 are padded to
        // "050000" and become ".05". The enclosing test for zero keeps a lone dot from appearing.
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += "." + fraction;
    }
    const auto offset = time.Offset.count();
    // The sign is split off first, since division and remainder of a negative count would both be
    // negative: -90 minutes is written as "-01:30".
    const auto magnitude = offset < 0 ? -offset : offset;
    return text + fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

DateTimeOffset TimeFromJson(const std::string& text) {
    // Declared as returning a DateTimeOffset, though it always throws, so that "return fail()"
    // fits the function's result type.
    auto fail = [&]() -> DateTimeOffset {
        throw Common::Util::FormatException("Invalid date-time: " + text);
    };
    auto number = [&](std::size_t pos, std::size_t count) {
        int value = 0;
        if (pos + count > text.size()) {
            fail();
        }
        for (std::size_t i = pos; i < pos + count; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                fail();
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // 19 characters reach to the end of the seconds and at least one more must start the fraction
    // or zone. The size test stands first so the index reads after it stay inside the text.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return fail();
    }
    std::size_t pos = 19;
    int micro = 0;
    if (text[pos] == '.') {
        std::size_t digits = 0;
        for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
            // Digits past the sixth are counted but dropped: ".1234567" gives 123456.
            if (digits < 6) {
                micro = micro * 10 + (text[pos] - '0');
            }
        }
        // One to seven fraction digits are accepted; a dot without digits is an error.
        if (digits == 0 || digits > 7) {
            return fail();
        }
        // Scales short fractions to microseconds: ".5" is read as 5 and multiplied five times to
        // 500000.
        for (; digits < 6; ++digits) {
            micro *= 10;
        }
    }
    minutes offset{0};
    if (pos < text.size() && text[pos] == 'Z' && pos + 1 == text.size()) {
        // The exact length test guards the index reads after it and rejects trailing characters.
        // "+08:00" becomes 8 * 60 + 0 = 480 minutes.
        offset = minutes(0);
    } else if (pos + 6 == text.size() && (text[pos] == '+' || text[pos] == '-') && text[pos + 3] == ':') {
        offset = minutes(number(pos + 1, 2) * 60 + number(pos + 4, 2));
        if (text[pos] == '-') {
            offset = -offset;
        }
    } else {
        return fail();
    }
    try {
        return DateTimeOffset::Make(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                                    number(17, 2), micro, offset);
    } catch (const std::out_of_range&) {
        return fail();
    }
}

} // namespace

void to_json(nlohmann::json& json, const ScoreModel& score) {
    json = nlohmann::json::object();
#define CORVIK_JSON_VALUE(Name, column) json[#column] = score.Name;
#define CORVIK_JSON_TIME(Name, column) json[#column] = TimeToJson(score.Name);
    CORVIK_SCORE_FIELDS(CORVIK_JSON_VALUE, CORVIK_JSON_VALUE, CORVIK_JSON_VALUE, CORVIK_JSON_VALUE,
                        CORVIK_JSON_TIME)
#undef CORVIK_JSON_VALUE
#undef CORVIK_JSON_TIME
}

void to_json(nlohmann::ordered_json& json, const ScoreModel& score) {
    // ordered_json keeps insertion order, so the members follow the field list; the plain json
    // overload sorts them by name.
    json = nlohmann::ordered_json::object();
#define CORVIK_JSON_VALUE(Name, column) json[#column] = score.Name;
#define CORVIK_JSON_TIME(Name, column) json[#column] = TimeToJson(score.Name);
    CORVIK_SCORE_FIELDS(CORVIK_JSON_VALUE, CORVIK_JSON_VALUE, CORVIK_JSON_VALUE, CORVIK_JSON_VALUE,
                        CORVIK_JSON_TIME)
#undef CORVIK_JSON_VALUE
#undef CORVIK_JSON_TIME
}

// A member that is present but of the wrong type, null included, throws from the JSON library.
// Fields handled before the throw keep their new values.
void from_json(const nlohmann::json& json, ScoreModel& score) {
#define CORVIK_JSON_VALUE(Name, column)                                                                      \
    if (const auto found = json.find(#column); found != json.end()) {                                        \
        found->get_to(score.Name);                                                                           \
    }
#define CORVIK_JSON_TIME(Name, column)                                                                       \
    if (const auto found = json.find(#column); found != json.end()) {                                        \
        score.Name = TimeFromJson(found->get<std::string>());                                                \
    }
    CORVIK_SCORE_FIELDS(CORVIK_JSON_VALUE, CORVIK_JSON_VALUE, CORVIK_JSON_VALUE, CORVIK_JSON_VALUE,
                        CORVIK_JSON_TIME)
#undef CORVIK_JSON_VALUE
#undef CORVIK_JSON_TIME
}

ScoreModel::ScoreModel(const Native::NativeScoreModel& native) {
    Read(native);
}

std::unique_ptr<Native::NativeScoreModel> ScoreModel::ToNativeScoreModel() const {
    auto native = Native::NativeScoreModel::MakeNativeScoreModel();
// One macro serves the five kinds, because each setter already takes the type of the member with
// the same name.
#define CORVIK_SET_FIELD(Name, column) native->Set##Name(Name);
    CORVIK_SCORE_FIELDS(CORVIK_SET_FIELD, CORVIK_SET_FIELD, CORVIK_SET_FIELD, CORVIK_SET_FIELD,
                        CORVIK_SET_FIELD)
#undef CORVIK_SET_FIELD
    return native;
}

// Fields are assigned one by one, so an exception from a getter leaves the earlier ones updated
// and the rest as they were.
void ScoreModel::Read(const Native::NativeScoreModel& native) {
#define CORVIK_READ_FIELD(Name, column) Name = native.Name();
    CORVIK_SCORE_FIELDS(CORVIK_READ_FIELD, CORVIK_READ_FIELD, CORVIK_READ_FIELD, CORVIK_READ_FIELD,
                        CORVIK_READ_FIELD)
#undef CORVIK_READ_FIELD
}

std::vector<ScoreModel> ModelExtension::ToManagedList(const Native::NativeScoreList& list) {
    const std::uint64_t count = list.Count();
    std::vector<ScoreModel> result;
    result.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t index = 0; index < count; ++index) {
        auto element = list.RefElementAt(index);
        // The constructor copies the fields out of the native record, so the result no longer
        // depends on the list. Disposing the element comes after that and concerns a borrowed
        // wrapper, not an owned record.
        result.emplace_back(*element);
        element->Dispose();
    }
    return result;
}

} // namespace Corvik::Storage::Model
