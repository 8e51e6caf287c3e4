// The player's settings a play reads (device offset, flow speed, note size, hit sounds) and the replay records it hands over.
#include "src/Play/PlayScene.h"
#include "src/Play/PlaySession.h"

#include "PlaySupport.h"
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"
#include "src/Charts/GameSettings.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Judgements/PlayBack.h"
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using Charts::BeatmapLoader;
using Judgements::ResultStatus;
using Modifiers::Modifier;
using Play::PlaySession;
using Play::ResultHandOver;

namespace {

// Restores the play-wide values the settings step writes.
struct LoaderValuesScope {
    // Writes fixed defaults and does not save earlier values. The tests declare it before the
    // session, so it runs once the session is gone and the next test starts from known values.
    ~LoaderValuesScope() {
        BeatmapLoader::Delay = 0;
        BeatmapLoader::FlowSpeed = 1.0f;
        BeatmapLoader::Scale = 0;
        Charts::GameSettings::NoteScale = 1.0f;
        Charts::GameSettings::HitSndSet = 0;
        Charts::GameSettings::DisableHitSnd = false;
        Charts::GameSettings::EnableHitBiasIndicator = false;
        Charts::GameSettings::EnableAdLibEffect = true;
    }
};

// The other settings keep their defaults, so a difference in the play comes from the offset alone.
Charts::PlaySettings WithOffset(double milliseconds) {
    Charts::PlaySettings settings;
    settings.DeviceOffsetMilliseconds = milliseconds;
    return settings;
}

} // namespace

TEST(PlaySettingsStep, TheDeviceOffsetShiftsTheNotesAndTheLeadInButNotTheSongOffsetsLeadIn) {
    PlayTest::ModifierScope none({});
    LoaderValuesScope restore;
    struct Case {
        const char* name;
        bool withSettings;
        double deviceMs;
        float songOffset;
        float firstNote;
        float delay;
        float leadIn;
    };
    // Lead-in: 3 s, or longer when the first note + the device offset lies before 0 (the song
    // offset comes off only afterwards).
    const std::vector<Case> cases = {
        {"no settings: only the song offset", false, 0, 0.25f, 2.0f, -0.25f, 3.0f},
        {"a late device", true, 120, 0, 2.0f, 0.12f, 3.0f},
        {"device offset and song offset", true, 120, 0.5f, 2.0f, 0.12f - 0.5f, 3.0f},
        {"an early device lengthens the lead-in", true, -500, 0, 0.2f, -0.5f, 3.3f},
        {"the song offset does not", true, -500, 0.5f, 0.2f, -1.0f, 3.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = PlayTest::ChartBuilder().Taps(3, c.firstNote, 0.5f).Build();
        chart.SongOffset = c.songOffset;
        PlaySession::Options options;
        if (c.withSettings) {
            // The offset is copied into the hook, which can then be called at later rebuilds
            // without referring to the loop's case.
            options.ReadSettings = [ms = c.deviceMs] { return WithOffset(ms); };
        }
        // The constructor reads the settings and builds the field, so the checks that follow need
        // no frame.
        PlaySession session(chart, std::move(options));
        EXPECT_FLOAT_EQ(BeatmapLoader::Delay, c.delay);
        EXPECT_NEAR(session.Core().PrepareDuration(), c.leadIn, 1e-5f);
        EXPECT_NEAR(Audio::AudioTimeUpdater::Time(), -c.leadIn, 1e-5f);
        const auto& notes = session.Core().Field().Notes;
        EXPECT_FLOAT_EQ(notes[0]->From, c.firstNote + c.delay);
        // Keys at the shifted times are Exact hits.
        const auto keys = PlayTest::KeysFor(chart, {0, 1, 2}, c.delay);
        ASSERT_TRUE(session.RunUntil([&] { return session.Result().Status != ResultStatus::None; }, keys));
        EXPECT_EQ(session.Result().Statistic.Exact, 3);
    }
}

TEST(PlaySettingsStep, ARetryReadsTheSettingsAgain) {
    PlayTest::ModifierScope none({});
    LoaderValuesScope restore;
    auto chart = PlayTest::ChartBuilder().Taps(2, 2.0f, 0.5f).Build();
    double offset = 100;
    Charts::PlaySettings settings = WithOffset(offset);
    settings.NoteFlowSpeed = 2.0f; // clamped to 1.25
    settings.NoteSize = 0.4f;
    settings.HitSoundSetID = 2;
    settings.DisableHitSound = true;
    settings.EnableHitBiasIndicator = true;
    settings.EnableAdLibEffect = false;
    // The hook refers to offset and settings, so a later change to offset reaches the play at the
    // next read.
    PlaySession session(chart, {.TimeSavingRetryPolicy = "doubleclick", .ReadSettings = [&] {
                                    settings.DeviceOffsetMilliseconds = offset;
                                    return settings;
                                }});
    EXPECT_FLOAT_EQ(BeatmapLoader::Delay, 0.1f);
    EXPECT_FLOAT_EQ(BeatmapLoader::FlowSpeed, 2.0f);
    EXPECT_FLOAT_EQ(BeatmapLoader::Scale, 0.4f);
    // The stored size is an addition to the normal scale: 1 + 0.4 = 1.4.
    EXPECT_FLOAT_EQ(Charts::GameSettings::NoteScale, 1.4f);
    EXPECT_EQ(Charts::GameSettings::HitSndSet, 2);
    EXPECT_TRUE(Charts::GameSettings::DisableHitSnd);
    EXPECT_TRUE(Charts::GameSettings::EnableHitBiasIndicator);
    EXPECT_FALSE(Charts::GameSettings::EnableAdLibEffect);
    offset = -40; // changed in the pause menu's offset page
    // The new offset takes effect with the rebuild, so the retry must have finished before the
    // values are checked.
    session.NormalRetry();
    ASSERT_TRUE(session.RunUntil([&] { return !session.Retrying(); }));
    EXPECT_FLOAT_EQ(BeatmapLoader::Delay, -0.04f);
    // The second tap moves from 2.5 s to 2.46 s. The new delay replaces the old 0.1 s and is not
    // added to it.
    EXPECT_FLOAT_EQ(session.Core().Field().Notes[1]->From, 2.5f - 0.04f);
}

TEST(PlaySettingsStep, ReadsTheCurrentDevicesStoredOffsetFromTheConfiguration) {
    using Audio::DeviceSettings::AudioConfigurationExtension;
    TestSupport::TempFolder dir("play-settings");
    // Points the configuration at a file in a temporary folder, so the test does not touch the
    // player's own settings.
    Configurations::VexCfg::ResetForTesting(dir / "config.toml");
    // The last device's type and name together choose which stored offset a play uses.
    AudioConfigurationExtension::LastDeviceType = "ALSA";
    AudioConfigurationExtension::LastDeviceName = "Headphones";
    auto& config = Configurations::VexCfg::Config();
    AudioConfigurationExtension::SetDeviceOffset(config.AudioSetting, "ALSA", "Headphones", 135);
    // A second device of the same type, with another offset, shows that the name is compared as
    // well as the type.
    AudioConfigurationExtension::SetDeviceOffset(config.AudioSetting, "ALSA", "Speakers", -60);
    config.GameplaySetting.NoteFlowSpeed = 0.5f;
    config.GameplaySetting.NoteSize = 2.0f;
    config.GameplaySetting.HitSoundSetID = 1;
    const Charts::PlaySettings settings = Play::ReadPlaySettings();
    EXPECT_DOUBLE_EQ(settings.DeviceOffsetMilliseconds, 135);
    EXPECT_FLOAT_EQ(settings.GetCalculatedNoteFlowSpeed(), 1.25f);
    EXPECT_FLOAT_EQ(settings.GetNoteSize(), 1.0f);
    EXPECT_EQ(settings.HitSoundSetID, 1);
    // Beyond the stored range the offset is clamped to 800 ms.
    AudioConfigurationExtension::SetDeviceOffset(config.AudioSetting, "ALSA", "Headphones", 5000);
    // Reading again picks up the change at once, so the settings are not kept from the first call.
    EXPECT_DOUBLE_EQ(Play::ReadPlaySettings().DeviceOffsetMilliseconds, 800);
    // Device names and configuration are shared by the whole process, so they are reset before the
    // temporary folder goes away.
    AudioConfigurationExtension::LastDeviceType.clear();
    AudioConfigurationExtension::LastDeviceName.clear();
    Configurations::VexCfg::ResetForTesting("");
}

TEST(PlayRecords, ANormalPlayHandsOverOwnedReplayRecordsAndAReplayNone) {
    PlayTest::ModifierScope none({});
    auto chart = PlayTest::ChartBuilder().Taps(4, 2.0f, 0.5f).Hold(4.5f, 5.5f).Build();
    std::shared_ptr<const Play::PlayRecords> kept;
    std::vector<std::uint8_t> exported;
    std::size_t traces = 0;
    bool replay = false;
    auto& handOver = ResultHandOver::Current();
    handOver.Summary = [&](const Play::PlayEnd& end) {
        // Takes a share in the records and not a copy, so the checks below show whether they stay
        // valid without the session.
        kept = end.Records;
        // Exported at the moment of the summary, while the notes still hold the state of the
        // finished play.
        exported = GamePlay::HitObject::ExportHitObjectsRecords();
        traces = end.InputTrace.size();
        replay = end.Replay;
        return true;
    };
    std::vector<Judgements::InputTraceData> trace;
    std::vector<std::uint8_t> hitObjects;
    std::vector<Judgements::NoteJudgeRecord> notes;
    {
        PlaySession session(chart, {});
        ASSERT_TRUE(session.RunUntil([&] { return session.Result().Status != ResultStatus::None; },
                                     PlayTest::KeysFor(chart, {0, 1, 2, 3, 4})));
        ASSERT_NE(kept, nullptr);
        EXPECT_FALSE(replay);
        EXPECT_EQ(kept->InputTrace.size(), traces);
        // Five notes need five presses and five releases, so the trace has at least ten entries.
        EXPECT_GE(kept->InputTrace.size(), 10u);
        EXPECT_EQ(kept->HitObjects, exported);
        // These copies hold the contents from before the retry, to be compared with the shared
        // records afterwards.
        trace = kept->InputTrace;
        hitObjects = kept->HitObjects;
        // Must come before the retry, which replaces the field these notes belong to.
        notes = Judgements::RecordNoteJudges(session.Core().Field().Notes);
        // A retry frees the field and the trace; the records handed over stay whole.
        session.NormalRetry();
        ASSERT_TRUE(session.RunUntil([&] { return !session.Retrying(); }));
    }
    ASSERT_EQ(kept->InputTrace.size(), trace.size());
    EXPECT_EQ(kept->HitObjects, hitObjects);

    // The recorded play played back: nothing to record.
    kept.reset();
    std::vector<Judgements::InputReplayData> records;
    Judgements::PlayBackError error;
    ASSERT_TRUE(Judgements::PlayBackJID::ConvertInputRecords(trace, records, error));
    {
        // The input comes from the recorded trace, so no keys are scripted for this run. The
        // records are moved into the playback and are not used here again.
        PlaySession session(chart, {},
                            std::make_unique<Judgements::PlayBackJID>(std::move(records), notes, true));
        ASSERT_TRUE(session.RunUntil([&] { return session.Result().Status != ResultStatus::None; }));
    }
    // The flag proves that the summary ran for the replay, so the null below is what it handed
    // over.
    EXPECT_TRUE(replay);
    EXPECT_EQ(kept, nullptr);
    // The hook refers to local variables of this test and has to be removed before they go out of
    // scope.
    handOver = {};
}

TEST(PlaySettingsStep, ChordNotesAreMarkedWhenTheSettingAsks) {
    PlayTest::ModifierScope none({});
    LoaderValuesScope restore;
    // 0.00005 s apart: a chord; 0.0002 s apart: not.
    auto chart = PlayTest::ChartBuilder(2).Tap(2.0f, 0).Tap(2.00005f, 1).Tap(3.0f, 0).Tap(3.0002f, 1).Build();
    for (const bool highlight : {true, false}) {
        SCOPED_TRACE(highlight);
        Charts::PlaySettings settings;
        settings.HighlightChord = highlight;
        PlaySession session(chart, {.ReadSettings = [settings] { return settings; }});
        std::vector<bool> chords;
        // The marks are set while the field is built, so they can be read before the first frame.
        for (const auto& note : session.Core().Field().Notes) {
            chords.push_back(note->IsMultipleHit);
        }
        // The first pair follows the setting; the second stays unmarked in both runs, because its
        // notes are too far apart.
        EXPECT_EQ(chords, (std::vector<bool>{highlight, highlight, false, false}));
    }
}
