// SongList::SongListPreview: the preview music of the song list. Each Play replaces the player and
// starts a decode thread of its own (preview, playback, then after 3 s the full song when asked);
// the next Play cancels the running decode before it releases the old player.
#pragma once

#include "engine/tasks/CancellationToken.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace Sonvare::Audio {
class JuceKSOSourcePlayer;
}
namespace Sonvare::Service {
class PlayerManager;
}

namespace SongList {

class SongListPreview {
public:
    // How long the preview plays before the full song is decoded.
    static constexpr int FullSongDelayMs = 3000;

    explicit SongListPreview(Sonvare::Service::PlayerManager& manager);
    ~SongListPreview(); // Dispose
    SongListPreview(const SongListPreview&) = delete;
    SongListPreview& operator=(const SongListPreview&) = delete;

    // Cancels the running decode, releases the player (keeping its volume), creates one over the
    // KSO bytes and starts its decode thread. Raises the player's error for bytes that are no song.
    void Play(std::span<const std::uint8_t> ksoBytes, bool playFullSong);
    // Cancels the running decode and releases the player.
    void Stop();
    // The current player, or nullptr.
    const std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer>& Player() const { return player_; }
    // Gives the player away (to the play): this preview forgets it and its decode token stays live.
    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> HandOver();
    // The token of the running decode.
    Engine::CancellationToken Token() const { return source_.Token(); }
    // The cancellation source of the running decode; each Play assigns a fresh one here.
    const Engine::CancellationTokenSource& Source() const { return source_; }
    // Decode threads not yet ended.
    int RunningDecodes() const;
    // Waits for every decode thread (tests, shutdown).
    void JoinAll();
    // Stop, then waits for the threads; after HandOver only lets the threads go. Idempotent.
    void Dispose();

private:
    struct Worker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    void Reap(bool all);

    Sonvare::Service::PlayerManager& manager_;
    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player_;
    Engine::CancellationTokenSource source_;
    std::vector<Worker> workers_;
    bool handedOver_ = false;
};

} // namespace SongList
