// The framework audio module over Sonvare players on the manual Null device, with frames of 1/8 s:
// the gain of constant signals in the rendered output shows each player's volume.
#include "src/Quenta/Audio/AudioManager.h"

#include "tests/src/Sonvare/SonvareBindingSupport.h"
#include "tests/support/TestSupport.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

namespace Music {
// Plays constant signals through the framework's audio manager and reads the volume of each player
// from the rendered samples. The fixture writes the clips and two resource tables into a temporary
// folder, starts an application on a virtual clock and puts the manual player manager behind the
// audio players. Fades advance when a test runs frames, and sound comes out when it renders, so
// each point of a fade can be checked exactly. Setup has to come before any other manager call,
// and Reset ends the run.
enum class Track { Calm, Loud, Silent };
}
QUENTA_ENUM_NAMES(Music::Track, Calm, Loud, Silent);

namespace {

using Music::Track;
using Quenta::Audio::AudioManager;
using Quenta::Audio::AudioPlayerType;
using SonvareBindingTest::Left;

// With every sample equal, a rendered sample is simply the clip's value times the volume, whatever
// the playback position.
std::string Constant(float value, double seconds) {
    auto data = SonvareBindingTest::Ones(48000, 2, static_cast<int64_t>(48000 * seconds));
    for (int c = 0; c < 2; ++c)
        for (int64_t i = 0; i < data->Frames(); ++i)
            data->Channel(c)[i] = value;
    const auto wav = SonvareBindingTest::Wav(*data);
    return {wav.begin(), wav.end()};
}

class FrameworkAudio : public SonvareBindingTest::PlayerManagerTest {
protected:
    // 0.125 has an exact binary form, so 4 frames are exactly 0.5 s and 8 are exactly 1 s, with no
    // drift against the fade length.
    static constexpr float Frame = 0.125f;
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        // With the virtual clock each frame advances time by the fixed step, so the results do not
        // depend on how fast the test runs.
        Engine::Application::Initialize(
            Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = Frame});
        Engine::TaskScheduler::Install();
        Engine::PlayerPrefs::SetPathForTesting(content_.Path() / "prefs.json");
        // The table files name their enum by text, so the type has to be registered before Setup
        // loads them.
        Quenta::Audio::AudioResourceTypes::Register<Track>();
        // The three clips have different levels (1.0, 0.5 and 0.25), so the measured gain also
        // tells which clip is playing. Two last 20 s and outlast their tests; the third is 1 s
        // long, the length PlaySnd reports.
        TestSupport::WriteFile(content_ / "Audio/calm.wav", Constant(1.0f, 20));
        TestSupport::WriteFile(content_ / "Audio/loud.wav", Constant(0.5f, 20));
        TestSupport::WriteFile(content_ / "Audio/other.wav", Constant(0.25f, 1));
        const std::string type = Quenta::EnumNames::FullName(typeid(Track));
        TestSupport::WriteFile(content_ / "Tables/a.audio.json", R"({"Enum": ")" + type + R"(", "Items": [
            {"Name": "Calm", "Identifier": 0, "Clip": "Audio/calm.wav"},
            {"Name": "Loud", "Identifier": 1, "Clip": "Audio/loud.wav"}]})");
        // Identifier 0 is listed again with another clip, to show which table wins.
        TestSupport::WriteFile(content_ / "Tables/b.audio.json", R"({"Enum": ")" + type + R"(", "Items": [
            {"Name": "Calm", "Identifier": 0, "Clip": "Audio/other.wav"},
            {"Name": "Silent", "Identifier": 2, "Clip": "Audio/other.wav"}]})");
        Engine::Resources::SetRoot(content_.Path());
        Quenta::Audio::AudioPlayer::UsePlayerManager(&manager_);
    }
    // The audio manager is reset first, while the player manager and the application its objects
    // use are still there.
    void TearDown() override {
        AudioManager::Reset();
        Quenta::Audio::AudioPlayer::UsePlayerManager(nullptr);
        Engine::Resources::SetRoot({});
        Engine::PlayerPrefs::SetPathForTesting({});
        Engine::Application::Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
    // Runs frames, then renders a short block and returns its last left sample.
    float GainAfter(int frames) {
        Engine::Application::RunFrames(frames);
        // Rendering does not run frames, so a fade stays where the last frame left it, and
        // GainAfter(0) reads the present volume.
        const auto out = Render(480);
        return Left(out, 479);
    }
    TestSupport::TempFolder content_{"quenta-audio"};
};

TEST_F(FrameworkAudio, CallsBeforeSetupDoNothing) {
    EXPECT_FALSE(AudioManager::Enabled());
    EXPECT_EQ(AudioManager::GetVolume(AudioPlayerType::BGMPlayer), 0.0f);
    AudioManager::SetVolume(AudioPlayerType::BGMPlayer, 0.9f);
    EXPECT_EQ(AudioManager::PlaySnd(Track::Calm), 0.0f);
    AudioManager::SetBGM(Track::Calm);
    EXPECT_EQ(AudioManager::Player(), nullptr);
    // The ignored SetVolume must not leave a preference either, or 0.9 would become the start
    // volume at the next Setup.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Vexutools.Audio.Volume.BGMPlayer"));
}

TEST_F(FrameworkAudio, SetupMakesThePersistentObjectWithTheTablesVolumes) {
    AudioManager::Setup("Tables");
    ASSERT_TRUE(AudioManager::Enabled());
    ASSERT_NE(Engine::GameObject::Find("[Audio Manager]"), nullptr);
    auto* player = AudioManager::Player();
    // Music and background sound repeat until they are replaced or stopped, while single sounds
    // end by themselves.
    EXPECT_TRUE(player->Player(AudioPlayerType::BGMPlayer).Source->Loop());
    EXPECT_TRUE(player->Player(AudioPlayerType::BGSPlayer).Source->Loop());
    EXPECT_FALSE(player->Player(AudioPlayerType::SndPlayer).Source->Loop());
    EXPECT_EQ(AudioManager::GetVolume(AudioPlayerType::BGMPlayer), 0.5f);
    EXPECT_EQ(AudioManager::GetVolume(AudioPlayerType::BGSPlayer), 0.5f);
    EXPECT_EQ(AudioManager::GetVolume(AudioPlayerType::SndPlayer), 1.0f);
    EXPECT_EQ(player->Player(AudioPlayerType::SndPlayer).VolumeKey, "Vexutools.Audio.Volume.SndPlayer");
    // Three identifiers; Calm of the table loaded first (a.audio.json) stays.
    EXPECT_EQ(AudioManager::ResourcesList().size(), 3u);
    EXPECT_EQ(AudioManager::ResourcesList().at(Quenta::EnumIdentifier::Wrap(Track::Calm))->Name(),
              "Audio/calm.wav");
    AudioManager::Setup("Tables");
    EXPECT_EQ(AudioManager::ResourcesList().size(), 3u) << "a second Setup does nothing";
}

TEST_F(FrameworkAudio, CrossFadeEasesOutTheOldTrackThenInTheNewOne) {
    AudioManager::Setup("Tables");
    // Nothing playing yet: the first track starts at once, fading in from 0 (quadratic out).
    AudioManager::SetBGM(Track::Calm);
    EXPECT_NEAR(GainAfter(0), 0.0f, 1e-3f);
    EXPECT_NEAR(GainAfter(4), 0.5f * 0.75f, 0.02f); // 0.5 s: 1 - (1 - 0.5)^2 = 0.75 of 0.5
    // 4 and 5 frames make 1.125 s, just past the 1 s fade, so the full BGM volume of 0.5 is
    // reached.
    EXPECT_NEAR(GainAfter(5), 0.5f, 1e-3f);
    // A transition: the calm signal (1.0) fades out over 1 s, then the loud one (0.5) fades in
    // over 1 s, both with a quadratic-out ease of the BGM volume 0.5.
    AudioManager::SetBGM(Track::Loud);
    const auto quadOut = [](float t) { return 1 - (1 - t) * (1 - t); };
    struct Point {
        int frame; // frames of 1/8 s since the transition began
        float gain;
    };
    // The fades follow each other and do not overlap. At frame 4 the old track is at 0.5 × (1 -
    // 0.75) = 0.125, and at frame 8 there is silence. At frame 12 the new one is at 0.5 × 0.5 ×
    // 0.75 = 0.1875, and from frame 16 it stays at 0.25.
    const Point curve[] = {{1, 0.5f * (1 - quadOut(0.125f))},
                           {4, 0.5f * 0.25f},
                           {7, 0.5f * (1 - quadOut(0.875f))},
                           {8, 0.0f},
                           {9, 0.5f * 0.5f * quadOut(0.125f)},
                           {12, 0.5f * 0.5f * 0.75f},
                           {16, 0.25f},
                           {20, 0.25f}};
    // Points count from the start of the transition but GainAfter runs further frames, so it gets
    // the difference: from point 1 to point 4 it runs 3.
    int at = 0;
    for (const auto& [frame, gain] : curve) {
        EXPECT_NEAR(GainAfter(frame - at), gain, 1e-3f) << "frame " << frame;
        at = frame;
    }
    EXPECT_EQ(AudioManager::Player()->Player(AudioPlayerType::BGMPlayer).Source->Clip()->Name(),
              "Audio/loud.wav");
}

TEST_F(FrameworkAudio, WithoutTransitionTheTrackSwitchesAtTheStartPosition) {
    AudioManager::Setup("Tables");
    // False leaves out the fade, so the full gain of 0.5 must be there before any frame has run.
    AudioManager::SetBGM(Track::Calm, false, 2.5f);
    auto& source = *AudioManager::Player()->Player(AudioPlayerType::BGMPlayer).Source;
    EXPECT_NEAR(source.Time(), 2.5f, 0.02f);
    EXPECT_NEAR(GainAfter(0), 0.5f, 1e-3f);
}

TEST_F(FrameworkAudio, TheNewestTargetWinsWhenTransitionsFollowQuickly) {
    AudioManager::Setup("Tables");
    // Something must already be playing, or the next call would start its track at once instead of
    // fading the old one out first.
    AudioManager::SetBGM(Track::Silent, false);
    AudioManager::SetBGM(Track::Calm);
    // After 0.25 s the first transition is still in its fade-out. The call for Loud must replace
    // Calm as the target, not wait behind it.
    Engine::Application::RunFrames(2);
    AudioManager::SetBGM(Track::Loud);
    // 20 frames are 2.5 s, longer than a whole fade-out and fade-in. The gain then tells the clips
    // apart: Loud gives 0.25, Calm would give 0.5 and Silent 0.125.
    Engine::Application::RunFrames(20);
    EXPECT_EQ(AudioManager::Player()->Player(AudioPlayerType::BGMPlayer).Source->Clip()->Name(),
              "Audio/loud.wav");
    EXPECT_NEAR(GainAfter(0), 0.25f, 1e-3f);
}

TEST_F(FrameworkAudio, StopFadesOutAndLeavesNothingPlayingAtFullVolume) {
    AudioManager::Setup("Tables");
    AudioManager::SetBGM(Track::Calm, false);
    AudioManager::StopBGM(true);
    // Half of the 1 s fade-out: 0.5 × (1 - 0.75) = 0.125.
    EXPECT_NEAR(GainAfter(4), 0.125f, 0.02f);
    Engine::Application::RunFrames(16);
    auto& bgm = AudioManager::Player()->Player(AudioPlayerType::BGMPlayer);
    EXPECT_EQ(bgm.Source->Clip(), nullptr);
    // The fade ended at volume 0, but the source is back at 0.5 once its clip is gone. Left at 0,
    // it would no longer match the player's set volume.
    EXPECT_FLOAT_EQ(bgm.Source->Volume(), 0.5f);
    EXPECT_NEAR(GainAfter(0), 0.0f, 1e-6f);
}

TEST_F(FrameworkAudio, SoundsPlayOnceAndReportTheirLength) {
    AudioManager::Setup("Tables");
    AudioManager::SetVolume(AudioPlayerType::SndPlayer, 0.8f);
    EXPECT_FLOAT_EQ(AudioManager::PlaySnd(Track::Silent), 1.0f);
    const auto out = Render(960);
    // The clip's level 0.25 times the sound volume 0.8 gives 0.2.
    EXPECT_NEAR(Left(out, 959), 0.25f * 0.8f, 1e-3f);
    // This enum is in no table. PlaySnd then reports a length of 0 instead of failing.
    enum class Unlisted { X };
    EXPECT_EQ(AudioManager::PlaySnd(Unlisted::X), 0.0f);
}

TEST_F(FrameworkAudio, AVolumeSetNowIsTheStartVolumeOfTheNextRun) {
    AudioManager::Setup("Tables");
    AudioManager::SetVolume(AudioPlayerType::BGSPlayer, 0.3f);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("Vexutools.Audio.Volume.BGSPlayer"), 0.3f);
    AudioManager::Reset();
    AudioManager::Setup("Tables");
    EXPECT_FLOAT_EQ(AudioManager::GetVolume(AudioPlayerType::BGSPlayer), 0.3f);
    EXPECT_FLOAT_EQ(AudioManager::Player()->Player(AudioPlayerType::BGSPlayer).Source->Volume(), 0.3f);
}

TEST_F(FrameworkAudio, APresetReplacesTheSceneMusicAndKeepLeavesIt) {
    AudioManager::Setup("Tables");
    auto table = std::make_shared<Quenta::Audio::AudioResourcesOf<Track>>();
    const std::vector<Track> members = {Track::Calm, Track::Loud, Track::Silent};
    // OnEnable makes one item per member, in the given order and without a clip. Just Loud gets
    // one below, so looking up 0 finds an item but no clip.
    table->OnEnable(members);
    EXPECT_EQ(table->Items.size(), 3u);
    EXPECT_EQ(table->Items[1].Name, Quenta::EnumIdentifier::Wrap(Track::Loud).ToString());
    table->Items[1].Clip = AudioManager::ResourcesList().at(Quenta::EnumIdentifier::Wrap(Track::Loud));
    EXPECT_EQ(table->GetClip(0), nullptr);
    auto* object = Engine::GameObject::Create("scene music");
    // The object is inactive while the component is added and filled. The preset takes effect when
    // the object is activated, and by then both entries must be set.
    object->SetActive(false);
    auto* preset = object->AddComponent<Quenta::Audio::AudioPreset>();
    preset->BGM = {table, Quenta::Audio::AudioPreset::AudioBehaviour::Replace, 1, 0.0f};
    // Both entries name the same table and the same track, 1 for Loud, so the behaviour alone
    // explains why the BGS player stays without a clip.
    preset->BGS = {table, Quenta::Audio::AudioPreset::AudioBehaviour::Keep, 1, 0.0f};
    object->SetActive(true);
    Engine::Application::RunFrames(12);
    auto* player = AudioManager::Player();
    EXPECT_EQ(player->Player(AudioPlayerType::BGMPlayer).Source->Clip()->Name(), "Audio/loud.wav");
    EXPECT_EQ(player->Player(AudioPlayerType::BGSPlayer).Source->Clip(), nullptr);
}

} // namespace
