// Chart text generation by pattern over a song's bars.
#include "tools/content/Charts.h"

#include <fmt/format.h>

#include <cmath>
#include <numeric>

namespace Tools::Content {

namespace {

// A beat time cell list for a beat given in quarters of a beat.
std::string Beat(int quarters) {
    int whole = quarters / 4, num = quarters % 4, den = 4;
    const int g = std::gcd(num, den);
    num /= g;
    den /= g;
    if (num == 0)
        den = 1;
    return fmt::format("{}\t{}\t{}", whole, num, den);
}

std::string Text(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

enum NoteType { TapOrHold = 0, Drag = 1, Fracture = 2 };

struct Writer {
    std::string notes, anims;

    void Note(int line, int from, int to, NoteType type, bool fake = false, bool ap = false) {
        notes += fmt::format("not,{},0,{},{},{},{},{}\n", line, Beat(from), Beat(to), static_cast<int>(type),
                             fake ? 'T' : 'F', ap ? 'T' : 'F');
    }
    void Tap(int line, int at, bool ap = false) { Note(line, at, at, TapOrHold, false, ap); }
    // key, values, target kind (0 line, 1 note, 2 storyboard), target, easing family and direction.
    void Anim(int from, int to, int key, const std::string& fv, const std::string& tv, int data, int target,
              int press = 0, int ease = 0, bool expression = false, const std::string& curve = "") {
        anims += fmt::format("ani,0,{},{},{},{},{},{},{},{},{},{},{}\n", Beat(from), Beat(to), key, Text(fv),
                             Text(tv), data, target, press, ease, expression ? 'T' : 'F', Text(curve));
    }
};

constexpr int Q = 4; // quarters per beat

// Notes of a tutorial chart: taps and holds on line 0.
void Tutorial(Writer& w, const SongPlan& s, int density) {
    const int bpb = s.beatsPerBar;
    for (int bar = 1; bar < s.bars - 1; ++bar) {
        const int start = bar * bpb * Q;
        if (bar % 4 == 3) {
            w.Note(0, start, start + (density > 1 ? 1 : 2) * Q, TapOrHold);
            if (density > 1)
                w.Note(0, start + 2 * Q, start + 3 * Q, TapOrHold);
            continue;
        }
        for (int b = 0; b < bpb; b += (density > 1 ? 1 : 2))
            w.Tap(0, start + b * Q);
        if (density > 2 && bar % 2 == 1)
            for (int b = 0; b < bpb; ++b)
                w.Tap(0, start + b * Q + Q / 2);
    }
}

// Notes over two lines with every kind, chords, always-perfect and fake notes.
void AllKinds(Writer& w, const SongPlan& s, int density) {
    const int bpb = s.beatsPerBar;
    for (int bar = 1; bar < s.bars - 1; ++bar) {
        const int t = bar * bpb * Q;
        switch (bar % 4) {
        case 0:
            w.Tap(0, t);
            w.Tap(1, t); // a chord across both lines
            for (int b = 1; b < bpb; ++b)
                w.Tap(b % 2, t + b * Q);
            if (density > 2)
                for (int b = 0; b < bpb; ++b)
                    w.Tap((b + 1) % 2, t + b * Q + Q / 2);
            break;
        case 1:
            w.Note(0, t, t + 2 * Q, TapOrHold);
            for (int h = 0; h < bpb * 2; h += (density > 2 ? 1 : 2))
                w.Note(1, t + h * Q / 2, t + h * Q / 2, Drag);
            break;
        case 2:
            for (int h = 0; h < 6; h += (density > 2 ? 1 : 2))
                w.Note(0, t + h * Q / 2, t + h * Q / 2, Drag);
            w.Note(1, t + 3 * Q, t + 3 * Q, Fracture);
            break;
        default:
            w.Tap(0, t, true); // always perfect, in a chord
            w.Tap(1, t);
            w.Note(1, t + Q + Q / 2, t + Q + Q / 2, TapOrHold, true);
            w.Note(1, t + 2 * Q + Q / 2, t + 2 * Q + Q / 2, Drag, true);
            w.Tap(0, t + 2 * Q);
            w.Note(0, t + 3 * Q, t + 3 * Q + (density > 2 ? Q / 2 : 0), TapOrHold);
            break;
        }
    }
}

// Notes for the moving-line chart: taps and drags following the line, holds on the downbeats.
void MotionNotes(Writer& w, const SongPlan& s, int density) {
    const int bpb = s.beatsPerBar;
    for (int bar = 1; bar < s.bars - 1; ++bar) {
        const int t = bar * bpb * Q;
        const int line = (bar / 8) % 2;
        if (bar % 2 == 0) {
            w.Note(line, t, t + Q, TapOrHold);
            for (int b = 1; b < bpb; ++b)
                w.Tap(line, t + b * Q);
        } else {
            for (int h = 0; h < bpb * 2; h += (density > 3 ? 1 : 2))
                w.Note(line, t + h * Q / 2, t + h * Q / 2, Drag);
            if (density > 3)
                w.Tap(1 - line, t + 2 * Q);
        }
    }
}

// Notes of a drag stream: a drag on every half beat of every bar but the first and the last,
// and a closing hold over the first half of the last bar.
void DragStream(Writer& w, const SongPlan& s) {
    const int bpb = s.beatsPerBar;
    for (int bar = 1; bar < s.bars - 1; ++bar)
        for (int h = 0; h < bpb * 2; ++h)
            w.Note(0, bar * bpb * Q + h * Q / 2, bar * bpb * Q + h * Q / 2, Drag);
    const int last = (s.bars - 1) * bpb * Q;
    w.Note(0, last, last + bpb * Q / 2, TapOrHold);
}

void MotionAnims(Writer& w, const SongPlan& s) {
    const int bar = s.beatsPerBar * Q;
    const int end = s.Beats() * Q;
    // Line 0 sways from side to side every two bars; line 1 turns a little each phrase.
    for (int b = 1; b + 2 < s.bars; b += 2) {
        const bool right = (b / 2) % 2 == 0;
        w.Anim(b * bar, (b + 2) * bar, 0, right ? "-240" : "240", right ? "240" : "-240", 0, 0, 1, 2);
    }
    for (int b = 8; b + 8 <= s.bars; b += 8)
        w.Anim(b * bar, (b + 1) * bar, 4, "0", (b / 8) % 2 ? "-12" : "12", 0, 1, 3, 1);
    // The breakdown fades the lines down and back up.
    const int mid = (s.bars / 16) * 8;
    w.Anim(mid * bar, (mid + 1) * bar, 2, "1", "0.35", 0, 0, 2, 1);
    w.Anim((mid + 7) * bar, (mid + 8) * bar, 2, "0.35", "1", 0, 0, 2, 0);
    // Speed steps (instant segments) and a ramp.
    w.Anim(16 * bar, 16 * bar, 12, "1.4", "1.4", 0, 0);
    w.Anim(24 * bar, 24 * bar, 12, "0.8", "0.8", 0, 0);
    w.Anim(32 * bar, 36 * bar, 12, "0.8", "1.6", 0, 0, 2, 2);
    w.Anim(48 * bar, 48 * bar, 12, "1", "1", 0, 0);
    // Colour of line 1 cools over the second phrase.
    w.Anim(8 * bar, 12 * bar, 22, "#ffffff", "#7fd4ff", 0, 1, 15, 0);
    // An expression curve: line 1 weaves on a sine for four bars.
    w.Anim(40 * bar, 44 * bar, 0, "0", "0", 0, 1, 12, 0, true, "sin(t*PI*4)*160");
    (void)end;
}

// The tutorial's two instructions (texts 0 and 1) above the line: the first from the start until
// the first hold comes (bar 3), the second over that hold and the next bar.
void TutorialTexts(Writer& w, const SongPlan& s) {
    const int bar = s.beatsPerBar * Q;
    for (int text = 0; text < 2; ++text)
        w.Anim(0, 0, 1, "160", "160", 2, text);
    w.Anim(0, Q, 2, "0", "1", 2, 0, 1, 1);
    w.Anim(3 * bar - 2 * Q, 3 * bar, 2, "1", "0", 2, 0, 1, 0);
    w.Anim(0, 3 * bar, 2, "0", "0", 2, 1);
    w.Anim(3 * bar, 3 * bar + Q, 2, "0", "1", 2, 1, 1, 1);
    w.Anim(5 * bar - 2 * Q, 5 * bar, 2, "1", "0", 2, 1, 1, 0);
}

void StoryboardScene(Writer& w, const SongPlan& s) {
    const int bar = s.beatsPerBar * Q;
    // Picture (0): fades in behind the play and grows slowly.
    w.Anim(0, 2 * bar, 2, "0", "0.8", 2, 0, 1, 1);
    w.Anim(0, s.Beats() * Q, 10, "1", "1.15", 2, 0, 13, 2);
    w.Anim(0, s.Beats() * Q, 11, "1", "1.15", 2, 0, 13, 2);
    // Text (1): shown for the first phrase.
    w.Anim(bar, 2 * bar, 2, "0", "1", 2, 1, 1, 1);
    w.Anim(7 * bar, 8 * bar, 2, "1", "0", 2, 1, 1, 0);
    w.Anim(bar, 2 * bar, 1, "60", "120", 2, 1, 3, 1);
    // Mesh (2): a pane that leans in and out through its corners.
    w.Anim(8 * bar, 9 * bar, 2, "0", "0.6", 2, 2, 1, 1);
    const char* corners[8][2] = {{"-1", "-1.2"}, {"-1", "-0.8"}, {"1", "1.2"},  {"-1", "-0.8"},
                                 {"-1", "-1.2"}, {"1", "0.8"},   {"1", "1.2"},  {"1", "0.8"}};
    for (int k = 0; k < 8; ++k)
        w.Anim(8 * bar, 12 * bar, 14 + k, corners[k][0], corners[k][1], 2, 2, 1, 2);
    w.Anim(24 * bar, 25 * bar, 2, "0.6", "0", 2, 2, 1, 0);
}

} // namespace

std::string WriteChart(const SongEntry& song, const ChartEntry& chart) {
    const SongPlan& s = ChartPlan(song, chart);
    const int lines = chart.style == ChartStyle::AllKinds || chart.style == ChartStyle::Motion ? 2 : 1;
    std::string out;
    out += "# " + s.title + " (" + chart.difficulty + "), made by the content generator.\n";
    out += "ver,9\n";
    out += "prp,\"Title\"," + Text(s.title) + "\n";
    out += "prp,\"Composer\"," + Text(PackComposer) + "\n";
    out += "prp,\"Illustrator\"," + Text(PackIllustrator) + "\n";
    out += "prp,\"Beatmapper\"," + Text(PackBeatmapper) + "\n";
    out += "prp,\"BeatmapUID\"," + Text(chart.id) + "\n";
    out += "prp,\"Difficulty\"," + Text(chart.difficulty) + "\n";
    out += "prp,\"DifficultyValue\"," + chart.constant + "\n";
    out += fmt::format("prp,\"UITheme\",{}\n", chart.theme);
    out += fmt::format("prp,\"PreviewTime\",{}\n", s.previewStart);
    out += "prp,\"SongOffset\",0\n";
    out += fmt::format("tmg,0,{},{}\n", s.bpm, s.beatsPerBar);
    out += fmt::format("lns,{}\n", lines);
    if (chart.style == ChartStyle::Storyboard) {
        out += "sbo,0,\"moon\",0\n";
        out += std::string("sbo,1,\"@i18n:") + StoryboardTextKey + "\",2\n";
        out += "sbo,2,\"glass\",1\n";
    }
    if (chart.style == ChartStyle::Tutorial) {
        out += std::string("sbo,1,\"@i18n:") + TutorialTapKey + "\",2\n";
        out += std::string("sbo,1,\"@i18n:") + TutorialHoldKey + "\",2\n";
    }

    Writer w;
    const int end = s.Beats() * Q;
    // Every line: its height, a fade-in over the first beat, and a flow speed over the whole song.
    for (int line = 0; line < lines; ++line) {
        const std::string y = line == 0 ? "-220" : "140";
        w.Anim(0, 0, 1, y, y, 0, line);
        w.Anim(0, Q, 2, "0", "1", 0, line, 1, 1);
        w.Anim(0, end, 5, "1", "1", 0, line);
    }
    switch (chart.style) {
    case ChartStyle::Tutorial:
        Tutorial(w, s, chart.density);
        TutorialTexts(w, s);
        break;
    case ChartStyle::AllKinds:
        AllKinds(w, s, chart.density);
        break;
    case ChartStyle::Motion:
        MotionNotes(w, s, chart.density);
        MotionAnims(w, s);
        break;
    case ChartStyle::Storyboard:
        Tutorial(w, s, chart.density);
        StoryboardScene(w, s);
        break;
    case ChartStyle::DragStream:
        DragStream(w, s);
        break;
    case ChartStyle::Steady:
        Tutorial(w, s, chart.density);
        break;
    }
    return out + w.notes + w.anims;
}

} // namespace Tools::Content
