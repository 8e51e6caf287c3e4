// A video's sound through a libSonvare source player.
#include "src/Sonvare/Audio/VideoSoundtrackPlayer.h"

#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

#include <limits>
#include <stdexcept>

namespace Sonvare::Audio {

namespace BindingC = Binding::BindingC;
using Util::SonvareStateUtil;

// No sound is loaded yet: buffer_ stays null until the first Load.
VideoSoundtrackPlayer::VideoSoundtrackPlayer(Service::PlayerManager& manager, float initialGain)
    : player_(manager.CreateJuceAudioSourcePlayer(Model::VolumePreset::BGMVolume, initialGain)) {}

VideoSoundtrackPlayer::~VideoSoundtrackPlayer() {
    // Members are destroyed in reverse order, so buffer_ would go before player_. Disposing the
    // player here ends its use of the samples while the buffer still exists.
    player_->Dispose();
}

void VideoSoundtrackPlayer::Load(std::vector<float> interleaved, int channels, int sampleRate) {
    // Checked before the division below: zero channels would divide by zero, and a negative count
    // would turn into a huge unsigned divisor.
    if (channels <= 0 || sampleRate <= 0)
        throw std::invalid_argument("a video's sound needs channels and a sample rate");
    // A frame is one sample for each channel, and the division drops an incomplete last one: 7
    // floats in 2 channels make 3 frames, and the seventh float is ignored. An empty vector gives
    // 0 frames.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    // The native call takes a 32-bit frame count, so a larger value would be changed by the cast
    // below. The limit of 2,147,483,647 frames is about 12.4 hours at 48,000 Hz.
    if (frames > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("a video's sound is too long for one buffer");
    void* handle = nullptr;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioBufferCreate(&handle, channels, static_cast<int32_t>(frames), 0));
    // Wrapped before the samples are written, so that an exception from the write unwinds through
    // the wrapper instead of leaving a bare handle behind.
    auto buffer = JuceAudioBuffer::Create(handle);
    // Only a pointer is passed, with no length, so the vector must hold at least channels times
    // frames floats; the rounding down above guarantees that.
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioBufferWriteFloat(handle, interleaved.data()));
    // The player is switched to the new buffer before the assignment below releases the previous
    // one; in the other order it could still be reading freed samples. If loading raises, buffer_
    // keeps the previous buffer.
    player_->LoadAudioBuffer(buffer.get(), sampleRate);
    buffer_ = std::move(buffer);
}

void VideoSoundtrackPlayer::Play() {
    player_->Play(true);
}

void VideoSoundtrackPlayer::Pause() {
    player_->Pause();
}

void VideoSoundtrackPlayer::Seek(double seconds) {
    // The position is narrowed to float, which limits its precision as it grows: one hour in,
    // neighbouring values are about 0.24 ms apart.
    player_->SetTime(static_cast<float>(seconds));
}

// Nothing is cached here; each call asks the source player, so the pictures follow its position
// and not a separate count.
double VideoSoundtrackPlayer::Time() const {
    return player_->Time();
}

} // namespace Sonvare::Audio
