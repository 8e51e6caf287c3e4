// The detached pair's construction and ownership.
#include "src/Sonvare/Model/BufferPlayerPair.h"

#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"

namespace Sonvare::Model {

// Takes over a buffer and the player loaded with it, leaving the caller's pointers null.
BufferPlayerPair::BufferPlayerPair(std::unique_ptr<Audio::JuceAudioBuffer> buffer,
                                   std::unique_ptr<Audio::JuceAudioSourcePlayer> player)
    : buffer_(std::move(buffer)), sourcePlayer_(std::move(player)) {}

// The pair moved from holds two nulls, so Buffer() and SourcePlayer() must not be called on it.
BufferPlayerPair::BufferPlayerPair(BufferPlayerPair&&) noexcept = default;
BufferPlayerPair& BufferPlayerPair::operator=(BufferPlayerPair&&) noexcept = default;
BufferPlayerPair::~BufferPlayerPair() = default;

} // namespace Sonvare::Model
