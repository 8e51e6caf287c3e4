// The song list's preview music on its decode threads.
#include "src/SongList/SongListPreview.h"

#include "engine/core/Log.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace SongList {

namespace {

using Sonvare::Audio::JuceKSOSourcePlayer;

// Waits up to ms, or less when the token is cancelled.
void WaitOrCancel(const Engine::CancellationToken& token, int ms) {
    std::mutex mutex;
    std::condition_variable wake;
    bool cancelled = false;
    auto registration = token.Register([&] {
        std::lock_guard lock(mutex);
        cancelled = true;
        wake.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return cancelled; });
    }
    registration.Dispose();
}

void Decode(std::shared_ptr<JuceKSOSourcePlayer> player, Engine::CancellationToken token, bool playFullSong) {
    try {
        if (token.IsCancellationRequested()) {
            Engine::Log::Info("canceled before decode preview");
            return;
        }
        player->DecodePreview(token);
        if (token.IsCancellationRequested()) {
            Engine::Log::Info("canceled before playing preview");
            return;
        }
        JuceKSOSourcePlayer::BeginPlayback(*player);
        if (!playFullSong) {
            Engine::Log::Info("song lock, not decode full song");
            return;
        }
        WaitOrCancel(token, SongListPreview::FullSongDelayMs);
        if (token.IsCancellationRequested()) {
            Engine::Log::Info("canceled before decode full song");
            return;
        }
        // A player handed over to the play is the play's: once it has taken the song out and let
        // the player go, there is nothing left to decode.
        if (player->IsDisposed()) {
            Engine::Log::Info("the play has the song, not decode full song");
            return;
        }
        player->DecodeFullSong(token);
    } catch (const std::exception& e) {
        // A player released by a newer selection (or by the play it was handed to) between two
        // checks ends here too.
        if (token.IsCancellationRequested() || player->IsDisposed())
            Engine::Log::Info("canceled: {}", e.what());
        else
            Engine::Log::Error("Preview music failed: {}", e.what());
    }
}

} // namespace

SongListPreview::SongListPreview(Sonvare::Service::PlayerManager& manager) : manager_(manager) {}

SongListPreview::~SongListPreview() {
    Dispose();
}

void SongListPreview::Stop() {
    source_.Cancel();
    source_.Dispose();
    if (player_) {
        // Waits for the player's write lock: a decode that is still running notices the
        // cancellation and ends first.
        player_->Dispose();
        player_.reset();
    }
    Reap(false);
}

void SongListPreview::Play(std::span<const std::uint8_t> ksoBytes, bool playFullSong) {
    const bool hadPlayer = player_ != nullptr;
    const float volume = hadPlayer ? player_->Volume() : 0.0f;
    Stop();
    std::shared_ptr<JuceKSOSourcePlayer> player = manager_.CreateJuceKSOSourcePlayerFromBytes(ksoBytes, 0);
    if (hadPlayer)
        player->SetVolume(volume);
    player_ = player;
    source_ = Engine::CancellationTokenSource();
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([player, token = source_.Token(), playFullSong, done] {
                            Decode(player, token, playFullSong);
                            done->store(true);
                        }),
                        done});
}

std::shared_ptr<JuceKSOSourcePlayer> SongListPreview::HandOver() {
    handedOver_ = true;
    return std::exchange(player_, nullptr);
}

int SongListPreview::RunningDecodes() const {
    int running = 0;
    for (const Worker& w : workers_)
        running += w.Done->load() ? 0 : 1;
    return running;
}

void SongListPreview::Reap(bool all) {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (all || it->Done->load()) {
            it->Thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void SongListPreview::JoinAll() {
    Reap(true);
}

void SongListPreview::Dispose() {
    if (handedOver_) {
        // The play owns the player now and its decode may still be finishing the full song: let
        // the thread end on its own.
        for (Worker& w : workers_)
            w.Thread.detach();
        workers_.clear();
        return;
    }
    Stop();
    Reap(true);
}

} // namespace SongList
