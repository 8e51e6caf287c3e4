// The player manager's registry and volume presets, the gain rule, and the players' disposal.
#include "SonvareBindingSupport.h"

#include "src/Common/Native/ObjectDisposedException.h"
#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioFormatReader.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"
#include "src/Sonvare/Util/KeyNotFoundException.h"

namespace SonvareBindingTest {
namespace {

using Sonvare::Model::VolumePreset;

// Follows volume from the settings to the rendered samples and players from registration to
// disposal. Creating a player registers it with the manager, which gives it the volume of its
// preset, and ApplySettingChanges passes later changes on. The tests measure the native gain by
// playing a constant 1.0 from a shared buffer, so the output level equals the gain. Sounds still
// playing add up in the output, so a test that measures twice first renders the rest of the
// earlier one.
class PlayerRegistryTest : public PlayerManagerTest {
protected:
    // A sound player with a constant buffer ready to play.
    void SetUp() override {
        // 4800 mono frames last longer than the 1024 that LevelOf renders. The reader ends with
        // this method, while the buffer made from it stays usable.
        auto reader = Sonvare::Audio::JuceAudioFormatReader::FromBytes(Wav(*Ones(48000, 1, 4800)));
        ones_ = Sonvare::Audio::JuceAudioBuffer::FromFormatReader(*reader);
    }
    // The level the player renders a constant 1.0 at, after its gain ramp has settled.
    float LevelOf(Sonvare::Audio::JuceSoundPlayer& player) {
        // Sample 1000 is late enough for the gain ramp to be over. Of the 4800 frames, 3776 are
        // still to play on return, so a second measurement needs them rendered first.
        player.Play(*ones_);
        const auto out = Render(1024);
        return Left(out, 1000);
    }
    std::unique_ptr<Sonvare::Audio::JuceAudioBuffer> ones_;
};

TEST_F(PlayerRegistryTest, PlayersGetTheirPresetVolumeAtRegistrationAndFollowSettingChanges) {
    float music = 0.8f;
    float effects = 0.4f;
    manager_.SetPresetProvider(VolumePreset::BGMVolume, [&] { return music; });
    manager_.SetPresetProvider(VolumePreset::SndVolume, [&] { return effects; });
    auto song = manager_.CreateJuceAudioSourcePlayer(0.0f);
    auto sound = manager_.CreateJuceSoundPlayer(0.0f);
    // Neither player was given a preset: song players start on the music volume, sound players on
    // the effects volume.
    EXPECT_FLOAT_EQ(song->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(sound->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(LevelOf(*sound), 0.4f) << "the volume reached the native gain";

    effects = 0.25f;
    EXPECT_FLOAT_EQ(sound->Volume(), 0.4f) << "a new setting waits for ApplySettingChanges";
    manager_.ApplySettingChanges(VolumePreset::SndVolume);
    EXPECT_FLOAT_EQ(sound->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(song->Volume(), 0.8f) << "other presets are left alone";
    // Plays out the 3776 frames left by the first LevelOf, which would otherwise add to the second
    // measurement.
    Render(4800);
    EXPECT_FLOAT_EQ(LevelOf(*sound), 0.25f);
}

TEST_F(PlayerRegistryTest, ApplySettingChangesBeforeAnyReadLeavesTheReadToThePlayers) {
    int calls = 0;
    // Counts the reads, to show when the cache is used and when the provider is asked.
    manager_.SetPresetProvider(VolumePreset::UIVolume, [&] {
        ++calls;
        return 0.3f;
    });
    manager_.ApplySettingChanges(VolumePreset::UIVolume);
    EXPECT_EQ(calls, 0) << "nothing cached, no player: the provider is not asked";
    auto sound = manager_.CreateJuceSoundPlayer(0.0f);
    // The first use of the preset finds no cached value, so it asks the provider once.
    sound->SetVolumePreset(VolumePreset::UIVolume);
    EXPECT_EQ(calls, 1);
    manager_.ApplySettingChanges(VolumePreset::UIVolume);
    EXPECT_EQ(calls, 2) << "cached now: re-read once, then the player takes the cache";
    EXPECT_FLOAT_EQ(manager_.GetVolume(VolumePreset::UIVolume), 0.3f);
    EXPECT_EQ(calls, 2);
}

TEST_F(PlayerRegistryTest, AnUnmanagedPlayerKeepsTheVolumeItGotAtRegistration) {
    auto player = manager_.CreateJuceAudioSourcePlayer(VolumePreset::Unmanaged, 0.3f);
    EXPECT_EQ(player->VolumePreset(), VolumePreset::Unmanaged);
    // The 0.3 passed at creation does not show up as the volume. The player reads 0.75, the music
    // preset's value, and keeps it because later changes skip unmanaged players.
    EXPECT_FLOAT_EQ(player->Volume(), 0.75f) << "registration applied the music preset first";
    manager_.SetPresetProvider(VolumePreset::BGMVolume, [] { return 0.1f; });
    manager_.ApplySettingChanges(VolumePreset::BGMVolume);
    EXPECT_FLOAT_EQ(player->Volume(), 0.75f);
    // Unmanaged stands for no preset, so there is no volume to look up and the call throws.
    EXPECT_THROW(manager_.GetVolume(VolumePreset::Unmanaged), Sonvare::Util::KeyNotFoundException);
}

TEST_F(PlayerRegistryTest, SettingAProviderKeepsTheCachedVolumeUntilSettingsChange) {
    EXPECT_FLOAT_EQ(manager_.GetVolume(VolumePreset::BGMVolume), 0.75f);
    manager_.SetPresetProvider(VolumePreset::BGMVolume, [] { return 0.2f; });
    // The first GetVolume cached 0.75, and a new provider does not drop that value.
    // ApplySettingChanges is what reads it again.
    EXPECT_FLOAT_EQ(manager_.GetVolume(VolumePreset::BGMVolume), 0.75f);
    manager_.ApplySettingChanges(VolumePreset::BGMVolume);
    EXPECT_FLOAT_EQ(manager_.GetVolume(VolumePreset::BGMVolume), 0.2f);
}

TEST_F(PlayerRegistryTest, RegisteringTwiceKeepsOneEntryAndOneDeviceCallback) {
    auto sound = manager_.CreateJuceSoundPlayer(0.0f);
    // Creation has already registered the player, so this is the second registration.
    manager_.Register(*sound);
    EXPECT_EQ(manager_.GetAllHandlers().size(), 1u);
    // The effects preset is 0.5 here. A second device callback would render the sound twice and
    // give 1.0.
    EXPECT_FLOAT_EQ(LevelOf(*sound), 0.5f) << "one callback: the sound is not doubled";
    manager_.Unregister(*sound);
    // Unregistering a player that is not in the registry must do nothing.
    manager_.Unregister(*sound);
    EXPECT_TRUE(manager_.GetAllHandlers().empty());
    // The sound still has frames left to play, so the silence comes from the missing callback and
    // not from its end.
    EXPECT_EQ(Left(Render(256), 10), 0.0f) << "unregistered players are not rendered";
}

TEST_F(PlayerRegistryTest, MuteSendsSilenceButKeepsTheVolumeAndTheWeightScalesIt) {
    auto sound = manager_.CreateJuceSoundPlayer(0.0f);
    sound->SetVolume(0.8f);
    sound->SetMute(true);
    EXPECT_FLOAT_EQ(sound->Volume(), 0.8f);
    // The level drops to zero while Volume still reads 0.8, so unmuting needs no stored copy of
    // the old volume.
    EXPECT_EQ(LevelOf(*sound), 0.0f);
    // The muted sound keeps running. Its remaining frames are played out here so that they do not
    // add to the next measurement.
    Render(4800);
    sound->SetMute(false);
    sound->SetVolumeWeight(0.5f);
    EXPECT_FLOAT_EQ(sound->Volume(), 0.8f);
    // Volume times weight: 0.8 * 0.5 = 0.4. Volume itself does not include the weight.
    EXPECT_FLOAT_EQ(LevelOf(*sound), 0.4f);
}

TEST_F(PlayerRegistryTest, ADisposedPlayerLeavesTheRegistryLogsAndRefusesUse) {
    auto song = manager_.CreateJuceAudioSourcePlayer(0.0f);
    auto sound = manager_.CreateJuceSoundPlayer(0.0f);
    EXPECT_EQ(manager_.GetAllHandlers().size(), 2u);
    song->Dispose();
    song->Dispose();
    // Each Dispose call is logged, but the native object is released only once, so a repeated call
    // is harmless.
    EXPECT_EQ(log_.CountStartingWith("JuceAudioSourcePlayer Dispose called. Object Hash: "), 2);
    EXPECT_EQ(log_.CountStartingWith("JuceAudioSourcePlayer DisposeUnmanaged called. Object Hash: "), 1);
    EXPECT_EQ(log_.CountStartingWith("JuceAudioSourcePlayer native object destroyed. Object Hash: "), 1);
    EXPECT_THROW(song->Play(false), Common::Native::ObjectDisposedException);
    EXPECT_THROW((void)song->Time(), Common::Native::ObjectDisposedException);
    // A player dropped without Dispose leaves the registry too.
    sound.reset();
    EXPECT_TRUE(manager_.GetAllHandlers().empty());
}

TEST_F(PlayerRegistryTest, ADisposedBufferOrReaderFailsBeforeAnyNativeCall) {
    auto sound = manager_.CreateJuceSoundPlayer(0.0f);
    auto reader = Sonvare::Audio::JuceAudioFormatReader::FromBytes(Wav(*Ones(44100, 1, 88200)));
    // 88200 frames at 44100 Hz are 2 seconds.
    EXPECT_FLOAT_EQ(reader->Length(), 2.0f);
    reader->Dispose();
    ones_->Dispose();
    // The player itself is alive, so the exception comes from the check on the disposed argument.
    EXPECT_THROW(sound->Play(*ones_), Common::Native::ObjectDisposedException);
    EXPECT_THROW(sound->Play(*reader), Common::Native::ObjectDisposedException);
    EXPECT_THROW(Sonvare::Audio::JuceAudioBuffer::FromFormatReader(*reader),
                 Common::Native::ObjectDisposedException);
    EXPECT_THROW(ones_->Resample(48000, 44100), Common::Native::ObjectDisposedException);
}

TEST_F(PlayerRegistryTest, BufferViewsAreBuiltOnceOverTheNativeSamples) {
    auto reader = Sonvare::Audio::JuceAudioFormatReader::FromBytes(Wav(*Tone(44100, 1, 441, 441)));
    auto buffer = Sonvare::Audio::JuceAudioBuffer::FromFormatReader(*reader);
    const auto& views = buffer->Samples();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].size(), static_cast<std::size_t>(buffer->SamplesLength()));
    // The same vector comes back on each call, and its views point at the same samples, so nothing
    // is copied.
    EXPECT_EQ(&buffer->Samples(), &views);
    EXPECT_EQ(buffer->Samples()[0].data(), views[0].data());
    auto resampled = buffer->Resample(44100, 48000);
    // 441 frames at 44100 Hz last 10 ms, which is 480 frames at 48000 Hz.
    EXPECT_EQ(resampled->SamplesLength(), 480);
    EXPECT_EQ(buffer->SamplesLength(), 441) << "the source buffer is unchanged";
}

} // namespace
} // namespace SonvareBindingTest
