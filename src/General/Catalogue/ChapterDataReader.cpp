// Reading the chapter-data JSON into chapters and songs, strictly.
#include "src/General/Catalogue/ChapterDataReader.h"

#include "src/GameLock/GameLockJson.h"
#include "src/Util/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <unordered_map>

namespace General::Catalogue {

namespace {

using nlohmann::json;

// Turns a chapter-data JSON text into a list of chapters that point to shared songs. The text is
// parsed into a tree, and each object met on the way down is wrapped in a Fields, which refuses
// unfamiliar members before a value is read. The Read functions then copy the members into fresh
// records, whose defaults stand for whatever is absent. Songs are read into a map before the
// chapters, because a chapter names its songs by id alone. Each reader passes its place down as a
// text such as Songs[1].Levels[0], so that a refusal can say where it happened.
[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    throw ChapterDataFormatException(where + ": " + why);
}

// Field readers over one JSON object, each refusing a wrong type; absent fields keep their default.
class Fields {
public:
    // Checks the whole object up front, so a misspelt member is refused instead of quietly leaving
    // its default.
    Fields(const json& v, std::string where, std::initializer_list<const char*> allowed)
        : v_(v), where_(std::move(where)) {
        // Must come before the loop: an empty array has no items to refuse and would otherwise
        // pass as an object with every member absent.
        if (!v.is_object())
            Fail(where_, "expected an object");
        for (const auto& [key, _] : v.items()) {
            bool known = false;
            for (const char* a : allowed)
                known = known || key == a;
            if (!known)
                Fail(where_, "unknown member \"" + key + "\"");
        }
    }
    std::string At(const char* name) const { return where_ + "." + name; }
    // Null means the member is absent. A member written as JSON null gives a pointer to a null
    // value instead, which the typed readers below refuse. The pointer leads into the parsed
    // document and lives only as long as it does.
    const json* Get(const char* name) const {
        const auto it = v_.find(name);
        return it == v_.end() ? nullptr : &*it;
    }
    void Text(const char* name, std::string& out) const {
        if (const json* f = Get(name)) {
            if (!f->is_string())
                Fail(At(name), "expected a text");
            out = f->get<std::string>();
        }
    }
    void Bool(const char* name, bool& out) const {
        if (const json* f = Get(name)) {
            if (!f->is_boolean())
                Fail(At(name), "expected true or false");
            out = f->get<bool>();
        }
    }
    // Reads a whole number in 0..max, both ends included, and casts it to E only after the range
    // check. With max 2, the value 2 passes and 3 is refused; 2.0 is refused too, since the parser
    // keeps it as a floating-point number.
    template <typename E>
    void Enum(const char* name, E& out, std::int64_t max) const {
        if (const json* f = Get(name)) {
            if (!f->is_number_integer())
                Fail(At(name), "expected an integer");
            const auto n = f->get<std::int64_t>();
            // An unsigned value too large for 64 signed bits turns negative in the conversion
            // above, so the lower bound catches it as well.
            if (n < 0 || n > max)
                Fail(At(name), "value " + std::to_string(n) + " is outside 0.." + std::to_string(max));
            out = static_cast<E>(n);
        }
    }
    // Absent gives null and is no error, so callers loop only over a list that is there; an empty
    // list is accepted.
    const json* Array(const char* name) const {
        const json* f = Get(name);
        if (f && !f->is_array())
            Fail(At(name), "expected an array");
        return f;
    }

private:
    // A reference, not a copy: the JSON value must outlive this object. Here the document is a
    // local of ReadChapterData, and no Fields leaves the function that made it.
    const json& v_;
    std::string where_;
};

BeatmapMetaData ReadMeta(const json& v, const std::string& where) {
    // The list of names and the reads below belong together: a name missing here makes the member
    // an error, and a name listed but not read is accepted without effect.
    const Fields f(v, where,
                   {"Title", "TitleCulture", "LatinTitle", "Composer", "Illustrator", "AudioUri", "IllustrationUri",
                    "SquareArtworkUri", "ImmersivePlayBackground", "BPMInfo"});
    BeatmapMetaData m;
    f.Text("Title", m.Title);
    if (const json* cultures = f.Array("TitleCulture"))
        for (std::size_t i = 0; i < cultures->size(); ++i) {
            const json& c = (*cultures)[i];
            // The type test has to stand first, because get on a text would raise the JSON
            // library's own exception instead of the format exception. Accepted are -1..100.
            if (!c.is_number_integer() || c.get<std::int64_t>() < -1 || c.get<std::int64_t>() > 100)
                Fail(f.At("TitleCulture") + "[" + std::to_string(i) + "]", "expected a language number");
            m.TitleCulture.push_back(c.get<std::int32_t>());
        }
    f.Text("LatinTitle", m.LatinTitle);
    f.Text("Composer", m.Composer);
    f.Text("Illustrator", m.Illustrator);
    f.Text("AudioUri", m.AudioUri);
    f.Text("IllustrationUri", m.IllustrationUri);
    f.Text("SquareArtworkUri", m.SquareArtworkUri);
    f.Bool("ImmersivePlayBackground", m.ImmersivePlayBackground);
    f.Text("BPMInfo", m.BPMInfo);
    return m;
}

// Absent and null both give a null pointer, meaning no unlock group.
std::shared_ptr<GameLock::GameLockConfigGroup> ReadGroup(const Fields& f, const char* name) {
    const json* g = f.Get(name);
    if (!g || g->is_null())
        return nullptr;
    try {
        return GameLock::ReadGameLockConfigGroup(*g, f.At(name));
    } catch (const GameLock::GameLockFormatException& e) {
        // Rethrown with its message unchanged, so that a caller has a single exception type to
        // catch for malformed chapter data.
        throw ChapterDataFormatException(e.what());
    }
}

BeatmapObject::DifficultyObject ReadChart(const json& v, const std::string& where) {
    const Fields f(v, where,
                   {"Difficulty", "DifficultyValue", "Beatmapper", "BeatmapID", "UITheme", "BeatmapUri", "UnlockConfig",
                    "MetaData", "HideBeforeUnlock", "ReleaseStage", "IsPlayCountNeedRedeem", "PlayCountRedeemID",
                    "IsMania"});
    BeatmapObject::DifficultyObject c;
    f.Text("Difficulty", c.Difficulty);
    f.Text("DifficultyValue", c.DifficultyValue);
    f.Text("Beatmapper", c.Beatmapper);
    f.Text("BeatmapID", c.BeatmapID);
    f.Enum("UITheme", c.UITheme, 6);
    f.Text("BeatmapUri", c.BeatmapUri);
    c.UnlockConfig = ReadGroup(f, "UnlockConfig");
    // Unlike UnlockConfig, a MetaData of null is refused: it reaches ReadMeta, which wants an
    // object.
    if (const json* meta = f.Get("MetaData"))
        c.MetaData = ReadMeta(*meta, f.At("MetaData"));
    f.Bool("HideBeforeUnlock", c.HideBeforeUnlock);
    f.Enum("ReleaseStage", c.ReleaseStage, 1);
    f.Bool("IsPlayCountNeedRedeem", c.IsPlayCountNeedRedeem);
    // Admits the full unsigned 32-bit range: 4294967295 passes, 4294967296 does not.
    f.Enum("PlayCountRedeemID", c.PlayCountRedeemID, 0xffffffffLL);
    f.Bool("IsMania", c.IsMania);
    return c;
}

// Builds one song with its charts, and calls itself for embedded songs. The ids are taken as they
// come; whether a song id repeats is checked by ReadChapterData, for top-level songs only.
std::shared_ptr<BeatmapObject> ReadSong(const json& v, const std::string& where) {
    const Fields f(v, where,
                   {"SongID", "SharingMetaData", "Levels", "UnlockConfig", "HideInfoBeforeUnlock", "RevealType",
                    "HideBeforeReveal", "InvisibleBeforeUnlock", "DecodeFullSongWhenever", "ImmerseTag",
                    "OverrideSongOffset", "OverrideOffset", "HideComposer", "SideNote", "Embedded",
                    "AnomalyTimingUri"});
    auto s = std::make_shared<BeatmapObject>();
    f.Text("SongID", s->SongID);
    if (const json* meta = f.Get("SharingMetaData"))
        s->SharingMetaData = ReadMeta(*meta, f.At("SharingMetaData"));
    if (const json* levels = f.Array("Levels"))
        for (std::size_t i = 0; i < levels->size(); ++i)
            s->Levels.push_back(ReadChart((*levels)[i], f.At("Levels") + "[" + std::to_string(i) + "]"));
    s->UnlockConfig = ReadGroup(f, "UnlockConfig");
    f.Bool("HideInfoBeforeUnlock", s->HideInfoBeforeUnlock);
    f.Enum("RevealType", s->RevealType, 2);
    f.Bool("HideBeforeReveal", s->HideBeforeReveal);
    f.Bool("InvisibleBeforeUnlock", s->InvisibleBeforeUnlock);
    f.Bool("DecodeFullSongWhenever", s->DecodeFullSongWhenever);
    f.Text("ImmerseTag", s->ImmerseTag);
    f.Bool("OverrideSongOffset", s->OverrideSongOffset);
    // Whole and fractional numbers are both accepted and narrowed to float. The value is read
    // whether or not OverrideSongOffset is set.
    if (const json* offset = f.Get("OverrideOffset")) {
        if (!offset->is_number())
            Fail(f.At("OverrideOffset"), "expected a number");
        s->OverrideOffset = offset->get<float>();
    }
    f.Bool("HideComposer", s->HideComposer);
    f.Text("SideNote", s->SideNote);
    // Embedded songs belong to the song around them and do not enter the id map, so a chapter
    // cannot list one by its id.
    if (const json* embedded = f.Array("Embedded"))
        for (std::size_t i = 0; i < embedded->size(); ++i)
            s->Embedded.push_back(ReadSong((*embedded)[i], f.At("Embedded") + "[" + std::to_string(i) + "]"));
    f.Text("AnomalyTimingUri", s->AnomalyTimingUri);
    return s;
}

} // namespace

// All or nothing: songs and chapters are gathered in locals, so an exception on the way discards
// them and the caller receives no partial list.
std::vector<std::shared_ptr<ChapterData>> ReadChapterData(std::string_view text) {
    json doc;
    try {
        // Songs embed songs: the reader recurses once per level, so the nesting is bounded.
        doc = Util::ParseJsonWithDepthLimit(text);
    } catch (const json::exception& e) {
        // A syntax error, or a number too large for any type (out_of_range while parsing).
        throw ChapterDataFormatException(std::string("JSON: ") + e.what());
    } catch (const Util::JsonDepthException& e) {
        throw ChapterDataFormatException(std::string("JSON: ") + e.what());
    }
    const Fields f(doc, "chapter data", {"FormatVersion", "Chapters", "Songs"});
    // A missing version is accepted as well as 1. The integer test guards the get after it, and
    // also refuses 1.0.
    if (const json* version = f.Get("FormatVersion"))
        if (!version->is_number_integer() || version->get<std::int64_t>() != 1)
            Fail("FormatVersion", "only version 1 is known");

    // Filled completely before the chapters are read, so the order of the two members in the text
    // does not matter. The map dies with this call: a song that no chapter lists is released, the
    // others live on through the chapters.
    std::unordered_map<std::string, std::shared_ptr<BeatmapObject>> songs;
    if (const json* list = f.Array("Songs"))
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = "Songs[" + std::to_string(i) + "]";
            auto song = ReadSong((*list)[i], where);
            // emplace leaves the first song in place and reports false for a repeated id. It is
            // given a copy of the pointer, so song is still valid for the message.
            if (!songs.emplace(song->SongID, song).second)
                Fail(where + ".SongID", "song \"" + song->SongID + "\" is defined twice");
        }

    std::vector<std::shared_ptr<ChapterData>> chapters;
    if (const json* list = f.Array("Chapters"))
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = "Chapters[" + std::to_string(i) + "]";
            const Fields c((*list)[i], where, {"ChapterID", "Title", "SubTitle", "Songs", "Action"});
            auto chapter = std::make_shared<ChapterData>();
            c.Text("ChapterID", chapter->ChapterID);
            c.Text("Title", chapter->Title);
            c.Text("SubTitle", chapter->SubTitle);
            c.Enum("Action", chapter->CardAction, 1);
            if (const json* ids = c.Array("Songs"))
                for (std::size_t k = 0; k < ids->size(); ++k) {
                    const std::string at = c.At("Songs") + "[" + std::to_string(k) + "]";
                    if (!(*ids)[k].is_string())
                        Fail(at, "expected a song id");
                    const auto it = songs.find((*ids)[k].get<std::string>());
                    if (it == songs.end())
                        Fail(at, "song \"" + (*ids)[k].get<std::string>() + "\" is not defined under \"Songs\"");
                    // Copies the pointer, not the song: a change made through one chapter shows in
                    // every chapter listing that id. An id listed twice in one chapter gives two
                    // entries for the same object.
                    chapter->Songs.push_back(it->second);
                }
            chapters.push_back(std::move(chapter));
        }
    return chapters;
}

} // namespace General::Catalogue
