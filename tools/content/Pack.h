// Tools::Content pack: what the content pack holds (songs, their charts and chapters) and where each file goes.
#pragma once

#include "tools/content/Music.h"

#include <string>
#include <vector>

namespace Tools::Content {

// The note and animation vocabulary a chart shows off.
enum class ChartStyle {
    Tutorial,   // taps and holds on one still line, slow
    AllKinds,   // taps, holds, drags, fractures, chords, always-perfect and fake notes on two lines
    Motion,     // moving, turning and fading lines, speed steps and ramps, colour, an expression curve
    Storyboard, // a picture, a localised text and a mesh over the play
    DragStream, // drags on every half beat on one line: a held key follows it
    Steady,     // the tutorial's taps and holds on one still line, without its texts
};

// One chart (one difficulty of a song).
struct ChartEntry {
    std::string id;         // lower-case GUID
    std::string difficulty; // "Drizzle" … "Special", or a story name ending in "_Story"
    std::string constant;   // the chart constant as invariant text ("10.3")
    ChartStyle style = ChartStyle::Tutorial;
    int density = 1;        // 1 sparse … 4 dense
    int theme = 0;          // play theme, 0..6
};

// One song with its charts and catalogue data.
struct SongEntry {
    std::string id; // lower-case GUID
    SongPlan plan;
    std::vector<ChartEntry> charts;
    std::string bpmInfo;
    std::vector<std::string> chapters; // chapter ids besides "All"
    std::string anomalyTimingUri;      // the song's filter timing file, or empty
    const SongPlan* nightPlan = nullptr; // a night recording: the audio chooses by time of day
    std::string immerseTag;              // the song's immersion tag, or empty
    // An anomaly recording: the audio chooses it while the song's anomaly version may be entered,
    // and the song's story charts ("…_Story") play with it.
    const SongPlan* anomalyPlan = nullptr;
};

// Credits every song and chart of the pack carries.
inline constexpr const char* PackComposer = "Orvane Sound Lab";
inline constexpr const char* PackIllustrator = "Orvane Art Generator";
inline constexpr const char* PackBeatmapper = "Orvane Chart Generator";

// The songs of the pack with their charts, in catalogue order.
const std::vector<SongEntry>& PackEntries();

// Content paths (no extension) of a song's files.
std::string SongFolder(const SongEntry& song);
std::string AudioPath(const SongEntry& song);        // KSO song, or a selector with nightPlan or anomalyPlan
// A song audio selector document (".ksoaudio") choosing "day.kso" or "night.kso" of the song's
// folder by local time: night from 18:00 to 06:00.
std::string NightSelectorDocument(const SongEntry& song);
// A selector document choosing "anomaly.kso" of the song's folder while the story state allows the
// song's anomaly version, else "normal.kso".
std::string AnomalySelectorDocument(const SongEntry& song);
// The recording a chart plays with, whose length the chart has.
const SongPlan& ChartPlan(const SongEntry& song, const ChartEntry& chart);
std::string IllustrationPath(const SongEntry& song); // Veximg, wide
std::string JacketPath(const SongEntry& song);       // Veximg, square
std::string ChartPath(const SongEntry& song, const ChartEntry& chart); // compressed chart text

} // namespace Tools::Content
