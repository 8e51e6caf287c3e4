// The worker decode of a whole song and the wait that ends on its failure.
#include "src/Audio/FullSongDecode.h"

#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"

#include <exception>

namespace Audio {

// Runs a decode on its own thread and lets the owner poll or wait for the outcome. The worker
// stores the text of an exception in error_ before it sets finished_, so a reader that sees
// finished_ also finds the message.
FullSongDecode::FullSongDecode(std::function<void(Engine::CancellationToken)> decode, std::function<bool()> decoded)
    : decoded_(std::move(decoded)) {
    worker_ = std::thread([this, decode = std::move(decode), token = cancel_.Token()] {
        try {
            decode(token);
        } catch (const std::exception& e) {
            std::lock_guard lock(mutex_);
            error_ = e.what();
        } catch (...) {
            std::lock_guard lock(mutex_);
            error_ = "unknown error";
        }
        finished_.store(true);
    });
}

FullSongDecode::FullSongDecode(std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player)
    : FullSongDecode([player](Engine::CancellationToken token) { player->DecodeFullSong(token); },
                     [player] { return player->FullSongDecoded(); }) {}

FullSongDecode::~FullSongDecode() {
    // The worker uses members of this object, so it has to be joined before they are destroyed.
    // Cancelling first lets a decode that heeds its token end early.
    cancel_.Cancel();
    if (worker_.joinable()) {
        worker_.join();
    }
}

FullSongDecode::State FullSongDecode::Poll() const {
    // Asked before finished_, so a song that is there gives Decoded even while the worker still
    // runs or after it threw.
    if (decoded_()) {
        return State::Decoded;
    }
    return finished_.load() ? State::Failed : State::Running;
}

FullSongDecode::State FullSongDecode::Wait(std::chrono::milliseconds interval) {
    State state;
    while ((state = Poll()) == State::Running) {
        std::this_thread::sleep_for(interval);
    }
    return state;
}

std::string FullSongDecode::Error() const {
    if (Poll() != State::Failed) {
        return {};
    }
    std::lock_guard lock(mutex_);
    // error_ is empty when decode returned normally but the song is not there.
    return error_.empty() ? std::string("the song was not decoded") : error_;
}

} // namespace Audio
