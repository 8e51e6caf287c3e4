// Sound effects on the manual Null device: decoding once, presets, failures, and the hit sound's onset in a play.
#include "src/Audio/SndPlayer.h"

#include "engine/core/Clock.h"
#include "src/Audio/AudioTimeUpdater.h"

#include "PlaySupport.h"
#include "src/Charts/GameSettings.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace {

using Sonvare::Model::VolumePreset;

class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        auto& device = manager_.DeviceMgr();
        device.SetCurrentOutputDeviceType("Null");
        device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
        device.Initialize();
        snd_ = std::make_unique<Audio::SndPlayer>(manager_, [this](const std::string& uri) {
            requested_.push_back(uri);
            const auto path = std::filesystem::path(ORVANE_BUILD_CONTENT_DIR) /
                              (uri.substr(std::string("resources:///").size()) + ".bytes");
            if (!std::filesystem::exists(path)) {
                return std::optional<std::vector<std::uint8_t>>();
            }
            const std::string text = TestSupport::ReadFile(path);
            return std::optional(std::vector<std::uint8_t>(text.begin(), text.end()));
        });
        Audio::SndPlayer::SetInstance(snd_.get());
    }
    ~SoundTest() override {
        Audio::SndPlayer::SetInstance(nullptr);
        snd_.reset();
        Charts::GameSettings::HitSndSet = 0;
        Charts::GameSettings::DisableHitSnd = false;
    }
    std::vector<float> Render(std::uint32_t frames) { return manager_.DeviceMgr().RenderNullOutput(frames); }
    // The first frame of out (interleaved stereo) louder than the threshold, or -1.
    static std::int64_t Onset(const std::vector<float>& out, float threshold = 1e-3f) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (std::fabs(out[i]) > threshold) {
                return static_cast<std::int64_t>(i / 2);
            }
        }
        return -1;
    }

    Sonvare::Service::PlayerManager manager_;
    std::unique_ptr<Audio::SndPlayer> snd_;
    std::vector<std::string> requested_;
};

} // namespace

TEST_F(SoundTest, SoundsDecodeOnceAtTheDeviceRateAndPlayByPreset) {
    const double rate = snd_->PlayerTargetSampleRate();
    EXPECT_GT(rate, 0.0);
    const float length = snd_->Play("hit+drag", VolumePreset::UIVolume, -1.0f);
    EXPECT_GT(length, 0.0f);
    EXPECT_LT(length, 2.0f);
    snd_->Play("hit+drag", 0.5f);
    EXPECT_EQ(requested_, std::vector<std::string>{"resources:///Snd/hit+drag"});
    EXPECT_TRUE(snd_->IsLoaded("hit+drag"));
    // A per-hit volume plays on the unmanaged player at the sound setting times the factor.
    snd_->Player(VolumePreset::SndVolume).SetVolume(0.8f);
    snd_->Play("drag", 0.75f);
    EXPECT_FLOAT_EQ(snd_->Player(VolumePreset::Unmanaged).Volume(), 0.6f);
    // A missing sound plays nothing, is not cached, and is tried again.
    EXPECT_EQ(snd_->Play("no_such_sound", VolumePreset::UIVolume, -1.0f), 0.0f);
    EXPECT_EQ(snd_->Play("no_such_sound", VolumePreset::UIVolume, -1.0f), 0.0f);
    EXPECT_FALSE(snd_->IsLoaded("no_such_sound"));
    EXPECT_THROW(snd_->PrepareSnd("no_such_sound"), std::runtime_error);
    snd_->ClearAllLoaded();
    EXPECT_FALSE(snd_->IsLoaded("hit+drag"));
}

// The start-of-play sound is named with a backslash between its folder and its file.
TEST_F(SoundTest, ABackslashInASoundsNameIsAFolderOfTheSoundContent) {
    EXPECT_GT(snd_->Play("UI_Buttons_Pack2\\Button_17_Pack2", VolumePreset::UIVolume, -1.0f), 0.0f);
    EXPECT_EQ(requested_, std::vector<std::string>{"resources:///Snd/UI_Buttons_Pack2/Button_17_Pack2"});
    EXPECT_TRUE(snd_->IsLoaded("UI_Buttons_Pack2\\Button_17_Pack2"));
}

TEST_F(SoundTest, EachHitSoundSetPreparesExactlyTheSoundsItPlays) {
    struct Case {
        std::int32_t set;
        bool disabled;
        std::set<std::string> prepared;
    };
    const std::vector<Case> cases = {
        {0, false, {"hit+drag", "drag"}},
        {1, false, {"hit_another+drag_hard", "drag_hard"}},
        {2, false, {"old_hit+drag_hard", "drag_hard"}},
        {3, false, {"Sfx_Hit_ReRa_Type2", "drag"}},
        {4, false, {"Sfx_Hit_ReRa_Type1", "drag"}},
        {5, false, {}},
        {0, true, {}},
    };
    for (const auto& c : cases) {
        snd_->ClearAllLoaded();
        requested_.clear();
        Charts::GameSettings::HitSndSet = c.set;
        Charts::GameSettings::DisableHitSnd = c.disabled;
        Judgements::PrepareSoundEffects(*snd_);
        std::set<std::string> prepared;
        for (const auto& uri : requested_) {
            prepared.insert(uri.substr(std::string("resources:///Snd/").size()));
        }
        EXPECT_EQ(prepared, c.prepared) << c.set;
        // Every sound the set plays is now cached: hits decode nothing during the play.
        Judgements::PlayFeedback feedback;
        requested_.clear();
        feedback.PlayHitSnd(GamePlay::HitType::Tap, GamePlay::JudgeLevel::Exact);
        feedback.PlayHitSnd(GamePlay::HitType::Drag, GamePlay::JudgeLevel::Good);
        feedback.PlayHitSnd(GamePlay::HitType::Hold, GamePlay::JudgeLevel::Perfect);
        EXPECT_TRUE(requested_.empty()) << c.set;
    }
}

TEST_F(SoundTest, AHitPutsItsSoundsOnsetAtTheHitsSample) {
    // The sound's own lead before its first audible sample.
    Render(1024);
    snd_->Play("hit+drag", 1.0f);
    const std::int64_t lead = Onset(Render(48000));
    ASSERT_GE(lead, 0);
    Render(96000); // let it end

    PlayTest::ModifierScope none({});
    Judgements::PlayFeedback feedback;
    Judgements::PrepareSoundEffects(*snd_);
    auto chart = PlayTest::ChartBuilder().Tap(1.0f).Build();
    Judgements::HeadlessPlay play(chart, {.FrameRate = 60.0f});
    const double rate = snd_->PlayerTargetSampleRate();
    const std::vector<Judgements::ScriptedKey> keys = {{1.0, Engine::KeyCode::Space, true},
                                                       {1.05, Engine::KeyCode::Space, false}};
    // The audio clock runs with the frame clock: when a frame runs, the device has played every
    // sample up to the frame's instant, so a sound started in the frame sounds from there on.
    std::vector<float> out;
    std::int64_t rendered = 0;
    const std::int64_t start = play.Time().RealTimeNanoseconds();
    const auto frameNs = static_cast<std::int64_t>(std::llround(1e9 / 60.0));
    while (play.SongTime() < 1.5f) {
        const auto now = static_cast<std::int64_t>(std::llround(
            static_cast<double>(play.Time().RealTimeNanoseconds() + frameNs - start) * 1e-9 * rate));
        const auto block = Render(static_cast<std::uint32_t>(now - rendered));
        out.insert(out.end(), block.begin(), block.end());
        rendered = now;
        play.Frame(keys);
    }
    const auto tail = Render(4800);
    out.insert(out.end(), tail.begin(), tail.end());
    ASSERT_EQ(play.Result().Statistic.Exact, 1);
    const std::int64_t onset = Onset(out) - lead;
    const auto expected = static_cast<std::int64_t>(
        std::llround(static_cast<double>(play.InstantOf(1.0) - start) * 1e-9 * rate));
    const std::int64_t block = static_cast<std::int64_t>(std::llround(rate / 60.0));
    EXPECT_GE(onset, expected - 1) << "before the hit";
    EXPECT_LE(onset, expected + block) << "more than one block after the hit";
}

// Two presses 5 ms apart that one frame judges: each hit sound starts the lead after its own press,
// so the two are 5 ms apart in the output, and the first lands on its instant's sample. (The two
// sounds overlap: the second is what the pair adds to the first played alone.)
TEST_F(SoundTest, TwoPressesInOneFrameSoundFiveMillisecondsApart) {
    Judgements::PrepareSoundEffects(*snd_);
    Judgements::PlayFeedback feedback;
    // A live play's clock: the presses are stamped on the real engine clock.
    const bool wasVirtual = Engine::Clock::IsVirtual();
    Engine::Clock::UseVirtualClock(false);
    const Audio::EngineTimeSource engineTime;
    const Audio::AudioTimeUpdater clock(engineTime);
    Charts::GameSettings::HitSoundLead = 0.02;
    const double rate = snd_->PlayerTargetSampleRate();
    const auto run = [&](bool both) {
        Render(4800);
        const std::int64_t next =
            Engine::Clock::FromSteadyNanoseconds(manager_.DeviceMgr().GetCurrentAudioDeviceNextFrameTime());
        const std::int64_t first = next + 2'000'000;
        feedback.PlayPressHitSnd(GamePlay::HitType::Tap, GamePlay::JudgeLevel::Exact, first);
        if (both)
            feedback.PlayPressHitSnd(GamePlay::HitType::Tap, GamePlay::JudgeLevel::Exact, first + 5'000'000);
        auto out = Render(24000);
        Render(96000); // let them end
        return out;
    };
    // The sound's own silence before its first audible sample, from an unscheduled start.
    Render(1024);
    snd_->Play("hit+drag", 1.0f);
    const std::int64_t silence = Onset(Render(48000));
    ASSERT_GE(silence, 0);
    Render(96000);

    const auto alone = run(false);
    const auto pair = run(true);
    Charts::GameSettings::HitSoundLead = 0;
    Engine::Clock::UseVirtualClock(wasVirtual);
    std::vector<float> second(pair.size());
    for (std::size_t i = 0; i < pair.size(); ++i)
        second[i] = pair[i] - alone[i];
    const std::int64_t a = Onset(alone);
    const std::int64_t b = Onset(second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NEAR(static_cast<double>(a - silence), 0.022 * rate, 1.0) << "the first at press + lead";
    EXPECT_NEAR(static_cast<double>(b - a) / rate * 1000.0, 5.0, 0.1);
}
