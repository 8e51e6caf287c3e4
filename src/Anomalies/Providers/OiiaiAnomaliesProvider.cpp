// The dog route.
#include "src/Anomalies/Providers/OiiaiAnomaliesProvider.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/GamePlay/HitObject.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Anomalies {

using Modifiers::Modifier;
using Modifiers::ModifierManager;
using Util::GameRules::ModifierUtils;

namespace {
constexpr std::int32_t GradeA = 4;
}

const std::vector<Modifier>& OiiaiAnomaliesProvider::AllowedModifiers() const {
    return ModifierUtils::AllExpectGarden();
}
const std::vector<Modifier>& OiiaiAnomaliesProvider::DisallowedModifiers() const { return ModifierUtils::Empty; }

// The mark ends the route for good on this player file, since Step sets it when the route
// completes. AutoPlay, Downpour and SweetDream each block it as well, whatever grade the gate
// chart holds.
bool OiiaiAnomaliesProvider::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) {
    if (PlayerFile::PlayerFile::HasMark(Mark) || ModifierManager::IsOn(Modifier::AutoPlay) ||
        ModifierManager::IsOn(Modifier::Downpour) || !GameLock::HasAchievedGrade(GateChart, GradeA)) {
        return false;
    }
    return !ModifierManager::IsOn(Modifier::SweetDream);
}

void OiiaiAnomaliesProvider::Initialize(const AnomalyResources& resources) {
    PostProcess = PostProcessAccess::From(resources);
    LensDistortion = &PostProcess.Settings<Engine::LensDistortion>();
    ColorGrading = &PostProcess.Settings<Engine::ColorGrading>();
    Arm();
}

// Puts the picture back to neutral and forgets the barks. Both Initialize and Reset use it; the
// null checks let it run while the effect pointers are still unset. The slow-down clock is not
// touched here, so Reset zeroes it separately.
void OiiaiAnomaliesProvider::Arm() {
    if (PostProcess.Layer != nullptr) {
        PostProcess.Layer->SetEnabled(true);
    }
    if (LensDistortion != nullptr) {
        LensDistortion->enabled.Override(true);
        LensDistortion->active = true;
        LensDistortion->intensity.Override(0);
    }
    if (ColorGrading != nullptr) {
        ColorGrading->enabled.Override(true);
        ColorGrading->active = true;
        ColorGrading->saturation.Override(0);
    }
    if (PostProcess.VolumeObject != nullptr) {
        PostProcess.VolumeObject->SetActive(true);
    }
    PlaySndCount = 0;
    PlaySnd.fill(false);
}

bool OiiaiAnomaliesProvider::HandleGameEnd(Ranking::ResultReport&) {
    Reset();
    return false;
}

void OiiaiAnomaliesProvider::Reset() {
    Arm();
    time = 0;
}

std::vector<AnomaliesTimings> OiiaiAnomaliesProvider::BuildTimings() {
    // The callback's own argument is ignored: the route counts in frame time, because the
    // slow-down holds back the song clock itself.
    return {AnomaliesTimings::UpdateEvent([this](float) { Step(Engine::Time::DeltaTime()); })};
}

// Runs in two phases told apart by PlaySndCount. Below sixteen it only looks for newly judged
// notes; at sixteen it skips them and drives the slow-down until the transfer.
void OiiaiAnomaliesProvider::Step(float deltaTime) {
    const auto& services = ProviderServices::Current();
    if (PlaySndCount < static_cast<std::int32_t>(WatchedCount)) {
        const auto& notes = GamePlay::HitObject::All();
        // The watched notes have the indexes 101 to 116, so the list must hold at least 117
        // entries before any of them is read.
        if (notes.size() < FirstWatched + WatchedCount) {
            return; // too short a chart for the route
        }
        for (std::size_t k = 0; k < WatchedCount; ++k) {
            const auto* note = notes[FirstWatched + k];
            // A note that has already barked is skipped, so each one counts once however many
            // frames its judgement stays set.
            if (PlaySnd[k] || note == nullptr || note->JudgeLevel < GamePlay::JudgeLevel::Good) {
                continue;
            }
            PlaySnd[k] = true;
            ++PlaySndCount;
            Engine::Log::Info("Note {} barks ({} of {})", FirstWatched + k, PlaySndCount, WatchedCount);
            if (services.PlaySound) {
                services.PlaySound("Animal Dog Bark 08", ProviderServices::SoundPreset::SoundEffect);
            }
        }
        // Returns even on the frame of the sixteenth bark; the slow-down begins with the next
        // call.
        return;
    }
    // Taken before time advances, so the first slow-down frame has p = 0. At time 0.5 p is 0.25,
    // which gives a play speed of 0.75, a distortion of 16 and a saturation of -25.
    const float p = std::clamp(time / SlowDownSeconds, 0.0f, 1.0f);
    time += deltaTime;
    // Once the pitch is 0.1 the test fails, so the player is not set again on every frame.
    if (services.SongPitch && services.SetSongPitch && services.SongPitch() > 0.5f) {
        services.SetSongPitch(0.1f);
    }
    // The clock is updated by hand after its speed changes, so this frame already uses the new
    // speed.
    Audio::AudioTimeUpdater::FixedCount = 0;
    Audio::AudioTimeUpdater::PlaySpeed = 1 - p;
    if (auto* clock = Audio::AudioTimeUpdater::Instance()) {
        clock->ForceUpdate();
    }
    if (LensDistortion != nullptr) {
        LensDistortion->intensity.Override(64 * p);
    }
    if (ColorGrading != nullptr) {
        ColorGrading->saturation.Override(-100 * p);
    }
    if (p >= 1) {
        Engine::Log::Info("The song has stopped: the dog route leaves for chart {}", TargetChart);
        PlaySndCount = 0; // the barks stay set: neither phase acts again
        if (!AnomaliesManager::NightmareOnly) {
            PlayerFile::PlayerFile::SetMark(Mark, true); // a run woken only by Nightmare earns no mark
        }
        if (services.PlaySound) {
            services.PlaySound("etfx_explosion_soul", ProviderServices::SoundPreset::Music);
        }
        if (services.TransferToChart) {
            services.TransferToChart(TargetChart, "WhiteLoading", "MainScene");
        }
    }
}

} // namespace Anomalies
