// The song players through the binding: loading, decodes under cancellation, Detach and the song clock.
#include "SonvareBindingSupport.h"

#include "engine/content/Assets.h"
#include "engine/core/Clock.h"
#include "engine/tasks/CancellationToken.h"
#include "src/Common/Native/ObjectDisposedException.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Bridge/ContextBridge.h"
#include "src/Sonvare/Util/SonvareException.h"

#include <thread>

namespace SonvareBindingTest {
namespace {

using Sonvare::Model::AudioTag;

// Drives the two song players through loading, decoding, playing and disposal. Time moves only
// when a test renders frames, so each expected position follows from the frame count at the
// device's 48000 Hz. KSO players decode under a cancellation token, which native code polls
// through the context bridge. Detach then moves a decoded song into a source player with its own
// buffer.
class SongPlayerTest : public PlayerManagerTest {};

TEST_F(SongPlayerTest, AFreshSourceReadsZeroUntilItPlaysAndAMissingAssetLoadsNothing) {
    auto player = manager_.CreateJuceAudioSourcePlayer(0.0f);
    // The cast gives the null a pointer type, so that the asset overload is chosen. A null asset
    // is accepted and leaves the player without a source.
    player->LoadFile(static_cast<const Engine::TextAsset*>(nullptr));
    EXPECT_FALSE(player->SourceLoaded());
    const auto wav = Wav(*Tone(48000, 2, 24000, 440));
    const Engine::TextAsset asset("song", std::string(wav.begin(), wav.end()));
    player->LoadFile(&asset);
    EXPECT_TRUE(player->SourceLoaded());
    EXPECT_FLOAT_EQ(player->Length(), 0.5f);
    // The source is loaded but not started, so these frames must not move its time.
    Render(512);
    EXPECT_EQ(player->Time(), 0.0f);
    player->Play(true);
    Render(4800);
    // 4800 frames at 48000 Hz are 0.1 seconds.
    EXPECT_FLOAT_EQ(player->Time(), 0.1f);
    player->SetTime(0.25f);
    EXPECT_FLOAT_EQ(player->Time(), 0.25f);
    player->SetPitch(2.0f);
    Render(4800);
    // At double speed 4800 frames cover 0.2 seconds of the song, so 0.25 becomes 0.45.
    EXPECT_FLOAT_EQ(player->Time(), 0.45f);
    EXPECT_FLOAT_EQ(player->Pitch(), 2.0f);
}

TEST_F(SongPlayerTest, TimeAtAnEngineInstantReadsTheSongClockOnTheSharedTimeBase) {
    auto player = manager_.CreateJuceAudioSourcePlayer(0.0f);
    const auto wav = Wav(*Tone(48000, 2, 24000, 440));
    player->LoadFile(std::span<const uint8_t>(wav.data(), wav.size()));
    player->Play(true);
    Render(4800);
    // The manual device's speaker is what was rendered, whatever the instant.
    const std::int64_t now = Engine::Clock::NowNanoseconds();
    EXPECT_DOUBLE_EQ(player->TimeAt(now), 0.1);
    // An instant 20 ms earlier gives the same position, because on this device only rendering
    // moves the song clock.
    EXPECT_DOUBLE_EQ(player->TimeAt(now - 20'000'000), 0.1);
    player->Dispose();
    EXPECT_THROW(player->TimeAt(now), Common::Native::ObjectDisposedException);
}

TEST_F(SongPlayerTest, AFailedNativeCallRaisesTheStatusAndKeepsTheStoredValue) {
    auto player = manager_.CreateJuceAudioSourcePlayer(0.0f);
    try {
        player->SetPitch(100.0f);
        FAIL() << "a speed of 100 is refused";
    } catch (const Sonvare::Util::SonvareException& e) {
        EXPECT_STREQ(e.what(), "Sonvare Error: -2");
        EXPECT_EQ(e.Status(), -2);
        EXPECT_NE(e.Detail().find("speed"), std::string::npos) << e.Detail();
    }
    // The wrapper stores the new pitch even though the native call refuses it, so the getter shows
    // the requested value and not the one in force.
    EXPECT_FLOAT_EQ(player->Pitch(), 100.0f);
    const std::vector<uint8_t> junk(100, 1);
    EXPECT_THROW(manager_.CreateJuceKSOSourcePlayerFromBytes(junk, 0.0f), Sonvare::Util::SonvareException);
    // EXPECT_THROW checks only the type, so the call is repeated to compare the message.
    try {
        manager_.CreateJuceKSOSourcePlayerFromBytes(junk, 0.0f);
    } catch (const Sonvare::Util::SonvareException& e) {
        EXPECT_STREQ(e.what(), "fail to create kso player");
    }
    EXPECT_EQ(manager_.GetAllHandlers().size(), 1u) << "the failed KSO player never registered";
}

TEST_F(SongPlayerTest, ACancelledDecodeLogsCanceledAndThePlayerStaysUsable) {
    auto kso = manager_.CreateJuceKSOSourcePlayerFromBytes(
        Kso(*Tone(48000, 2, 48000, 440), KsoCodec::OggOpus), 0.0f);
    Engine::CancellationTokenSource source;
    // The token is cancelled before the decode begins. The call below returns normally and only
    // logs the cancellation.
    source.Cancel();
    kso->DecodeFullSong(source.Token());
    EXPECT_TRUE(log_.Contains("canceled", Engine::LogType::Log));
    EXPECT_FALSE(kso->FullSongDecoded());
    // The same player then decodes its preview, which shows that the cancelled call left it in
    // working order.
    kso->DecodePreview(Engine::CancellationToken::None());
    EXPECT_TRUE(kso->PreviewDecoded());
    Sonvare::Audio::JuceKSOSourcePlayer::BeginPlayback(*kso);
    EXPECT_TRUE(kso->IsPlaying());
    Render(1024);
    EXPECT_EQ(kso->PlaybackIndex(), 1024);
    kso->ApplyIIRFilterState(std::nullopt, 0);
}

TEST_F(SongPlayerTest, APollForAContextWithoutTokenCancelsAndLogs) {
    // A result of 1 tells the native side to stop and 0 to go on. An unknown context answers 1, so
    // a decode without its token does not run on.
    EXPECT_EQ(Sonvare::Bridge::ContextBridge::ChangeListenerCallback(reinterpret_cast<void*>(0xDEAD)), 1);
    EXPECT_TRUE(log_.Contains("ChangeListenerCallback Error", Engine::LogType::Error));
    Engine::CancellationTokenSource source;
    // The handle ties the token to a context value, which native code passes back on each poll.
    Sonvare::Bridge::ContextBridge::TokenHandle handle(source.Token());
    EXPECT_EQ(Sonvare::Bridge::ContextBridge::ChangeListenerCallback(handle.Context()), 0);
    source.Cancel();
    EXPECT_EQ(Sonvare::Bridge::ContextBridge::ChangeListenerCallback(handle.Context()), 1);
}

TEST_F(SongPlayerTest, DetachHandsTheSongToAPlayerAtTheSongsRateWithTheMusicVolume) {
    // 44.1 kHz FLAC: the detached buffer is loaded at 44100, converted to the device's rate.
    auto kso = manager_.CreateJuceKSOSourcePlayerFromBytes(Kso(*Tone(44100, 2, 22050, 440)), 0.0f);
    kso->SetTag(AudioTag::GamePlay);
    kso->DecodeFullSong(Engine::CancellationToken::None());
    // The decoded song leaves the KSO player, which is why FullSongDecoded is false afterwards.
    auto pair = kso->Detach();
    EXPECT_FALSE(kso->FullSongDecoded());
    EXPECT_EQ(pair.Buffer().SamplesLength(), 22050);
    auto& song = pair.SourcePlayer();
    EXPECT_FLOAT_EQ(song.Volume(), 0.75f);
    EXPECT_FLOAT_EQ(song.Length(), 0.5f);
    song.SetTag(AudioTag::GamePlay);
    song.SetLoop(false);
    EXPECT_EQ(song.Time(), 0.0f);
    song.Play(true);
    float previous = 0;
    // 93 blocks of 256 are 23808 frames, just short of the 24000 that half a second takes at 48000
    // Hz. The block after the loop reaches 24064 and ends the song.
    for (int block = 1; block <= 93; ++block) {
        Render(256);
        const float time = song.Time();
        ASSERT_GE(time, previous) << "block " << block;
        ASSERT_NEAR(time, block * 256 / 48000.0f, 1e-6f) << "block " << block;
        previous = time;
        ASSERT_TRUE(song.IsPlaying()) << "block " << block;
    }
    Render(256);
    EXPECT_FALSE(song.IsPlaying());
    // The time stops at the song's length and does not count the 64 frames rendered past it.
    EXPECT_FLOAT_EQ(song.Time(), 0.5f);
}

TEST_F(SongPlayerTest, DisposeWaitsForARunningDecodeThatItsTokenEnds) {
    // A long song, so that the decode is still running when the player is disposed.
    auto kso = manager_.CreateJuceKSOSourcePlayerFromBytes(Kso(*Tone(48000, 2, 48000 * 20, 440)), 0.0f);
    Engine::CancellationTokenSource source;
    std::atomic<bool> started{false};
    std::thread worker([&] {
        // Shows only that the thread is running, not that the decode has begun. Dispose may
        // therefore come first, and the worker has to accept that exception.
        started = true;
        try {
            kso->DecodeFullSong(source.Token());
        } catch (const Common::Native::ObjectDisposedException&) {
            // The dispose won the race: the decode never started.
        }
    });
    while (!started)
        std::this_thread::yield();
    // Dispose waits for a running decode. Cancelling first ends the decode early, so the wait does
    // not last for all 20 seconds of audio.
    source.Cancel();
    kso->Dispose();
    // The worker uses the source and the player by reference, so it must end before they go out of
    // scope.
    worker.join();
    EXPECT_TRUE(kso->IsDisposed());
    EXPECT_TRUE(manager_.GetAllHandlers().empty());
}

} // namespace
} // namespace SonvareBindingTest
