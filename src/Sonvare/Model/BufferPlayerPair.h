// Sonvare::Model::BufferPlayerPair: a detached song, as a buffer and the source player loaded with it.
#pragma once

#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"

#include <memory>

namespace Sonvare::Model {

// What JuceKSOSourcePlayer::Detach hands over; the receiver owns and disposes both (the player first,
// since it plays the buffer).
struct BufferPlayerPair {
    BufferPlayerPair(std::unique_ptr<Audio::JuceAudioBuffer> buffer,
                     std::unique_ptr<Audio::JuceAudioSourcePlayer> player);
    BufferPlayerPair(BufferPlayerPair&&) noexcept;
    BufferPlayerPair& operator=(BufferPlayerPair&&) noexcept;
    ~BufferPlayerPair();

    Audio::JuceAudioBuffer& Buffer() const { return *buffer_; }
    Audio::JuceAudioSourcePlayer& SourcePlayer() const { return *sourcePlayer_; }
    // Hands the objects over to a new owner.
    std::unique_ptr<Audio::JuceAudioBuffer> TakeBuffer() { return std::move(buffer_); }
    std::unique_ptr<Audio::JuceAudioSourcePlayer> TakeSourcePlayer() { return std::move(sourcePlayer_); }

private:
    // Declared so that the player is destroyed before the buffer it plays.
    std::unique_ptr<Audio::JuceAudioBuffer> buffer_;
    std::unique_ptr<Audio::JuceAudioSourcePlayer> sourcePlayer_;
};

} // namespace Sonvare::Model
