// The video decoder and player without a display: pictures and sound of a generated clip, frame-
// accurate seeks, the end of the clip and looping, damaged clips, and the picture following the
// engine clock or a libSonvare source player on the manual-clock Null device.
#include "VideoTestSupport.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/video/VideoDecoder.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Audio/VideoSoundtrackPlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace Engine {
namespace {

using VideoTest::DefaultClipFile;
using VideoTest::FrameLuma;
using VideoTest::StepDecoded;
using VideoTest::WaitPrepared;

// Tests the video path in layers: the decoder alone, loading a clip as content, the player on the
// engine's virtual clock, and the player led by a sound output. Pictures are known by their luma
// or index, so each test works out from a time which picture must show. The player decodes on a
// worker thread, so the tests wait for it in real time through WaitPrepared and StepDecoded, while
// clip time moves only by engine steps or rendered sound. This rate has to match the default of
// TestClipShape, from which the clip is made.
constexpr double Fps = 25;

// The luma of a plane's top row and bottom row (planes are stored bottom row first).
int TopLuma(const VideoFrame& f) {
    // Rows are packed without padding, so the middle of the top row of a 64 by 64 picture is at 63
    // * 64 + 32 = 4064.
    return f.Y[static_cast<std::size_t>(f.Height - 1) * f.Width + f.Width / 2];
}
int BottomLuma(const VideoFrame& f) {
    return f.Y[static_cast<std::size_t>(f.Width / 2)];
}

// Reads the clip to its end, then seeks back and decodes the sound with the same decoder, so it
// also shows that reaching the end does not use the decoder up.
TEST(VideoDecoderTest, ReadsEveryPictureInOrderUprightAndTheWholeSound) {
    VideoDecoder decoder(VideoClip::FromFile(DefaultClipFile()));
    const VideoInfo& info = decoder.Info();
    EXPECT_EQ(info.Width, 64);
    EXPECT_EQ(info.Height, 64);
    EXPECT_DOUBLE_EQ(info.FrameRate, Fps);
    EXPECT_NEAR(info.Duration, 2.0, 0.05);
    EXPECT_FALSE(info.FullRange);
    EXPECT_TRUE(info.HasAudio);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        auto frame = decoder.NextFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->Index, i);
        EXPECT_NEAR(frame->Time, i / Fps, 1e-6);
        EXPECT_NEAR(frame->Duration, 1 / Fps, 1e-6);
        // Neighbouring frames differ by 4 in luma, so a tolerance of 2 absorbs the coding loss and
        // still tells a frame from the one before or after it.
        EXPECT_NEAR(TopLuma(*frame), FrameLuma(i), 2);
        EXPECT_NEAR(BottomLuma(*frame), VideoTest::RedY, 2);
        ASSERT_EQ(frame->U.size(), 32u * 32u);
        // Index 16 is the middle of the first chroma row, which is the bottom of the picture and
        // so red.
        EXPECT_NEAR(frame->V[16], VideoTest::RedV, 3);
    }
    EXPECT_FALSE(decoder.NextFrame()) << "the end";

    // A seek lands on the key frame before the time (every tenth frame here).
    decoder.Seek(1.0);
    auto frame = decoder.NextFrame();
    ASSERT_TRUE(frame);
    // 1.0 s is frame 25, but the decoder only goes back to key frame 20; reaching the exact
    // picture is left to the player.
    EXPECT_EQ(frame->Index, 20);

    // Asked for after a seek to 1.0 s, yet the samples are expected from the very start: the
    // position in the pictures does not matter to the sound.
    const VideoAudio audio = decoder.DecodeAudio();
    EXPECT_EQ(audio.Channels, 2);
    EXPECT_EQ(audio.SampleRate, 48000);
    ASSERT_EQ(audio.Interleaved.size(), 2u * 96000u);
    for (int s : {0, 1000, 50000}) {
        // The clip holds 16-bit samples with a peak of 8000; as floats they are divided by 32768,
        // a peak of about 0.244.
        const double expected = 8000.0 / 32768.0 * std::sin(2 * std::numbers::pi * 440 * s / 48000.0);
        EXPECT_NEAR(audio.Interleaved[2 * static_cast<std::size_t>(s)], expected, 1e-3) << s;
        EXPECT_EQ(audio.Interleaved[2 * static_cast<std::size_t>(s)],
                  audio.Interleaved[2 * static_cast<std::size_t>(s) + 1]);
    }
}

// Counts pictures until NextFrame comes back empty, so a clip given as bytes must yield all 50 and
// not just open.
TEST(VideoDecoderTest, ClipsInMemoryReadLikeFiles) {
    VideoDecoder decoder(VideoClip::FromBytes("clip", TestSupport::ReadFile(DefaultClipFile())));
    EXPECT_EQ(decoder.Info().Width, 64);
    int frames = 0;
    while (decoder.NextFrame())
        ++frames;
    EXPECT_EQ(frames, 50);
}

TEST(VideoClipTest, ContentLoadsClipsByTheirPathWithoutExtension) {
    TestSupport::TempFolder folder("video-content");
    std::filesystem::create_directories(folder.Path() / "PV");
    std::filesystem::copy_file(DefaultClipFile(), folder.Path() / "PV" / "Clip-android.mkv");
    Resources::SetRoot(folder.Path());
    const auto clip = Resources::Load<VideoClip>("PV/Clip-android");
    // The root is shared by the whole process, so it is put back before the first ASSERT, which
    // could leave the test early.
    Resources::SetRoot({});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Clip-android");
    ASSERT_TRUE(clip->Bytes());
    EXPECT_EQ(VideoDecoder(clip).Info().Width, 64);
}

// Gives each test a fresh engine on a virtual clock that moves a sixtieth of a second a step, and
// a player with no clip yet.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Initialize(ApplicationOptions{.VirtualClock = true});
        player_ = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    }
    void TearDown() override { Application::Shutdown(); }

    // Steps until the player stops or maxFrames ran; the number of frames stepped.
    int PlayToEnd(int maxFrames) {
        int n = 0;
        // The frame limit ends the loop if the player never stops, so a failure shows up in the
        // count instead of hanging the test.
        while (player_->IsPlaying() && n < maxFrames) {
            StepDecoded(*player_);
            ++n;
            // The picture on screen is the one whose time has come.
            if (player_->IsPlaying()) {
                // The small addition keeps a time a hair under a picture's start from rounding
                // down to the picture before. Only checked while playing: at 2.0 s the formula
                // would give 50, but the last picture is 49.
                EXPECT_EQ(player_->Frame(),
                          static_cast<std::int64_t>(std::floor(player_->Time() * Fps + 1e-6)))
                    << "at " << player_->Time();
            }
        }
        return n;
    }

    // Set anew by SetUp for each test; the tests use it without owning it.
    VideoPlayer* player_ = nullptr;
};

TEST_F(VideoPlayerTest, PlaysOnTheEngineClockToTheEndOnceOrInALoop) {
    player_->SetClip(VideoClip::FromFile(DefaultClipFile()));
    int ends = 0;
    player_->LoopPointReached().Subscribe([&](VideoPlayer&) { ++ends; });
    int prepared = 0;
    player_->PrepareCompleted().Subscribe([&](VideoPlayer&) { ++prepared; });
    player_->Play();
    EXPECT_TRUE(player_->IsPlaying()) << "asked to play while preparing";
    ASSERT_TRUE(WaitPrepared(*player_));
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player_->Frame(), 0) << "the first picture shows at once";
    EXPECT_NEAR(player_->Length(), 2.0, 0.05);

    // 2 s at 60 frames a second.
    const int frames = PlayToEnd(200);
    // 2 s take 120 steps, and about one more for the player to notice the end.
    EXPECT_NEAR(frames, 121, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_EQ(player_->Frame(), 49) << "the last picture stays";
    Application::RunFrames(5);
    EXPECT_EQ(ends, 1) << "the end is reached once";

    // Looping: the end starts it again.
    player_->SetLooping(true);
    // 0.1 s before the end is 6 steps, so the 20 steps below pass the end once and stop near 0.23
    // s of the second round.
    player_->SetTime(1.9);
    player_->Play();
    for (int i = 0; i < 20; ++i)
        StepDecoded(*player_);
    // The event comes at the wrap of a loop as well as at a final stop.
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(player_->IsPlaying());
    EXPECT_LT(player_->Time(), 0.5);
    EXPECT_EQ(player_->Frame(), static_cast<std::int64_t>(std::floor(player_->Time() * Fps + 1e-6)));
}

TEST_F(VideoPlayerTest, SeeksShowTheExactPictureAndPauseHoldsIt) {
    player_->SetClip(VideoClip::FromFile(DefaultClipFile()));
    player_->Prepare();
    ASSERT_TRUE(WaitPrepared(*player_));
    EXPECT_FALSE(player_->IsPlaying());
    struct Case {
        double time;
        std::int64_t frame;
    };
    // Key frames are every tenth picture: the player decodes on from the one before.
    const Case cases[] = {{1.0, 25}, {0.41, 10}, {1.99, 49}, {0.0, 0}, {5.0, 49}};
    // The cases jump forwards and backwards: 1.0 s needs five more pictures after key frame 20,
    // 0.41 * 25 = 10.25 and 1.99 * 25 = 49.75 round down, and 5.0 s lies past the end and stays on
    // the last picture.
    for (const Case& c : cases) {
        player_->SetTime(c.time);
        StepDecoded(*player_);
        StepDecoded(*player_);
        EXPECT_EQ(player_->Frame(), c.frame) << c.time;
    }
    player_->SetTime(0.5);
    player_->Play();
    for (int i = 0; i < 30; ++i)
        StepDecoded(*player_);
    player_->Pause();
    const double held = player_->Time();
    // 30 steps from 0.5 s add half a second; one step either way is allowed for when play and
    // pause take hold.
    EXPECT_NEAR(held, 1.0, 1.0 / 60 + 1e-6);
    const std::int64_t frame = player_->Frame();
    for (int i = 0; i < 30; ++i)
        StepDecoded(*player_);
    // Compared without slack, since a paused player must not add even a fraction of a step.
    EXPECT_DOUBLE_EQ(player_->Time(), held);
    EXPECT_EQ(player_->Frame(), frame);
}

TEST_F(VideoPlayerTest, ADamagedClipReportsItsErrorAndNeverPlays) {
    TestSupport::LogCapture log;
    std::string bytes = TestSupport::ReadFile(DefaultClipFile());
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not a video", std::string(4096, 'x')},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The decoder throws straight at its caller, whereas the player, which opens the clip on
        // its worker, has to hand the same failure on through its event and the log.
        EXPECT_THROW(VideoDecoder(VideoClip::FromBytes("bad", c.bytes)), VideoDecodeException);
        std::string reported;
        // Removes the handler of the case before, which refers to a string that no longer exists.
        player_->ErrorReceived().Clear();
        player_->ErrorReceived().Subscribe([&](VideoPlayer&, const std::string& error) { reported = error; });
        player_->SetClip(VideoClip::FromBytes("bad", c.bytes));
        player_->Play();
        // Opening takes real time on the worker, so each round sleeps for real and then steps the
        // engine to let the error arrive; it gives up after about 2 s.
        for (int i = 0; i < 2000 && reported.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Application::Step();
        }
        EXPECT_NE(reported.find("video 'bad' cannot be opened"), std::string::npos) << reported;
        EXPECT_FALSE(player_->IsPrepared());
        EXPECT_FALSE(player_->IsPlaying());
        EXPECT_NE(log.Messages().find(reported), std::string::npos);
    }
}

// An output that refuses every sound.
class RefusingOutput : public IVideoAudioOutput {
public:
    // Throws the way a real output may when a sound is too long; the player has to catch it and
    // carry on.
    void Load(std::vector<float>, int, int) override { throw std::length_error("too long"); }
    void Play() override { ADD_FAILURE() << "a refused sound is never played"; }
    void Pause() override {}
    void Seek(double) override {}
    // Stands still at 0, so a player that wrongly took this output as its clock would never get
    // past the first picture.
    double Time() const override { return 0; }
};

TEST_F(VideoPlayerTest, ARefusedSoundLeavesThePictureOnTheEngineClock) {
    TestSupport::LogCapture log;
    player_->SetAudioOutput(std::make_unique<RefusingOutput>());
    player_->SetClip(VideoClip::FromFile(DefaultClipFile()));
    player_->Play();
    ASSERT_TRUE(WaitPrepared(*player_));
    EXPECT_NE(log.Messages().find("the sound of 'test-clip' cannot be played: too long"), std::string::npos)
        << log.Messages();
    for (int i = 0; i < 30; ++i)
        StepDecoded(*player_);
    EXPECT_NEAR(player_->Time(), 0.5, 1.0 / 60 + 1e-6);
    // 0.5 * 25 = 12.5, so picture 12 is on screen.
    EXPECT_EQ(player_->Frame(), 12);
}

TEST_F(VideoPlayerTest, DestroyingAPreparingPlayerEndsItsWorker) {
    for (int i = 0; i < 3; ++i) {
        auto* player = GameObject::Create("Short-lived")->AddComponent<VideoPlayer>();
        player->SetAudioOutput(std::make_unique<RefusingOutput>());
        player->SetClip(VideoClip::FromFile(DefaultClipFile()));
        player->Play();
        // The first player is destroyed at once, the others after 2 and 4 ms, to catch the worker
        // at different points of its preparation.
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * i));
        Object::DestroyImmediate(player->GetGameObject());
    }
    // One more step, so that anything still on its way to the destroyed players would show up
    // here.
    Application::Step();
}

// The sound through a libSonvare source player on the manual-clock Null device: the audio thread
// renders only when the test says, at a pace unlike the engine's frames.
class VideoSoundtrackTest : public VideoPlayerTest {
protected:
    // Type and name are chosen before Initialize, which opens the device. The constructor runs
    // ahead of SetUp, so the device is ready before the player exists.
    VideoSoundtrackTest() {
        auto& device = manager_.DeviceMgr();
        device.SetCurrentOutputDeviceType("Null");
        device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
        device.Initialize();
    }
    // As a member it outlives TearDown, and so the engine's shutdown, which matters because the
    // soundtrack output refers to it.
    Sonvare::Service::PlayerManager manager_;
};

TEST_F(VideoSoundtrackTest, ThePictureFollowsTheSoundWithinOneFrame) {
    auto output = std::make_unique<Sonvare::Audio::VideoSoundtrackPlayer>(manager_);
    // Kept to watch the sound after ownership moves to the player; valid only as long as the
    // player keeps this output.
    auto* soundtrack = output.get();
    player_->SetAudioOutput(std::move(output));
    player_->SetClip(VideoClip::FromFile(DefaultClipFile()));
    int ends = 0;
    player_->LoopPointReached().Subscribe([&](VideoPlayer&) { ++ends; });
    player_->Play();
    ASSERT_TRUE(WaitPrepared(*player_));
    EXPECT_NEAR(soundtrack->Player().Length(), 2.0f, 1e-4f);

    // 1000 sound frames (20.8 ms) for each engine frame of 16.7 ms: the sound's clock leads.
    int steps = 0;
    while (player_->IsPlaying() && steps < 200) {
        // Sound is rendered before the step, so that the step already sees the new sound time and
        // both clocks can be compared exactly.
        manager_.DeviceMgr().RenderNullOutput(1000);
        StepDecoded(*player_);
        ++steps;
        const double sound = soundtrack->Time();
        // Left out close to the end, where the player may stop within the step and no longer
        // follow the sound.
        if (sound < 1.99) {
            ASSERT_TRUE(player_->IsPlaying());
            EXPECT_NEAR(player_->Time(), sound, 1e-9) << "the clock is the sound's";
            // Measures from the middle of the picture's 0.04 s. With the sound at 1.05 s, picture
            // 26 starts at 1.04 and has its middle at 1.06, 0.01 away and within the 0.02 allowed.
            EXPECT_LE(std::abs(player_->FrameTime() + 0.5 / Fps - sound), 0.5 / Fps + 1e-6)
                << "the picture on screen covers the sound's time " << sound;
        }
    }
    // 96000 samples at 1000 a step make 96 steps; on the engine clock it would be about 120.
    EXPECT_NEAR(steps, 96, 2) << "2 s of sound at 20.8 ms a step, not 2 s of engine frames";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player_->Frame(), 49);

    // A seek moves the sound too.
    player_->SetTime(1.0);
    // No step comes in between, so SetTime itself has to move the sound.
    EXPECT_NEAR(soundtrack->Time(), 1.0, 1e-4);
}

} // namespace
} // namespace Engine
