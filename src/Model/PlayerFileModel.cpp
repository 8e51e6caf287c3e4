// Model::PlayerFileModel: the save document's JSON reading and writing.
#include "src/Model/PlayerFileModel.h"

#include "src/Util/Guid.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Model {

namespace {

using Json = nlohmann::ordered_json;

// Turns the save document into JSON text and back through an ordered JSON tree. Serialize builds
// an array for each list and then adds every member to one object. Deserialize starts from a fresh
// model and lets the Read helpers overwrite what the text holds, so the defaults come from the
// model itself. Member names are spelled out on both sides and have to match. Errors of the JSON
// library inside Deserialize leave it as PlayerFileFormatException, and Clone runs both directions
// in turn.
Json Nullable(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }

// A JSON number as the integer type T: clamped into T's range (a float is cut toward zero first),
// where a plain conversion would wrap 1e300 to the type's minimum.
template <typename T> T ClampedInteger(const Json& value) {
    using Limits = std::numeric_limits<T>;
    // The library's is_number_integer is true for unsigned numbers too, so this test comes first;
    // otherwise a value above 2^63-1 would be read as a negative one. With a 32-bit signed T,
    // 3000000000 gives 2147483647.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        return v > static_cast<std::uint64_t>(Limits::max()) ? Limits::max() : static_cast<T>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            // For an int32 T, -3000000000 stops here and gives -2147483648; an unsigned T turns
            // any negative number into 0 in the other branch.
            if (v < static_cast<std::int64_t>(Limits::min())) return Limits::min();
        } else if (v < 0) {
            return 0;
        }
        // Negative values that passed the lower bound count as 0 in this comparison. Cast
        // directly, -5 would become a huge unsigned number and wrongly return the maximum.
        if (static_cast<std::uint64_t>(std::max<std::int64_t>(v, 0)) > static_cast<std::uint64_t>(Limits::max()))
            return Limits::max();
        return static_cast<T>(v);
    }
    // Floats arrive here: -3.7 is cut to -3. The negated comparisons also send NaN to the minimum,
    // so the final cast sees only values strictly between the bounds; casting a double outside T's
    // range is undefined behaviour.
    const double v = std::trunc(value.get<double>());
    // The bounds as doubles: max() may round up to 2^63, which is itself out of range.
    if (!(v > static_cast<double>(Limits::min()))) return Limits::min();
    if (!(v < static_cast<double>(Limits::max()))) return Limits::max();
    return static_cast<T>(v);
}

// Reads member name of o into out when present; a null keeps the default for values that can't be
// null and gives none for nullable texts. Integers out of their type's range are clamped.
template <typename T> void Read(const Json& o, const char* name, T& out) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return;
    // bool counts as an integral type in C++, so it is left out by name; a number where true or
    // false belongs then reaches get, which throws.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (it->is_number()) {
            out = ClampedInteger<T>(*it);
            return;
        }
    }
    out = it->template get<T>();
}

// A list of integers, each clamped like Read's.
template <typename T> void Read(const Json& o, const char* name, std::vector<T>& out) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return;
    if (!it->is_array()) {
        // The library's conversion to a vector throws its own type error for anything but an
        // array, so a mismatch is reported in the usual words.
        out = it->template get<std::vector<T>>();
        return;
    }
    out.clear();
    for (const auto& e : *it) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (e.is_number()) {
                out.push_back(ClampedInteger<T>(e));
                continue;
            }
        }
        // A null element is not skipped the way a null member is: get throws for it, and the whole
        // document is refused.
        out.push_back(e.template get<T>());
    }
}

// Overload resolution prefers this plain function to the template. It is needed to tell null from
// absence: null clears out, while an absent member leaves it as it was.
void Read(const Json& o, const char* name, std::optional<std::string>& out) {
    auto it = o.find(name);
    if (it == o.end()) return;
    if (it->is_null()) {
        out.reset();
        return;
    }
    out = it->get<std::string>();
}

// Reads a list of objects, passing each element to readOne. An absent or null list leaves out
// alone, which in a fresh model means empty. Elements read before a bad one stay in out, but the
// exception makes Deserialize drop the whole model.
template <typename T, typename F> void ReadList(const Json& o, const char* name, std::vector<T>& out, F readOne) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return;
    if (!it->is_array()) throw Json::type_error::create(302, std::string("type must be array, but is ") + it->type_name() + " for \"" + name + "\"", &*it);
    out.clear();
    for (const auto& e : *it) {
        // The library's find returns end on a value that is not an object, so without this test an
        // element such as 5 would pass as a record made up of defaults.
        if (!e.is_object()) throw Json::type_error::create(302, std::string("type must be object, but is ") + e.type_name() + " in \"" + name + "\"", &e);
        out.push_back(readOne(e));
    }
}

Json WriteRecord(const SongRecord& r) {
    Json statuses = Json::array();
    for (auto s : r.AchievedStatus) statuses.push_back(static_cast<std::int32_t>(s));
    // The library makes an object from a braced list when each item is a pair that starts with a
    // string. The grade and the statuses go out as numbers.
    return Json{{"BeatmapID", Nullable(r.BeatmapID)},
                {"BestScore", r.BestScore},
                {"BestAccuracy", r.BestAccuracy},
                {"BestLevel", static_cast<std::int32_t>(r.BestLevel)},
                {"AchievedStatus", statuses}};
}

SongRecord ReadRecord(const Json& o) {
    SongRecord r;
    Read(o, "BeatmapID", r.BeatmapID);
    Read(o, "BestScore", r.BestScore);
    Read(o, "BestAccuracy", r.BestAccuracy);
    // Clamping keeps the number in 64 bits but lets negatives through, so a stored -50 becomes 0
    // here.
    if (r.BestScore < 0) r.BestScore = 0;
    // The grade's numbering depends on the save's version: the upgrade steps check it.
    std::int32_t level = static_cast<std::int32_t>(r.BestLevel);
    // Read through an int32 because an enum is not an integral type to the template and would miss
    // the clamping. Starting from the default grade keeps it when the member is absent.
    Read(o, "BestLevel", level);
    r.BestLevel = static_cast<SummaryLevel>(level);
    std::vector<std::int32_t> statuses;
    Read(o, "AchievedStatus", statuses);
    for (auto s : statuses) r.AchievedStatus.push_back(static_cast<SummaryStatus>(s));
    return r;
}

Json WriteRecords(const SongRecordList& list) {
    Json a = Json::array();
    // Each pointer is dereferenced unchecked, so a list must not hold null records.
    for (const auto& r : list) a.push_back(WriteRecord(*r));
    return a;
}

// Fills the existing list object, so others sharing it see the new records. Reading into a local
// vector first leaves out unchanged when a record throws. Unlike ReadList, an absent or null
// member empties out.
void ReadRecords(const Json& o, const char* name, SongRecordList& out) {
    std::vector<SongRecord> records;
    ReadList(o, name, records, ReadRecord);
    out.clear();
    for (auto& r : records) out.push_back(std::make_shared<SongRecord>(std::move(r)));
}

} // namespace

// Deserialize builds its model here too, so a document without a UserUUID receives a new one.
PlayerFileModel::PlayerFileModel() : UserUUID(Util::Guid::NewGuid()) {}

std::string PlayerFileModel::Serialize() const {
    // Starting from an explicit array makes an empty list come out as [] and not as null; the
    // lists below do the same.
    Json marks = Json::array();
    for (const auto& m : MarkRecords) marks.push_back(Json{{"MarkName", m.MarkName}, {"Mark", m.Mark}});
    Json progress = Json::array();
    for (const auto& p : ImmerseProgresses) progress.push_back(Json{{"Tag", p.Tag}, {"Value", p.Value}});
    Json agreements = Json::array();
    for (const auto& a : Agreements)
        agreements.push_back(Json{{"ID", Nullable(a.ID)},
                                  {"AcceptTime", Nullable(a.AcceptTime)},
                                  {"AgreementUpdateTime", Nullable(a.AgreementUpdateTime)},
                                  {"AgreementVersion", a.AgreementVersion}});
    Json chapters = Json::array();
    for (const auto& c : ChapterSelectPreferences)
        chapters.push_back(Json{{"ChapterID", Nullable(c.ChapterID)},
                                {"LastSelectSongID", Nullable(c.LastSelectSongID)},
                                {"LastSelectDifficulty", Nullable(c.LastSelectDifficulty)},
                                {"SongListSorting", c.SongListSorting},
                                {"ReverseSongListSorting", c.ReverseSongListSorting}});
    Json forms = Json::array();
    for (const auto& f : CharacterFormPreferences)
        forms.push_back(Json{{"CharacterID", Nullable(f.CharacterID)}, {"FormID", Nullable(f.FormID)}});
    Json flags = Json::array();
    for (const auto& f : StoryFlags) flags.push_back(Json{{"Flag", Nullable(f.Flag)}, {"Value", Nullable(f.Value)}});

    // The ordered object keeps members in the order they are added, so moving a line here changes
    // the written text.
    Json doc = Json::object();
    doc["UserUUID"] = UserUUID;
    doc["UpdateAt"] = Nullable(UpdateAt);
    doc["SaveVersionCode"] = SaveVersionCode;
    doc["Username"] = Username;
    doc["Nickname"] = Nickname;
    doc["UserID"] = UserID;
    doc["SongRecords"] = WriteRecords(*SongRecordsV2);
    doc["SongRecordsV3"] = WriteRecords(*SongRecordsV3);
    doc["MarkRecords"] = marks;
    doc["ImmerseProgresses"] = progress;
    doc["Agreements"] = agreements;
    doc["LastSelectChapterID"] = Nullable(LastSelectChapterID);
    doc["LastReadChapterID"] = Nullable(LastReadChapterID);
    doc["ChapterSelectPreferences"] = chapters;
    doc["CurrentCharacter"] = Nullable(CurrentCharacter);
    doc["CharacterFormPreferences"] = forms;
    doc["StoryFlags"] = flags;
    // dump without arguments adds no line breaks. A NaN or infinite double is written as null and
    // so reads back as its field's default. Text that is not valid UTF-8 makes dump throw the
    // library's type error, which is not converted here.
    return doc.dump();
}

std::shared_ptr<PlayerFileModel> PlayerFileModel::Deserialize(const std::string& text) {
    try {
        const Json doc = Json::parse(text);
        // This exception does not derive from Json::exception, so it passes the catch below with
        // its own message.
        if (doc.is_null()) throw PlayerFileFormatException("PlayerFileModel could not be deserialized");
        if (!doc.is_object())
            throw Json::type_error::create(302, std::string("type must be object, but is ") + doc.type_name(), &doc);
        auto m = std::make_shared<PlayerFileModel>();
        Read(doc, "UserUUID", m->UserUUID);
        Read(doc, "UpdateAt", m->UpdateAt);
        Read(doc, "SaveVersionCode", m->SaveVersionCode);
        Read(doc, "Username", m->Username);
        Read(doc, "Nickname", m->Nickname);
        Read(doc, "UserID", m->UserID);
        ReadRecords(doc, "SongRecords", *m->SongRecordsV2);
        ReadRecords(doc, "SongRecordsV3", *m->SongRecordsV3);
        // In this and the following lists each element starts from its struct's defaults, so a
        // missing field does not refuse the document.
        ReadList(doc, "MarkRecords", m->MarkRecords, [](const Json& o) {
            MarkRecord r;
            Read(o, "MarkName", r.MarkName);
            Read(o, "Mark", r.Mark);
            return r;
        });
        ReadList(doc, "ImmerseProgresses", m->ImmerseProgresses, [](const Json& o) {
            ImmerseProgress r;
            Read(o, "Tag", r.Tag);
            Read(o, "Value", r.Value);
            return r;
        });
        ReadList(doc, "Agreements", m->Agreements, [](const Json& o) {
            AgreementRecord r;
            Read(o, "ID", r.ID);
            Read(o, "AcceptTime", r.AcceptTime);
            Read(o, "AgreementUpdateTime", r.AgreementUpdateTime);
            Read(o, "AgreementVersion", r.AgreementVersion);
            return r;
        });
        Read(doc, "LastSelectChapterID", m->LastSelectChapterID);
        Read(doc, "LastReadChapterID", m->LastReadChapterID);
        ReadList(doc, "ChapterSelectPreferences", m->ChapterSelectPreferences, [](const Json& o) {
            ChapterSelectPreference r;
            Read(o, "ChapterID", r.ChapterID);
            Read(o, "LastSelectSongID", r.LastSelectSongID);
            Read(o, "LastSelectDifficulty", r.LastSelectDifficulty);
            Read(o, "SongListSorting", r.SongListSorting);
            Read(o, "ReverseSongListSorting", r.ReverseSongListSorting);
            return r;
        });
        Read(doc, "CurrentCharacter", m->CurrentCharacter);
        ReadList(doc, "CharacterFormPreferences", m->CharacterFormPreferences, [](const Json& o) {
            CharacterFormPreference r;
            Read(o, "CharacterID", r.CharacterID);
            Read(o, "FormID", r.FormID);
            return r;
        });
        ReadList(doc, "StoryFlags", m->StoryFlags, [](const Json& o) {
            StoryFlag r;
            Read(o, "Flag", r.Flag);
            Read(o, "Value", r.Value);
            return r;
        });
        return m;
    } catch (const Json::exception& e) {
        // Syntax errors, type mismatches and the type errors thrown by the helpers share this base
        // class, so callers have one exception type to handle for bad text.
        throw PlayerFileFormatException(e.what());
    }
}

std::shared_ptr<PlayerFileModel> PlayerFileModel::Clone() const {
    // What the text leaves out returns to its default: a record's Version becomes Undefined in the
    // copy. UserUUID is written, so the copy keeps the same one.
    auto copy = Deserialize(Serialize());
    return copy;
}

} // namespace Model
