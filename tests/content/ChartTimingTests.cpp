// The pack's charts against their songs: notes on the beat grid, chart length equal to song length, and
// beats that are really heard in the audio.
#include "ContentPackSupport.h"

#include "tests/native/sonvare/SonvareTestSupport.h"

#include "native/sonvare/format/KsoFile.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"
#include "tools/chart/ChartTool.h"
#include "tools/content/Pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include <cmath>

namespace ContentPackTest {
namespace {

using namespace Tools::Content;
using Corvik::Beatmaps::BeatmapModelExtension;

Corvik::Beatmaps::BeatmapModel LoadChart(const SongEntry& song, const ChartEntry& chart) {
    const auto file = Tools::Chart::ChartFile::Read((BuildContent() / (ChartPath(song, chart) + ".bytes")).string());
    auto loaded = Tools::Chart::Load(file, {});
    if (!loaded.map)
        throw std::runtime_error(loaded.error);
    return std::move(*loaded.map);
}

// The recording files of a song with the plan each was made from: its one ".kso", or the ones its
// selector chooses between (the day and night ones on the song's beat grid, or the normal and the
// anomaly one).
std::vector<std::pair<std::filesystem::path, const SongPlan*>> Recordings(const SongEntry& song) {
    const auto in = [&](const char* name) { return BuildContent() / (SongFolder(song) + "/" + name + ".kso"); };
    if (song.nightPlan)
        return {{in("day"), &song.plan}, {in("night"), song.nightPlan}};
    if (song.anomalyPlan)
        return {{in("normal"), &song.plan}, {in("anomaly"), song.anomalyPlan}};
    return {{BuildContent() / (AudioPath(song) + ".kso"), &song.plan}};
}

double RecordingSeconds(const std::filesystem::path& file) {
    const auto text = TestSupport::ReadFile(file);
    const auto header = Sonvare::Native::ParseKsoHeader(std::vector<std::uint8_t>(text.begin(), text.end()));
    return static_cast<double>(header.length) / header.sampleRate;
}

// Distance in seconds from t to the nearest quarter of a beat of the song.
double OffGrid(const SongPlan& plan, double t) {
    const double quarter = plan.BeatTime(0.25);
    return std::abs(t - std::round(t / quarter) * quarter);
}

// The chart second of the last beat of each long anomaly show (beat × 60 / bpm − offset).
const std::map<std::string, double>& LongShows() {
    static const std::map<std::string, double> shows = {
        {"zidazodaveve", 475 * 60 / 174.17},            // the trails go
        {"dedadudedi_davoruzi", 480 * 60 / 177.0 - 0.04}, // the picture fades out
        {"zuza_ro_vorizi", 644 * 60 / 174.0 - 0.438},  // its last filter window
        {"razadid_udiverud", 483 * 60 / 210.0 + 0.04}, // the HUD comes back
        {"ember_bloom", 136.604 + 1},                   // the firework picture's last fade
        {"prime_lattice", 261.611},                     // the interface comes back
        {"cloud_maiden", 127.0},                       // the covers' fade ends 7 s before the end, after 120 s
        {"duvorud_izo", 132.5},                        // the interface goes for good
    };
    return shows;
}

TEST(ChartTimingTest, NotesFallOnTheirSongsBeatsAndChartsLastAsLongAsTheSong) {
    for (const auto& song : PackEntries()) {
        for (const auto& [file, plan] : Recordings(song))
            EXPECT_NEAR(RecordingSeconds(file), plan->Length(), 1e-3) << file;
        const double songSeconds = song.plan.Length();
        EXPECT_GE(songSeconds, 60.0) << song.plan.slug;
        // Songs are short, but for those whose anomaly's show runs longer: they last past its last
        // beat (chart seconds) by less than a bar. The Rei boss chart's script closes at beat 592
        // of its 200 BPM: 180 s.
        const auto show = LongShows().find(song.plan.slug);
        if (song.plan.slug == "rei") {
            EXPECT_LE(songSeconds, 180.0) << song.plan.slug;
        } else if (show == LongShows().end()) {
            EXPECT_LE(songSeconds, 120.0) << song.plan.slug;
        } else {
            EXPECT_GE(songSeconds, show->second) << song.plan.slug;
            EXPECT_LT(songSeconds, show->second + song.plan.BeatTime(song.plan.beatsPerBar)) << song.plan.slug;
        }
        for (const auto& chart : song.charts) {
            SCOPED_TRACE(song.plan.slug + " " + chart.difficulty);
            const auto map = LoadChart(song, chart);
            ASSERT_FALSE(map.NoteList.empty());
            ASSERT_EQ(map.BPMList.size(), 1u);
            EXPECT_EQ(map.BPMList[0].BPM, static_cast<float>(song.plan.bpm));
            // The chart lasts as long as the recording it plays with.
            const SongPlan& played = ChartPlan(song, chart);
            const auto recordings = Recordings(song);
            const auto recording = std::find_if(recordings.begin(), recordings.end(),
                                                [&](const auto& r) { return r.second == &played; });
            ASSERT_NE(recording, recordings.end()) << "no recording of the chart's plan";
            const double chartSeconds = RecordingSeconds(recording->first);
            double lastEnd = 0;
            for (std::size_t i = 0; i < map.NoteList.size(); ++i) {
                const auto& note = map.NoteList[i];
                const double start = BeatmapModelExtension::StartTime(note, map);
                const double end = BeatmapModelExtension::EndTime(note, map);
                EXPECT_LT(OffGrid(song.plan, start), 1e-3) << "note " << i << " starts off the beat at " << start;
                EXPECT_LT(OffGrid(song.plan, end), 1e-3) << "note " << i << " ends off the beat at " << end;
                EXPECT_GE(start, song.plan.BeatTime(song.plan.beatsPerBar) - 1e-3) << "note " << i;
                EXPECT_LE(end, chartSeconds) << "note " << i;
                lastEnd = std::max(lastEnd, end);
            }
            EXPECT_NEAR(Tools::Chart::Duration(map), chartSeconds, 1e-3);
            // A story chart of a song with an anomaly recording is carried into the next song 3 s
            // after the glitch sound that starts at 143.13 s: its play must still run when the
            // sound starts and have ended (all notes judged) before the carry-over.
            if (song.anomalyPlan && chart.difficulty.ends_with("_Story")) {
                EXPECT_GT(lastEnd, 143.13 + 0.3);
                EXPECT_LT(lastEnd, 143.13 + 3 - 0.6);
            }
        }
    }
}

TEST(ChartTimingTest, ChartsShowTheVocabularyTheirStyleNames) {
    for (const auto& song : PackEntries())
        for (const auto& chart : song.charts) {
            SCOPED_TRACE(song.plan.slug + " " + chart.difficulty);
            const auto map = LoadChart(song, chart);
            int kinds[3] = {}, holds = 0, fakes = 0, aps = 0, chords = 0, expressions = 0;
            std::map<float, int> atTime;
            for (const auto& note : map.NoteList) {
                ++kinds[note.Type];
                holds += note.Type == 0 && !BeatmapModelExtension::IsTapOrDrag(note, map);
                fakes += note.Fake;
                aps += note.AP;
                if (!note.Fake)
                    chords += ++atTime[BeatmapModelExtension::StartTime(note, map)] == 2;
            }
            std::set<int> keys;
            for (const auto& a : map.AnimationList) {
                keys.insert(static_cast<int>(a.Key));
                expressions += a.ValueExpression;
            }
            EXPECT_EQ(map.Difficulty, chart.difficulty);
            EXPECT_EQ(map.BeatmapUID, chart.id);
            EXPECT_GT(holds, 0);
            switch (chart.style) {
            case ChartStyle::Tutorial:
                EXPECT_EQ(map.LineCount, 1);
                EXPECT_EQ(kinds[1] + kinds[2] + fakes, 0);
                EXPECT_FALSE(keys.contains(0) || keys.contains(4)) << "the tutorial line stays still";
                break;
            case ChartStyle::AllKinds:
                EXPECT_EQ(map.LineCount, 2);
                EXPECT_GT(kinds[1], 0);
                EXPECT_GT(kinds[2], 0);
                EXPECT_GT(fakes, 0);
                EXPECT_GT(aps, 0);
                EXPECT_GT(chords, 0);
                break;
            case ChartStyle::Motion:
                for (int key : {0, 2, 4, 12, 22})
                    EXPECT_TRUE(keys.contains(key)) << "animation key " << key;
                EXPECT_EQ(expressions, 1);
                break;
            case ChartStyle::Storyboard:
                ASSERT_EQ(map.StoryBoardObjects.size(), 3u);
                EXPECT_EQ(map.StoryBoardObjects[1].Data.rfind("@i18n:", 0), 0u);
                break;
            case ChartStyle::DragStream:
                // The dog route watches notes 101 to 116: drags a held key takes.
                EXPECT_EQ(map.LineCount, 1);
                EXPECT_EQ(kinds[2] + fakes, 0);
                ASSERT_GT(map.NoteList.size(), 117u);
                for (std::size_t k = 101; k <= 116; ++k)
                    EXPECT_EQ(map.NoteList[k].Type, 1) << "note " << k;
                break;
            case ChartStyle::Steady:
                EXPECT_EQ(map.LineCount, 1);
                EXPECT_EQ(kinds[1] + kinds[2] + fakes, 0);
                EXPECT_TRUE(map.StoryBoardObjects.empty()) << "no tutorial texts over the play";
                break;
            }
        }
}

// Energy of the low band (a one-pole low-pass at about 150 Hz) over [from, from + length) seconds.
double LowEnergy(const std::vector<float>& samples, double from, double length) {
    const auto begin = static_cast<std::size_t>(std::max(0.0, from) * 48000);
    const auto end = std::min(samples.size(), static_cast<std::size_t>((from + length) * 48000));
    double lp = 0, sum = 0;
    for (std::size_t i = begin; i < end; ++i) {
        lp += 0.02 * (samples[i] - lp);
        sum += lp * lp;
    }
    return sum / std::max<std::size_t>(1, end - begin);
}

TEST(ChartTimingTest, TheBeatGridIsHeardInTheSongs) {
    for (const auto& song : PackEntries()) {
        for (const auto& [file, plan] : Recordings(song)) {
            SCOPED_TRACE(file.string());
            const auto text = TestSupport::ReadFile(file);
            const std::vector<std::uint8_t> bytes(text.begin(), text.end());
            SonvareTest::KsoPlayer player;
            ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerCreate(player.Slot(), bytes.data(), bytes.size(), 1.0f), SONVARE_OK);
            ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_OK);
            SonvareTest::Buffer buffer;
            ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDetach(player, buffer.Slot()), SONVARE_OK);
            const auto left = SonvareTest::Channel(buffer, 0);
            // In the first phrase's second half the kick is on every beat: the low band right after a
            // beat is much louder than just before it.
            int heard = 0, asked = 0;
            for (int beat = 4; beat < 8 * plan->beatsPerBar; ++beat, ++asked) {
                const double t = plan->BeatTime(beat);
                heard += LowEnergy(left, t, 0.06) > 3 * LowEnergy(left, t - 0.03, 0.025);
            }
            EXPECT_GE(heard * 10, asked * 9) << heard << " of " << asked << " beats heard";
            // Half a beat off the grid there is no such rise.
            int offbeat = 0;
            for (int beat = 4; beat < 8 * plan->beatsPerBar; ++beat) {
                const double t = plan->BeatTime(beat + 0.5) + 0.08;
                offbeat += LowEnergy(left, t, 0.06) > 3 * LowEnergy(left, t - 0.03, 0.025);
            }
            EXPECT_LT(offbeat * 10, asked) << offbeat << " false beats";
            // Loud enough to play along, never clipped.
            double peak = 0, sum = 0;
            for (float v : left) {
                peak = std::max(peak, static_cast<double>(std::abs(v)));
                sum += static_cast<double>(v) * v;
            }
            const double rms = std::sqrt(sum / static_cast<double>(left.size()));
            EXPECT_LT(peak, 0.99);
            EXPECT_GT(rms, 0.05);
            EXPECT_LT(rms, 0.4);
        }
    }
}

} // namespace
} // namespace ContentPackTest
