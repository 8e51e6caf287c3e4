// The eat game's music: the intro loop at once, the drop decoded on a worker and detached into a
// buffer and a source player once it is done.
#include "src/Fool/FoolBGM.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "src/Audio/FullSongDecode.h"
#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Model/BufferPlayerPair.h"
#include "src/Sonvare/Service/PlayerManager.h"

namespace Fool {

// Loads both music loops when the object wakes and offers play, pause and stop calls that do
// nothing while a player is null. Awake starts the decode of the drop, Update polls it, and
// FinishDecode turns the result into drop_ and buffer_ once. ready_ says only that the wait is
// over: after a failed load or decode error_ holds the reason and drop_ stays null. OnDestroy
// takes everything down, the worker first.
FoolBGM::FoolBGM() = default;
FoolBGM::~FoolBGM() = default;

void FoolBGM::Awake() {
    auto& manager = Manager ? *Manager : Sonvare::Service::PlayerManager::Instance();
    intro_ = manager.CreateJuceAudioSourcePlayer(Sonvare::Model::VolumePreset::BGMVolume, 0.0f);
    if (const auto clip = Engine::Resources::Load<Engine::TextAsset>(Intro))
        intro_->LoadFile(clip.get());
    else
        Engine::Log::Error("The eat game has no intro music: " + Intro);
    intro_->SetLoop(true);
    intro_->SetVolume(1.0f);

    const auto drop = Engine::Resources::Load<Engine::BinaryAsset>(Drop);
    if (!drop) {
        error_ = "no drop music: " + Drop;
        Engine::Log::Error("The eat game has {}", error_);
        // A missing file counts as an ended decode, so a scene waiting on Ready() goes on without
        // a drop.
        ready_ = true;
        return;
    }
    ksoPlayer_ = manager.CreateJuceKSOSourcePlayerFromBytes(drop->Bytes(), 0.0f);
    ksoPlayer_->SetTag(Sonvare::Model::AudioTag::GamePlay);
    // The whole song, decoded off the main thread; Update picks it up.
    decode_ = std::make_unique<Audio::FullSongDecode>(ksoPlayer_);
}

void FoolBGM::Update() {
    // ready_ is tested first and FinishDecode sets it, so the decode is finished once and decode_
    // is not polled after it is freed.
    if (!ready_ && decode_ && decode_->Poll() != Audio::FullSongDecode::State::Running)
        FinishDecode();
}

void FoolBGM::FinishDecode() {
    // Set before the outcome is known, so that each return below ends the loading state.
    ready_ = true;
    if (decode_->Poll() == Audio::FullSongDecode::State::Failed) {
        // The text is copied because the decode object that reports it is freed right after.
        error_ = decode_->Error();
        Engine::Log::Error("The eat game's drop music did not decode: {}", error_);
        decode_.reset();
        return;
    }
    decode_.reset();
    try {
        auto pair = ksoPlayer_->Detach();
        drop_ = pair.TakeSourcePlayer();
        buffer_ = pair.TakeBuffer();
    } catch (const std::exception& e) {
        error_ = e.what();
        Engine::Log::Error("The eat game's drop music is not playable: {}", error_);
        return;
    }
    drop_->SetTag(Sonvare::Model::AudioTag::GamePlay);
    drop_->SetVolumePreset(Sonvare::Model::VolumePreset::BGMVolume);
    drop_->SetLoop(true);
    drop_->SetVolume(1.0f);
}

void FoolBGM::PlayIntro() {
    // A call while the loop already plays changes nothing, so callers may repeat it.
    if (intro_ && !intro_->IsPlaying())
        intro_->Play(false);
}
void FoolBGM::PauseIntro() {
    if (intro_)
        intro_->Pause();
}
void FoolBGM::StopIntro() {
    if (intro_)
        intro_->Stop();
}
void FoolBGM::PlayDrop() {
    if (drop_ && !drop_->IsPlaying())
        drop_->Play(false);
}
void FoolBGM::PauseDrop() {
    if (drop_)
        drop_->Pause();
}
void FoolBGM::StopDrop() {
    if (drop_)
        drop_->Stop();
}
bool FoolBGM::DropIsPlaying() const { return drop_ && drop_->IsPlaying(); }

void FoolBGM::OnDestroy() {
    decode_.reset(); // cancels and waits for the worker
    // The decode was given this player, so it goes only after the worker has stopped.
    if (ksoPlayer_) {
        ksoPlayer_->Dispose();
        ksoPlayer_.reset();
    }
    if (intro_) {
        intro_->Dispose();
        intro_.reset();
    }
    // The player goes before the buffer that was detached along with it.
    if (drop_) {
        drop_->Dispose();
        drop_.reset();
    }
    if (buffer_) {
        buffer_->Dispose();
        buffer_.reset();
    }
}

} // namespace Fool
