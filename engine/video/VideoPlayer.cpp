// The video player: the decoding worker, the clock, picture presentation and the textures.
#include "engine/video/VideoPlayer.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace Engine {

namespace {
// Pictures decoded ahead of the one on screen.
constexpr std::size_t FramesAhead = 6;
// Times closer than this count as equal (pictures are milliseconds apart).
constexpr double TimeSlack = 1e-6;
// A sound clock this close to the sound's end has run out (outputs may report single-precision
// seconds, which cannot always land exactly on the end of a long sound).
constexpr double SoundEndSlack = 1e-3;
} // namespace

// Opens the clip, decodes its sound, then keeps a few pictures decoded ahead. Everything it shares
// with the main thread sits under one mutex that neither side holds while decoding or uploading.
struct VideoPlayer::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    // Main thread → worker.
    bool stop = false;
    std::optional<double> seek;
    std::atomic<bool> cancel{false};
    // Worker → main thread.
    bool ready = false;
    std::string error;
    VideoInfo info;
    // Seconds of sound handed to the output (0 for none), or why the output refused it.
    double soundLength = 0;
    std::string soundError;
    std::deque<VideoFrame> frames;
    bool ended = false;
    std::thread thread;

    // output, when given, takes the sound here, on this thread: the main thread does not touch it
    // before the player is prepared.
    void Run(std::shared_ptr<const VideoClip> clip, IVideoAudioOutput* output) {
        try {
            VideoDecoder decoder(std::move(clip));
            double seconds = 0;
            std::string refused;
            if (output != nullptr && decoder.Info().HasAudio) {
                VideoAudio sound = decoder.DecodeAudio(&cancel);
                if (sound.Channels > 0 && sound.SampleRate > 0 && !sound.Interleaved.empty() && !cancel) {
                    const double length = static_cast<double>(sound.Interleaved.size() /
                                                              static_cast<std::size_t>(sound.Channels)) /
                                          sound.SampleRate;
                    // A sound the output refuses leaves the clip playing silent on the engine clock.
                    try {
                        output->Load(std::move(sound.Interleaved), sound.Channels, sound.SampleRate);
                        seconds = length;
                    } catch (const std::exception& e) {
                        refused = e.what();
                    }
                }
            }
            {
                std::lock_guard lock(mutex);
                info = decoder.Info();
                soundLength = seconds;
                soundError = std::move(refused);
            }
            double skipBefore = -1;
            bool announced = false;
            // The last picture skipped on the way to a seek's time and whether one was kept since:
            // a seek past the last picture shows the last picture.
            std::optional<VideoFrame> skipped;
            bool keptSinceSeek = false;
            for (;;) {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || seek || (!ended && frames.size() < FramesAhead); });
                if (stop)
                    return;
                if (seek) {
                    skipBefore = *seek;
                    seek.reset();
                    frames.clear();
                    ended = false;
                    skipped.reset();
                    keptSinceSeek = false;
                    lock.unlock();
                    decoder.Seek(skipBefore);
                    continue;
                }
                lock.unlock();
                std::optional<VideoFrame> frame = decoder.NextFrame();
                lock.lock();
                if (stop || seek)
                    continue; // decoded for a position no longer wanted
                if (!frame) {
                    ended = true;
                    if (!keptSinceSeek && skipped)
                        frames.push_back(std::move(*skipped));
                } else if (frame->Time + frame->Duration > skipBefore + TimeSlack) {
                    frames.push_back(std::move(*frame));
                    keptSinceSeek = true;
                } else {
                    skipped = std::move(frame);
                }
                // Prepared once the first picture (or the end of an empty clip) is at hand.
                if (!announced && (ended || !frames.empty())) {
                    announced = true;
                    ready = true;
                }
            }
        } catch (const std::exception& e) {
            std::lock_guard lock(mutex);
            error = e.what();
        }
    }
};

VideoPlayer::VideoPlayer() {
    VideoClip::RegisterContentLoader();
}

VideoPlayer::~VideoPlayer() {
    StopWorker();
}

void VideoPlayer::OnDestroy() {
    StopWorker();
}

void VideoPlayer::StopWorker() {
    if (!worker_)
        return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
        worker_->cancel = true;
    }
    worker_->wake.notify_all();
    if (worker_->thread.joinable())
        worker_->thread.join();
    worker_.reset();
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void VideoPlayer::SetAudioOutput(std::unique_ptr<IVideoAudioOutput> output) {
    // The worker may be handing the old output its sound.
    Stop();
    audio_ = std::move(output);
}

void VideoPlayer::Prepare() {
    if (worker_ || !clip_)
        return;
    worker_ = std::make_unique<Worker>();
    Worker* worker = worker_.get();
    worker->thread = std::thread([worker, clip = std::shared_ptr<const VideoClip>(clip_),
                                  output = audio_.get()] { worker->Run(clip, output); });
}

void VideoPlayer::Play() {
    if (!prepared_) {
        Prepare();
        playRequested_ = clip_ != nullptr;
        return;
    }
    StartPlayback();
}

void VideoPlayer::StartPlayback() {
    playRequested_ = false;
    if (playing_)
        return;
    playing_ = true;
    if (audio_ && pausedAt_ < audioLength_) {
        onEngineClock_ = false;
        audio_->Play();
    } else {
        RestartEngineClock(pausedAt_);
    }
}

void VideoPlayer::Pause() {
    playRequested_ = false;
    if (!playing_)
        return;
    pausedAt_ = Time();
    playing_ = false;
    if (audio_ && !onEngineClock_)
        audio_->Pause();
}

void VideoPlayer::Stop() {
    if (audio_ && playing_ && !onEngineClock_)
        audio_->Pause();
    StopWorker();
    prepared_ = false;
    playing_ = false;
    playRequested_ = false;
    pausedAt_ = 0;
    shownIndex_ = -1;
    shownTime_ = 0;
    shownEnd_ = 0;
}

double VideoPlayer::EngineClock() const {
    return clockBase_ + static_cast<double>(Clock::NowNanoseconds() - clockStart_) * 1e-9;
}

void VideoPlayer::RestartEngineClock(double from) {
    onEngineClock_ = true;
    clockBase_ = from;
    clockStart_ = Clock::NowNanoseconds();
}

double VideoPlayer::Time() const {
    if (!playing_)
        return pausedAt_;
    return onEngineClock_ ? EngineClock() : audio_->Time();
}

void VideoPlayer::SetTime(double seconds) {
    seconds = std::max(0.0, seconds);
    if (length_ > 0)
        seconds = std::min(seconds, length_);
    pausedAt_ = seconds;
    if (worker_) {
        {
            std::lock_guard lock(worker_->mutex);
            worker_->seek = seconds;
            worker_->frames.clear();
            worker_->ended = false;
        }
        worker_->wake.notify_all();
    }
    shownEnd_ = seconds;
    if (audio_ && audioLength_ > 0)
        audio_->Seek(std::min(seconds, audioLength_));
    if (!playing_)
        return;
    if (audio_ && seconds < audioLength_) {
        if (onEngineClock_)
            audio_->Play();
        onEngineClock_ = false;
    } else {
        RestartEngineClock(seconds);
    }
}

void VideoPlayer::LateUpdate() {
    if (!worker_)
        return;
    if (!prepared_) {
        FinishPreparing();
        if (!prepared_)
            return;
    }
    // The sound has run out: the picture goes on by the engine clock.
    if (playing_ && !onEngineClock_ && audio_->Time() >= audioLength_ - SoundEndSlack)
        RestartEngineClock(audioLength_);
    Present(Time());
}

std::size_t VideoPlayer::BufferedFrames() const {
    if (!worker_)
        return 0;
    std::lock_guard lock(worker_->mutex);
    return worker_->frames.size();
}

bool VideoPlayer::DecodedToEnd() const {
    if (!worker_)
        return false;
    std::lock_guard lock(worker_->mutex);
    return worker_->ended;
}

void VideoPlayer::FinishPreparing() {
    std::string error;
    VideoInfo info;
    std::string soundError;
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->error.empty() && !worker_->ready)
            return;
        error = worker_->error;
        info = worker_->info;
        audioLength_ = worker_->soundLength;
        soundError = worker_->soundError;
    }
    if (!error.empty()) {
        StopWorker();
        playRequested_ = false;
        Log::Error("VideoPlayer '{}': {}", Name(), error);
        errorReceived_.Invoke(*this, error);
        return;
    }
    width_ = info.Width;
    height_ = info.Height;
    frameRate_ = info.FrameRate;
    length_ = info.Duration;
    if (!soundError.empty())
        Log::Error("VideoPlayer '{}': the sound of '{}' cannot be played: {}", Name(), clip_->Name(),
                   soundError);
    if (audioLength_ > 0)
        audio_->Seek(std::min(pausedAt_, audioLength_));
    MakeTextures(info.Width, info.Height, info.FullRange);
    prepared_ = true;
    // The first picture shows at once.
    Present(pausedAt_);
    prepareCompleted_.Invoke(*this);
    if (playRequested_)
        StartPlayback();
}

void VideoPlayer::Present(double clock) {
    std::optional<VideoFrame> frame;
    bool reachedEnd = false;
    {
        std::lock_guard lock(worker_->mutex);
        auto& frames = worker_->frames;
        while (frames.size() >= 2 && frames[1].Time <= clock + TimeSlack)
            frames.pop_front();
        if (!frames.empty() && (frames.front().Time <= clock + TimeSlack || shownIndex_ < 0)) {
            frame = std::move(frames.front());
            frames.pop_front();
        }
        reachedEnd = worker_->ended && frames.empty() && !frame && clock >= shownEnd_ - TimeSlack;
    }
    worker_->wake.notify_all();
    if (frame) {
        if (frame->Width != planeY_->Width() || frame->Height != planeY_->Height())
            MakeTextures(frame->Width, frame->Height, fullRange_);
        std::memcpy(planeY_->RawPixels().data(), frame->Y.data(), frame->Y.size());
        std::memcpy(planeU_->RawPixels().data(), frame->U.data(), frame->U.size());
        std::memcpy(planeV_->RawPixels().data(), frame->V.data(), frame->V.size());
        planeY_->Apply(false);
        planeU_->Apply(false);
        planeV_->Apply(false);
        shownIndex_ = frame->Index;
        shownTime_ = frame->Time;
        shownEnd_ = frame->Time + frame->Duration;
    }
    if (reachedEnd && playing_)
        ReachEnd();
}

void VideoPlayer::ReachEnd() {
    loopPointReached_.Invoke(*this);
    if (!playing_ || !worker_)
        return; // a handler paused or stopped the player
    if (looping_) {
        SetTime(0);
        return;
    }
    pausedAt_ = std::max(shownEnd_, Time());
    playing_ = false;
    if (audio_ && !onEngineClock_)
        audio_->Pause();
}

void VideoPlayer::MakeTextures(int width, int height, bool fullRange) {
    fullRange_ = fullRange;
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    auto plane = [](int w, int h, std::uint8_t value) {
        auto texture = std::make_shared<Texture2D>(w, h, TextureFormat::R8);
        std::fill(texture->RawPixels().begin(), texture->RawPixels().end(), value);
        texture->Apply(false);
        return texture;
    };
    // Black until the first picture arrives.
    planeY_ = plane(width, height, fullRange ? 0 : 16);
    planeU_ = plane(cw, ch, 128);
    planeV_ = plane(cw, ch, 128);
    const char* shader = fullRange ? "Shaders/YUV/YuvBT709FAlphaShader" : "Shaders/YUV/YuvBT709HAlphaShader";
    const char* uiShader =
        fullRange ? "Shaders/YUV/YuvBT709FAlphaUIShader" : "Shaders/YUV/YuvBT709HAlphaUIShader";
    material_ = std::make_shared<Material>(Shader::Find(shader));
    uiMaterial_ = std::make_shared<Material>(Shader::Find(uiShader));
    for (Material* m : {material_.get(), uiMaterial_.get()}) {
        m->SetTexture("_MainTex", planeY_);
        m->SetTexture("_TexY", planeY_);
        m->SetTexture("_TexU", planeU_);
        m->SetTexture("_TexV", planeV_);
    }
    ApplyTarget();
}

void VideoPlayer::SetTargetImage(RawImage* image) {
    target_ = image;
    ApplyTarget();
}

void VideoPlayer::ApplyTarget() {
    RawImage* image = target_.Get();
    if (image == nullptr || !planeY_)
        return;
    image->SetTexture(planeY_);
    image->SetMaterial(uiMaterial_);
}

} // namespace Engine
