// The song players: gain and timing shared by both, sources of the streaming player, the KSO player's
// decodes and its preview and full-song playback.
#include "native/sonvare/mix/SongPlayer.h"

#include "native/sonvare/format/Resampler.h"
#include "native/sonvare/mix/Mixer.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace Sonvare::Native {

namespace {

// Hands the value back so that it can sit in an initialiser list. The finite test also turns away
// NaN, which the comparison alone would let through.
float CheckedGain(float gain) {
    if (!std::isfinite(gain) || gain < 0)
        Fail(SONVARE_E_INVALID_ARGUMENT, "gain must be a finite value of 0 or more");
    return gain;
}

// Fades of a preview cut from inside a song, in seconds.
constexpr double PreviewFadeIn = 0.25;
constexpr double PreviewFadeOut = 1.0;

} // namespace

SongPlayer::SongPlayer(Kind kind, float gain) : Object(kind), gain_(CheckedGain(gain)) {
    // The starting gain applies from the first sample, with no glide up from 0.
    ramp_.Reset(gain);
}

SongPlayer::~SongPlayer() {
    // Runs while this class's own members, which Render uses, still exist. The base destructor
    // detaches too, but by then they are gone.
    DetachFromMixers();
}

void SongPlayer::SetGain(float gain) {
    // Only stores the target. Render picks it up with its next produced block and glides there
    // over 10 ms, or 480 samples at 48000 Hz.
    gain_.store(CheckedGain(gain), std::memory_order_release);
}

double SongPlayer::SpeakerFrame() const {
    return SpeakerFrameAt(DeviceClock::NowNanos());
}

double SongPlayer::SpeakerFrameAt(int64_t steadyNanos) const {
    // The lock also keeps the mixer alive during the call, because a mixer being destroyed must
    // take it to unlink this player. Without a mixer, the answer is the end of the last rendered
    // block.
    std::lock_guard lock(LinkMutex());
    if (const Mixer* mixer = PrimaryMixer())
        return mixer->Clock().SpeakerFrame(steadyNanos);
    return static_cast<double>(renderedEnd_.load(std::memory_order_acquire));
}

double SongPlayer::DeviceRate() const {
    std::lock_guard lock(LinkMutex());
    const Mixer* mixer = PrimaryMixer();
    // 0 stands for no running device; the loading and decoding methods then leave the sample rate
    // as it is.
    return mixer != nullptr && mixer->IsRunning() ? mixer->DeviceRate() : 0.0;
}

void SongPlayer::WaitSeen(uint64_t serial, bool sync) const {
    if (!sync)
        return;
    {
        // Held only for the test, not while polling, so mixers can be linked and unlinked during
        // the wait. Without a device running in real time there is no cycle to wait for.
        std::lock_guard lock(LinkMutex());
        const Mixer* mixer = PrimaryMixer();
        if (mixer == nullptr || !mixer->IsRunning() || mixer->Clock().IsVirtual())
            return;
    }
    // Gives up after 100 ms, so returning doesn't prove that the serial was seen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (transport_.SeenSerial() < serial && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void SongPlayer::PostProcess(float*, float*, int, float*) {}

void SongPlayer::Render(float* left, float* right, const RenderContext& context) {
    const int n = context.frames;
    const int produced = transport_.Render(left_.data(), right_.data(), context);
    // Stored even when the transport produces nothing, so the fallback position keeps advancing
    // through silence.
    renderedEnd_.store(context.deviceFrame + n, std::memory_order_release);
    if (produced == 0)
        return;
    // The filter hook comes before the gain, so a gain change doesn't disturb the filter's state.
    // Both are skipped when nothing was produced.
    PostProcess(left_.data(), right_.data(), n, scratch_.data());
    ramp_.MixInto(left, right, left_.data(), right_.data(), n, gain_.load(std::memory_order_acquire),
                  context.deviceRate);
}

void SourcePlayer::LoadFromMemory(const void* data, uint64_t size) {
    auto bytes = CopyBytes(data, size);
    MemoryAudioFile file(bytes, 0, bytes->size());
    auto decoded = file.Decode(0, -1);
    const double deviceRate = DeviceRate();
    // A 44100 Hz file on a running 48000 Hz device is converted once here. Decoding and conversion
    // finish before SetSource, so a failure leaves the present source playing.
    if (deviceRate > 0 && std::fabs(deviceRate - decoded->SampleRate()) >= 1e-6)
        decoded = Resample(*decoded, decoded->SampleRate(), deviceRate);
    // Read before the move in the next call, which may empty decoded.
    const double rate = decoded->SampleRate();
    Transport().SetSource(std::move(decoded), rate);
}

void SourcePlayer::SetAudioBuffer(std::shared_ptr<AudioData> data, double sampleRate) {
    if (!data) {
        Transport().SetSource(nullptr, 0);
        return;
    }
    // Written as a negation so that NaN is refused as well.
    if (!(sampleRate > 0))
        Fail(SONVARE_E_INVALID_ARGUMENT, "sample rate must be positive");
    const double deviceRate = DeviceRate();
    if (deviceRate > 0 && std::fabs(deviceRate - sampleRate) >= 1e-6) {
        // Conversion makes a new buffer. When the rates agree, the caller's own samples are shared
        // instead of copied.
        Transport().SetSource(Resample(*data, sampleRate, deviceRate), deviceRate);
        return;
    }
    Transport().SetSource(std::move(data), sampleRate);
}

KsoPlayer::KsoPlayer(const void* data, uint64_t size, float gain)
    : SongPlayer(ObjectKind, gain), bytes_(CopyBytes(data, size)), header_(ParseKsoHeader(*bytes_)) {}

void KsoPlayer::CheckPayload(const MemoryAudioFile& file) const {
    const AudioFileInfo& info = file.Info();
    if (!PayloadIsOf(header_.codec, info.format))
        Fail(SONVARE_E_DECODE, std::string("bad KSO file: the payload is not ") + std::string(ToString(header_.codec)));
    if (info.channels != header_.channels || info.sampleRate != header_.sampleRate)
        Fail(SONVARE_E_DECODE, "bad KSO file: the payload's format differs from the header");
    // A negative frame count skips this test, and DecodeFullSong then checks the decoded length. A
    // payload longer than stated is accepted.
    if (info.frames >= 0 && info.frames < static_cast<int64_t>(header_.length))
        Fail(SONVARE_E_DECODE, "bad KSO file: the header states " + std::to_string(header_.length) +
                                   " samples, the payload " + std::to_string(info.frames));
}

void KsoPlayer::DecodePreview(const CancelPoll& cancelled) {
    // Held for the whole decode: a second caller waits, then finds the preview present and
    // returns. mutex_ is taken only to store the result, so playback calls aren't blocked
    // meanwhile.
    std::lock_guard decoding(previewDecode_);
    if (PreviewDecoded())
        return;
    MemoryAudioFile file(bytes_, header_.headerSize, static_cast<std::size_t>(header_.payloadSize));
    CheckPayload(file);
    auto data = file.Decode(static_cast<int64_t>(header_.previewStart),
                            static_cast<int64_t>(header_.EffectivePreviewLength()), cancelled);
    // After this, preview_ may have another rate than the header, so its positions need
    // converting, as ResumeAtTime and PlaybackIndex do.
    const double deviceRate = DeviceRate();
    if (deviceRate > 0 && std::fabs(deviceRate - data->SampleRate()) >= 1e-6)
        data = Resample(*data, data->SampleRate(), deviceRate);
    std::lock_guard lock(mutex_);
    preview_ = std::move(data);
}

void KsoPlayer::DecodeFullSong(const CancelPoll& cancelled) {
    std::lock_guard decoding(fullDecode_);
    if (FullSongDecoded())
        return;
    MemoryAudioFile file(bytes_, header_.headerSize, static_cast<std::size_t>(header_.payloadSize));
    CheckPayload(file);
    // Kept at the header's rate, unlike the preview, so a frame index in full_ is also a sample
    // index of the song.
    auto data = file.Decode(0, static_cast<int64_t>(header_.length), cancelled);
    // The stated length is what the game times the chart by: a payload that ends before it is refused.
    if (data->Frames() != static_cast<int64_t>(header_.length))
        Fail(SONVARE_E_DECODE, "bad KSO file: the header states " + std::to_string(header_.length) +
                                   " samples, the payload holds " + std::to_string(data->Frames()));
    std::lock_guard lock(mutex_);
    full_ = std::move(data);
}

bool KsoPlayer::PreviewDecoded() const {
    std::lock_guard lock(mutex_);
    return preview_ != nullptr;
}

bool KsoPlayer::FullSongDecoded() const {
    std::lock_guard lock(mutex_);
    return full_ != nullptr;
}

void KsoPlayer::ReleaseFullSong() {
    std::lock_guard lock(mutex_);
    // The transport lets go of the song before the player does. A preview that is playing is left
    // alone.
    if (mode_ == Mode::Full) {
        Transport().SetSource(nullptr, 0);
        mode_ = Mode::None;
    }
    full_.reset();
}

std::shared_ptr<AudioData> KsoPlayer::Detach() {
    std::lock_guard lock(mutex_);
    if (!full_)
        Fail(SONVARE_E_WRONG_STATE, "the full song is not decoded");
    if (mode_ == Mode::Full) {
        Transport().SetSource(nullptr, 0);
        mode_ = Mode::None;
    }
    // Moving leaves full_ empty, so FullSongDecoded turns false and the song can be decoded again.
    return std::move(full_);
}

// The caller holds mutex_ and has made sure preview_ is set. The offset counts preview_'s own
// frames from the start of the preview. The source is replaced only on a change of mode; otherwise
// this just seeks.
void KsoPlayer::PlayPreviewLocked(double offsetFrames) {
    if (mode_ != Mode::Preview) {
        const double rate = preview_->SampleRate();
        const double frames = static_cast<double>(preview_->Frames());
        TransportRegion region;
        // Fades are needed only if the preview starts after the song's start or ends before its
        // end.
        const bool cut = header_.previewStart > 0 ||
                         header_.previewStart + header_.EffectivePreviewLength() < header_.length;
        if (cut) {
            // Capping each fade at half the preview keeps them from overlapping. One second at
            // 48000 Hz gets a fade-in of 12000 frames and a fade-out of 24000 instead of 48000.
            region.fadeIn = std::min(PreviewFadeIn * rate, frames / 2);
            region.fadeOut = std::min(PreviewFadeOut * rate, frames / 2);
        }
        Transport().SetSource(preview_, rate, region);
        Transport().SetLoop(true);
        mode_ = Mode::Preview;
    }
    Transport().Seek(offsetFrames);
    Transport().Play(false);
}

void KsoPlayer::PlayFullLocked(double frames) {
    if (mode_ != Mode::Full) {
        Transport().SetSource(full_, header_.sampleRate);
        Transport().SetLoop(false);
        mode_ = Mode::Full;
    }
    Transport().Seek(frames);
    Transport().Play(false);
}

void KsoPlayer::Play(bool initialize) {
    std::lock_guard lock(mutex_);
    // Without initialize, a source already chosen simply plays on. Otherwise playback starts at 0,
    // with the preview preferred even when the full song is decoded too.
    if (!initialize && mode_ != Mode::None) {
        Transport().Play(false);
        return;
    }
    if (preview_)
        PlayPreviewLocked(0);
    else if (full_)
        PlayFullLocked(0);
    else
        Fail(SONVARE_E_WRONG_STATE, "nothing of the song is decoded");
}

void KsoPlayer::ResumeAtTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        Fail(SONVARE_E_INVALID_ARGUMENT, "position must be a finite value of 0 or more");
    std::lock_guard lock(mutex_);
    // Seconds count from the start of the song, not of the preview.
    const double frames = seconds * header_.sampleRate;
    const double previewStart = static_cast<double>(header_.previewStart);
    const double previewEnd = previewStart + static_cast<double>(header_.EffectivePreviewLength());
    if (full_) {
        PlayFullLocked(frames);
    } else if (preview_ && frames >= previewStart && frames < previewEnd) {
        // With a 44100 Hz header, a preview start of 441000 and a preview held at 48000 Hz, 12 s
        // is song frame 529200. That lies 88200 past the start, so the seek goes to preview frame
        // 96000.
        PlayPreviewLocked((frames - previewStart) * preview_->SampleRate() / header_.sampleRate);
    } else {
        Fail(SONVARE_E_WRONG_STATE, "that part of the song is not decoded");
    }
}

void KsoPlayer::Stop() {
    // Leaves mode_ and the source in place, so Play without initialize continues with the same
    // one.
    Transport().Pause(false);
}

int64_t KsoPlayer::PlaybackIndex() const {
    std::lock_guard lock(mutex_);
    const double position = Transport().PositionFrames();
    // Reverses the conversion in ResumeAtTime: frame 96000 of that 48000 Hz preview gives 441000 +
    // 88200 = 529200. In full mode the position needs no conversion.
    if (mode_ == Mode::Preview && preview_)
        return static_cast<int64_t>(header_.previewStart) +
               static_cast<int64_t>(position * header_.sampleRate / preview_->SampleRate());
    return static_cast<int64_t>(position);
}

void KsoPlayer::PostProcess(float* left, float* right, int frames, float* scratch) {
    // Called from Render on the audio thread; scratch must hold two channels of frames samples for
    // the cross-fade.
    filter_.Process(left, right, frames, scratch);
}

} // namespace Sonvare::Native
