// Audio::FullSongDecode: the whole song decoded on a worker thread, and the play scene's wait for it that ends on failure too.
#pragma once

#include "engine/tasks/CancellationToken.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Sonvare::Audio {
class JuceKSOSourcePlayer;
}

namespace Audio {

// A worker decode of a song. The play scene waits on the main thread until the song is decoded;
// a decode that fails (raises, or ends without the song decoded) ends the wait with Failed and
// its message instead of polling forever.
class FullSongDecode {
public:
    enum class State { Running, Decoded, Failed };

    // decode runs on the worker with the job's token; decoded tells whether the song is there.
    FullSongDecode(std::function<void(Engine::CancellationToken)> decode, std::function<bool()> decoded);
    // The full decode of a handed-over song player.
    explicit FullSongDecode(std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player);
    // Cancels and waits for the worker.
    ~FullSongDecode();
    FullSongDecode(const FullSongDecode&) = delete;
    FullSongDecode& operator=(const FullSongDecode&) = delete;

    State Poll() const;
    // Polls every interval until the state is no longer Running.
    State Wait(std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    // The failure's message (empty unless Failed).
    std::string Error() const;

private:
    std::function<bool()> decoded_;
    Engine::CancellationTokenSource cancel_;
    std::atomic<bool> finished_{false};
    mutable std::mutex mutex_;
    std::string error_;
    std::thread worker_;
};

} // namespace Audio
