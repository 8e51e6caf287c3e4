// The replay tool: reading replay files and re-judging them headless.
#include "tools/replay/ReplayTool.h"

#include "src/Corvik/Beatmaps/CorvikBeatmap.h"
#include "src/Corvik/Compressing/CorvikCompressing.h"
#include "src/Judgements/HeadlessPlay.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Ranking/Replay/ReplayFiles.h"
#include "src/Ranking/Replay/ReplayUtil.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

namespace ReplayTool {

using namespace Ranking::Replay;

namespace {

// Prints what a replay file stores, or plays its recorded inputs again on a chart and compares the
// judgements with the stored ones. For the second, FramesOf first places the trace records on
// song-time frames. RunAtRecordedFrames then steps a headless play through those frames while
// TraceDevice feeds it the inputs that are due. Both work from the same RecordedFrames and the
// same slack, so that an input arrives in the frame meant for it. The exit code is 0 for success,
// 1 for a difference or an exception and 2 for wrong arguments.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The recorded play's frames: each trace entry was taken by a frame of the live play, at the
// stopwatch reading Watch, for an input stamped RawTime (song time). The song clock and the
// stopwatch run together, so each entry's frame lies at Watch + c on the song clock, with c the
// largest RawTime - Watch (the input that reached its frame soonest).
struct RecordedFrames {
    // Runs parallel to the records and keeps their order, so it is not sorted by time.
    std::vector<double> FrameOf; // per record, its frame's song time
    // Holds indexes into the records and FrameOf. Walk these to go through time.
    std::vector<std::size_t> Order; // records by frame, then by stamp
    // The live play's frame step: the shortest gap between two recorded frames (inputs taken by
    // neighbouring frames), 1/60 s when no two frames are closer than 0.1 s.
    double Step = 1.0 / 60.0;
};

// Two inputs stamped 1.00 and 1.05 with watch readings of 10.01 s and 10.07 s differ by -9.01 and
// -9.02. The larger, -9.01, becomes c, and the frames lie at 1.00 and 1.06. Taking the largest
// means that no frame lies before the stamp of an input it took, apart from rounding.
RecordedFrames FramesOf(const std::vector<TraceInputRecord>& records, std::int64_t clockFrequency) {
    RecordedFrames frames;
    // Without a usable frequency the ticks count as nanoseconds.
    const double perTick = clockFrequency > 0 ? 1.0 / static_cast<double>(clockFrequency) : 1e-9;
    // The first record replaces this start value. With no records c stays infinite, but then
    // nothing is computed from it.
    double c = -std::numeric_limits<double>::infinity();
    for (const auto& r : records) c = std::max(c, r.RawTime - static_cast<double>(r.Watch) * perTick);
    frames.FrameOf.reserve(records.size());
    for (const auto& r : records) frames.FrameOf.push_back(static_cast<double>(r.Watch) * perTick + c);
    frames.Order.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) frames.Order[i] = i;
    // The stable sort keeps inputs with the same frame and the same stamp in the order they were
    // recorded.
    std::stable_sort(frames.Order.begin(), frames.Order.end(), [&](std::size_t a, std::size_t b) {
        if (frames.FrameOf[a] != frames.FrameOf[b]) return frames.FrameOf[a] < frames.FrameOf[b];
        return records[a].RawTime < records[b].RawTime;
    });
    // 0.1 is both the upper limit and the sign that no shorter gap was found, in which case Step
    // keeps its default.
    double shortest = 0.1;
    for (std::size_t k = 1; k < frames.Order.size(); ++k) {
        const double gap = frames.FrameOf[frames.Order[k]] - frames.FrameOf[frames.Order[k - 1]];
        // Gaps of up to 1 ms count as the same frame. Gaps of 0.0002, 0.0167 and 0.05 therefore
        // give a step of 0.0167.
        if (gap > 0.001) shortest = std::min(shortest, gap);
    }
    if (shortest < 0.1) frames.Step = shortest;
    return frames;
}

// Song-time slack when a frame is matched to a recorded one (the clock reads float seconds).
constexpr double kFrameSlack = 2e-4;

// Re-enacts recorded inputs in the frames that took them (positions are not used: keyboard plays).
class TraceDevice final : public Judgements::IJudgeInputDevice {
public:
    // signatures must have one entry per record, as both are read with the same index. frames is
    // kept by reference and must outlive the device.
    TraceDevice(std::vector<TraceInputRecord> records, std::vector<std::int32_t> signatures, const RecordedFrames& frames)
        : records_(std::move(records)), signatures_(std::move(signatures)), frames_(frames) {}
    Judgements::JudgePolicy Policy() const override { return Judgements::JudgePolicy::IgnorePosition; }
    GamePlay::JudgeInputDeviceType DeviceType() const override { return GamePlay::JudgeInputDeviceType::Keyboard; }
    // Hands over every record whose frame has been reached, in Order. next_ only moves forward, so
    // a record is given once, and several can go out in one update.
    void OnUpdate(Judgements::JudgeInputManager& manager) override {
        const double now = Audio::AudioTimeUpdater::RawTime();
        // Without the slack, a clock that reads a hair below the recorded frame would push its
        // input into the next frame.
        while (next_ < frames_.Order.size() && frames_.FrameOf[frames_.Order[next_]] <= now + kFrameSlack) {
            const auto i = frames_.Order[next_++];
            const auto& r = records_[i];
            // One byte carries two values, the upper four bits and the status in the lower four:
            // 0x21 splits into 2 and 1.
            const auto state = static_cast<std::uint8_t>(r.State);
            // The input keeps its own stamp, not the frame's time, so it is judged by when it was
            // made. It has no position, in line with the policy above.
            manager.UpdateInput(static_cast<float>(r.RawTime), signatures_[i], state >> 4,
                                static_cast<GamePlay::InputStatus>(state & 0x0F), std::nullopt, false);
        }
    }
    bool Done() const { return next_ >= frames_.Order.size(); }

private:
    std::vector<TraceInputRecord> records_;
    std::vector<std::int32_t> signatures_;
    const RecordedFrames& frames_;
    // A position in Order, not a record index.
    std::size_t next_ = 0;
};

// Runs the play frame by frame: a frame at every recorded frame's instant, and between them
// frames the live play's step apart from the last one (the live frames that took no input),
// never one that would see an input before the frame that took it.
void RunAtRecordedFrames(Judgements::HeadlessPlay& play, const std::vector<TraceInputRecord>& records,
                         const RecordedFrames& frames, const TraceDevice& device) {
    const std::size_t n = frames.Order.size();
    // The earliest stamp among the records from position k of Order on.
    std::vector<double> earliestFrom(n + 1, std::numeric_limits<double>::infinity());
    // Filled from the back as a running minimum: stamps 1.02, 1.00, 1.05 in Order give 1.00, 1.00,
    // 1.05 and infinity. It is needed because Order goes by frame, so a later frame can hold an
    // earlier stamp.
    for (std::size_t k = n; k-- > 0;) earliestFrom[k] = std::min(earliestFrom[k + 1], records[frames.Order[k]].RawTime);
    const double step = frames.Step;
    const double end = static_cast<double>(play.Song().Length());
    const auto judged = [] {
        return static_cast<std::size_t>(Judgements::PlayJudgements::ActiveStart()) ==
               Judgements::PlayJudgements::Objects().size();
    };
    // One frame runs first so that the song clock gives a starting time for the steps.
    play.Frame({});
    double t = play.SongTime();
    std::size_t k = 0;
    // Runs until the objects are judged and the inputs are used up. The limit of ten steps past
    // the song's end stops the loop if either never happens.
    while ((!judged() || !device.Done()) && t < end + 10 * step) {
        while (k < n && frames.FrameOf[frames.Order[k]] <= t + kFrameSlack) ++k;
        // From t = 2.000 with a step of 0.016, a recorded frame at 2.010 is taken exactly. If the
        // next one is at 2.050 but holds an input stamped 2.012, the play jumps straight to 2.050,
        // since a frame at 2.016 would pass that stamp without its input. Otherwise it moves a
        // plain step to 2.016.
        double next = t + step;
        if (k < n && (frames.FrameOf[frames.Order[k]] <= next || earliestFrom[k] <= next))
            next = frames.FrameOf[frames.Order[k]];
        play.FrameAt(next);
        // The song clock may read slightly less than the time asked for; the larger value keeps t
        // from falling behind.
        t = std::max(next, static_cast<double>(play.SongTime()));
    }
}

} // namespace

// Everything is parsed before the first line is printed, so a replay that fails to parse leaves
// out without a partial report.
int Info(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        const auto replay = ReplayFiles::UnpackReplay(ReadAll(file));
        const auto meta = replay.ParseMeta();
        const auto trace = ReplayUtil::ParseInputTraceRecord(replay.InputTraceData);
        const auto hits = ReplayUtil::ParseHitObjectsRecord(replay.HitObjectsRecords);
        fmt::print(out, "chart: {}\nchart hash: {}\nplayer: {} ({})\ngame version: {}\nmodifiers: {}\n", meta.ChartID,
                   meta.ChartHash, meta.Username, meta.UserID, meta.GameVersion, meta.Modifiers);
        fmt::print(out, "grade: {}\nscore: {}\naccuracy: {:.4f}\n", meta.Grade, meta.Score, meta.ScoreAccuracy);
        fmt::print(out, "exact {} perfect {} great {} good {} bad {} miss {} fracture exact {} fracture miss {}\n",
                   meta.ScoreExactCount, meta.ScorePerfectCount, meta.ScoreGreatCount, meta.ScoreGoodCount,
                   meta.ScoreBadCount, meta.ScoreMissCount, meta.ScoreFractureExactCount, meta.ScoreFractureMissCount);
        fmt::print(out, "input records: {} in {} fingers\nnotes: {} (holds {})\n", trace.RecordsCount,
                   trace.FingersCount, hits.NoteCount, hits.LongNoteCount);
        return 0;
    } catch (const std::exception& e) {
        fmt::print(err, "replay info: {}\n", e.what());
        return 1;
    }
}

int Verify(const std::string& file, const std::string& chartPath, std::ostream& out, std::ostream& err) {
    try {
        const auto replay = ReplayFiles::UnpackReplay(ReadAll(file));
        const auto meta = replay.ParseMeta();
        const auto trace = ReplayUtil::ParseInputTraceRecord(replay.InputTraceData);
        const auto hits = ReplayUtil::ParseHitObjectsRecord(replay.HitObjectsRecords);

        auto bytes = ReadAll(chartPath);
        // These four bytes open a Zstandard frame, so both compressed and plain charts are
        // accepted. The size test comes first to keep short files from being read past their end.
        if (bytes.size() >= 4 && bytes[0] == 0x28 && bytes[1] == 0xB5 && bytes[2] == 0x2F && bytes[3] == 0xFD)
            bytes = Corvik::Compressing::CorvikCompressing::Decompress(bytes);
        auto context = Corvik::Beatmaps::CorvikBeatmap::LoadBeatmap(bytes, {}, nullptr);
        // The map is taken out before the context is disposed, because the play below still needs
        // it.
        auto chart = context->TakeMap();
        context->Dispose();

        // A signature holds from its Index up to the next one's, and the last runs to the end.
        // With ID 7 at 0 and ID 9 at 3, five records get 7, 7, 7, 9, 9. Records before the first
        // Index keep 0.
        std::vector<std::int32_t> signatures(trace.Records.size());
        for (std::size_t k = 0; k < trace.Signatures.size(); ++k) {
            const std::size_t end = k + 1 < trace.Signatures.size() ? static_cast<std::size_t>(trace.Signatures[k + 1].Index)
                                                                    : trace.Records.size();
            for (std::size_t i = static_cast<std::size_t>(trace.Signatures[k].Index); i < end; ++i)
                signatures[i] = trace.Signatures[k].ID;
        }
        // Modifier state is static and shared, so it is reset before the play is built.
        Modifiers::ModifierManager::ClearModifiers();
        Modifiers::ModifierManager::SetCache();
        const RecordedFrames frames = FramesOf(trace.Records, trace.ClockFrequency);
        auto device = std::make_unique<TraceDevice>(trace.Records, signatures, frames);
        // Taken before the move below: moving the unique_ptr leaves the device where it is, so the
        // reference holds while the play keeps it.
        const TraceDevice& replayed = *device;
        Judgements::HeadlessPlay play(chart, {}, std::move(device));
        RunAtRecordedFrames(play, trace.Records, frames, replayed);
        const auto& s = play.Result().Statistic;

        int mismatches = 0;
        // Prints and counts differences only, so a full match leaves just the closing line.
        auto check = [&](const char* what, std::int64_t stored, std::int64_t judged) {
            if (stored == judged) return;
            ++mismatches;
            fmt::print(out, "{}: stored {}, re-judged {}\n", what, stored, judged);
        };
        check("score", meta.Score, play.Result().Score());
        check("exact", meta.ScoreExactCount, s.Exact);
        check("perfect", meta.ScorePerfectCount, s.Perfect);
        check("great", meta.ScoreGreatCount, s.Great);
        check("good", meta.ScoreGoodCount, s.Good);
        check("bad", meta.ScoreBadCount, s.Bad);
        check("miss", meta.ScoreMissCount, s.Miss);
        check("fracture exact", meta.ScoreFractureExactCount, s.FractureExact);
        check("fracture miss", meta.ScoreFractureMissCount, s.FractureMiss);

        // Fake notes are left out so that position i here lines up with entry i of the stored
        // records. The pointers belong to the play's field.
        std::vector<const GamePlay::HitObject*> notes;
        for (const auto& n : play.Field().Notes)
            if (!n->IsFake) notes.push_back(n.get());
        check("notes", hits.NoteCount, static_cast<std::int64_t>(notes.size()));
        // Stops at the shorter list; a difference in length has already been counted above.
        for (std::size_t i = 0; i < notes.size() && i < hits.HitObjects.size(); ++i) {
            // Level and bias are first turned into the statistic level, the form the replay
            // stores, so that the two can be compared.
            const auto level = ReplayRecords::StatisticJudgeLevel(static_cast<std::int32_t>(notes[i]->JudgeLevel),
                                                                  notes[i]->JudgeBias);
            if (level != hits.HitObjects[i].JudgeLevel) {
                ++mismatches;
                fmt::print(out, "note {}: stored level {}, re-judged {}\n", i, hits.HitObjects[i].JudgeLevel, level);
            }
        }
        if (mismatches == 0)
            fmt::print(out, "replay verified: {} notes judged as stored\n", notes.size());
        else
            fmt::print(out, "replay differs in {} places\n", mismatches);
        return mismatches == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        fmt::print(err, "replay verify: {}\n", e.what());
        return 1;
    }
}

// The argument count and the place of --chart must match exactly; anything else prints the usage.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "info") return Info(args[1], out, err);
    if (args.size() == 4 && args[0] == "verify" && args[2] == "--chart") return Verify(args[1], args[3], out, err);
    fmt::print(err, "usage: replay info FILE\n       replay verify FILE --chart CHART\n");
    return 2;
}

} // namespace ReplayTool
