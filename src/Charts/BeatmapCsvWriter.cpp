// Writing a chart model as chart text.
#include "src/Charts/BeatmapCsvWriter.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>

namespace Charts {

namespace {

using Corvik::Beatmaps::BeatmapModel;
using Corvik::Beatmaps::BeatTime;

// Each field writer puts its comma in front, so a record starts with its bare tag and needs no
// trailing separator. JSON escaping turns line breaks and quotes inside the text into escapes,
// which keeps a record on one line. Non-ASCII characters stay as UTF-8, and invalid bytes become
// replacement characters where the default handler would throw.
void Text(std::string& out, const std::string& text) {
    out.push_back(',');
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Bool(std::string& out, bool value) { out += value ? ",T" : ",F"; }

template <typename Number> void Num(std::string& out, Number value) { fmt::format_to(std::back_inserter(out), ",{}", value); }

// A start or end: the beat-time cells joined by tabs, else the seconds.
void Time(std::string& out, const std::optional<BeatTime>& beat, float seconds) {
    out.push_back(',');
    // Beat cells win when present, and the seconds are then not written. Cells 1, 2, 4 come out as
    // one field, joined by tabs, so a record has the same number of commas in both forms.
    if (!beat) {
        fmt::format_to(std::back_inserter(out), "{}", seconds);
        return;
    }
    bool first = true;
    for (const std::int32_t cell : *beat) {
        if (!first) {
            out.push_back('\t');
        }
        fmt::format_to(std::back_inserter(out), "{}", cell);
        first = false;
    }
}

// The key goes between the quotes unescaped, so it must be plain text without quotes or
// backslashes; only the value passes through JSON escaping.
void TextProperty(std::string& out, const char* key, const std::string& value) {
    out += "prp,\"";
    out += key;
    out.push_back('"');
    Text(out, value);
    out.push_back('\n');
}

template <typename Number> void NumberProperty(std::string& out, const char* key, Number value) {
    // Integers skip this test at compile time. For a NaN or an infinity the whole record is left
    // out, not just its value.
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) {
            return; // the chart text has no form for it; the property keeps its default
        }
    }
    fmt::format_to(std::back_inserter(out), "prp,\"{}\",{}\n", key, value);
}

} // namespace

std::string BeatmapCsvWriter::ToCsv(const BeatmapModel& map) {
    std::string out;
    // Only a capacity guess to save regrowth: 100 notes and 10 animations reserve 64 + 4800 + 720
    // = 5584 bytes, and longer text still fits.
    out.reserve(64 + map.NoteList.size() * 48 + map.AnimationList.size() * 72);
    out += "ver,9\n";
    TextProperty(out, "Title", map.Title);
    TextProperty(out, "Composer", map.Composer);
    TextProperty(out, "Illustrator", map.Illustrator);
    TextProperty(out, "Beatmapper", map.Beatmapper);
    TextProperty(out, "BeatmapUID", map.BeatmapUID);
    TextProperty(out, "Difficulty", map.Difficulty);
    NumberProperty(out, "DifficultyValue", map.DifficultyValue);
    // Enums are written as their integer values here and below, so renumbering an enumerator
    // changes the meaning of text already written.
    NumberProperty(out, "UITheme", static_cast<std::int32_t>(map.UITheme));
    TextProperty(out, "AudioFile", map.AudioFile);
    TextProperty(out, "IllustrationFile", map.IllustrationFile);
    NumberProperty(out, "PreviewTime", map.PreviewTime);
    NumberProperty(out, "SongOffset", map.SongOffset);
    for (const auto& bpm : map.BPMList) {
        out += "tmg";
        Num(out, bpm.Start);
        Num(out, bpm.BPM);
        Num(out, bpm.BeatsPerBar);
        out.push_back('\n');
    }
    out += "lns";
    Num(out, map.LineCount);
    out.push_back('\n');
    for (const auto& sbo : map.StoryBoardObjects) {
        out += "sbo";
        Num(out, static_cast<std::int32_t>(sbo.Type));
        Text(out, sbo.Data);
        Num(out, static_cast<std::int32_t>(sbo.Layer));
        out.push_back('\n');
    }
    for (const auto& note : map.NoteList) {
        out += "not";
        Num(out, note.Line);
        Num(out, note.BPM);
        Time(out, note.From, note.FromTime);
        Time(out, note.To, note.ToTime);
        Num(out, note.Type);
        Bool(out, note.Fake);
        Bool(out, note.AP);
        out.push_back('\n');
    }
    for (const auto& ani : map.AnimationList) {
        out += "ani";
        Num(out, ani.BPM);
        Time(out, ani.FromBeat, ani.FromTime);
        Time(out, ani.ToBeat, ani.ToTime);
        Num(out, static_cast<std::int32_t>(ani.Key));
        // Both values are texts in the model, so they are quoted even when they hold a plain
        // number.
        Text(out, ani.FV);
        Text(out, ani.TV);
        Num(out, static_cast<std::int32_t>(ani.Data));
        Num(out, ani.I1);
        Num(out, static_cast<std::int32_t>(ani.Press));
        Num(out, static_cast<std::int32_t>(ani.Ease));
        Bool(out, ani.ValueExpression);
        Text(out, ani.CustomEaseExpression);
        out.push_back('\n');
    }
    return out;
}

} // namespace Charts
