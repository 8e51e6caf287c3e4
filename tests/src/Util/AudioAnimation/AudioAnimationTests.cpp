// Volume fades: to the preset's volume, every player but sound effects, players gone mid-fade.
#include "src/Util/AudioAnimation/AudioAnimationUtils.h"

#include "tests/src/Sonvare/SonvareBindingSupport.h"

#include "engine/core/Application.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"

#include <gtest/gtest.h>

namespace {

using Sonvare::Model::VolumePreset;
using Util::AudioAnimationUtils;

// Runs fades on a virtual clock that moves 0.1 s per frame, so results do not depend on real time.
// Music takes its preset volume from music_ and sound effects use a fixed 0.4.
class VolumeFades : public SonvareBindingTest::PlayerManagerTest {
protected:
    void SetUp() override {
        Engine::Application::Initialize(
            Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 0.1});
        manager_.SetPresetProvider(VolumePreset::BGMVolume, [this] { return music_; });
        manager_.SetPresetProvider(VolumePreset::SndVolume, [] { return 0.4f; });
    }
    void TearDown() override { Engine::Application::Shutdown(); }
    static void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose a frame: 0.6 s gives 6.5, cut to 6.
        Engine::Application::RunFrames(static_cast<int>(seconds * 10 + 0.5));
    }
    float music_ = 0.8f;
};

TEST_F(VolumeFades, APlayerEasesToItsPresetVolumeWithQuadIn) {
    auto song = manager_.CreateJuceAudioSourcePlayer(0.0f);
    song->SetVolume(0.2f);
    AudioAnimationUtils::TweskaToCurrentVolume(manager_, *song, 1.0f);
    // Five of ten frames: 0.2 + 0.6 x 0.25 = 0.35. The tolerance is narrower than one frame of
    // movement, so the frame count has to be exact.
    Seconds(0.5);
    // Quad in at half time: a quarter of the way.
    EXPECT_NEAR(song->Volume(), 0.2f + 0.6f * 0.25f, 0.02f);
    // Brings the total to 1.1 s, just past the end, where the volume must be exactly the target.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(song->Volume(), 0.8f);
}

// An unmanaged player has no preset volume to move to. The wait is twice the fade length, so a
// late change would show.
TEST_F(VolumeFades, UnmanagedPlayersAreLeftAlone) {
    auto song = manager_.CreateJuceAudioSourcePlayer(VolumePreset::Unmanaged, 0.0f);
    song->SetVolume(0.3f);
    AudioAnimationUtils::TweskaToCurrentVolume(manager_, *song, 0.5f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(song->Volume(), 0.3f);
}

// Fades act on the weight, not on the volume. The argument is a target and not a factor: the
// second fade reaches 0.5 from 0, which multiplying could never do.
TEST_F(VolumeFades, FadesMoveEveryWeightButTheSoundEffects) {
    auto song = manager_.CreateJuceAudioSourcePlayer(0.0f);
    auto other = manager_.CreateJuceAudioSourcePlayer(0.0f);
    auto sound = manager_.CreateJuceSoundPlayer(0.0f);
    // Differs from both fade targets, so any fade reaching the sound player would be noticed.
    sound->SetVolumeWeight(0.7f);
    AudioAnimationUtils::FadeAllAudiosMultiply(manager_, 0.0f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(song->VolumeWeight(), 0.0f);
    EXPECT_FLOAT_EQ(other->VolumeWeight(), 0.0f);
    EXPECT_FLOAT_EQ(sound->VolumeWeight(), 0.7f);
    AudioAnimationUtils::FadeAllAudiosMultiply(manager_, 0.5f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(song->VolumeWeight(), 0.5f);
    EXPECT_FLOAT_EQ(sound->VolumeWeight(), 0.7f);
}

// The fade must not keep using a player that its owner has released. The frames after the reset
// run past the point where the fade would have ended, and the test passes if they complete without
// a crash.
TEST_F(VolumeFades, APlayerDisposedDuringAFadeIsNotTouched) {
    auto song = manager_.CreateJuceAudioSourcePlayer(0.0f);
    AudioAnimationUtils::FadeAllAudiosMultiply(manager_, 0.0f);
    Seconds(0.2);
    song.reset();
    Seconds(0.5);
    SUCCEED();
}

} // namespace
