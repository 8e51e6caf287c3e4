// The anomaly engine's per-play driver.
#include "src/Anomalies/AnomaliesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/Anomalies/AnomaliesDeterminer.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Anomalies {

using Modifiers::ModifierManager;

// Drives one anomaly provider through a play. Prepare picks it and applies its modifier rule,
// Initialize hands it the collected resources and takes its timings, and the frame update runs
// those timings at the current chart time. Resources, Provider and Timings carry the state between
// these calls, so Prepare has to come before Initialize. Reset rewinds the same timings for
// another try, while RefreshAnomalyTimings recomputes their flags from the clock. The static
// instance_ lets ActivateAnimation reach the live manager's timings by name.
AnomaliesManager::AnomaliesManager() = default;
AnomaliesManager::~AnomaliesManager() {
    // Cleared only while it still points here, so a manager that dies after a newer one woke does
    // not unregister the newer one.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void AnomaliesManager::Awake() { instance_ = this; }

void AnomaliesManager::OnDestroy() {
    if (Provider) {
        Provider->Dispose();
        Provider.reset();
    }
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

// With the song clock at 12.5 s and a Delay of 2 s the chart time is 10.5 s; until the clock
// reaches Delay the result is negative.
float AnomaliesManager::ChartTime() { return Audio::AudioTimeUpdater::Time() - Charts::BeatmapLoader::Delay; }

void AnomaliesManager::CollectResources() {
    Resources.clear();
    const auto add = [this](Engine::GameObject* object) {
        if (object == nullptr) {
            return;
        }
        // emplace leaves an existing entry alone and reports false, so a name shared by a child
        // and an outer resource throws instead of silently hiding one of them.
        if (!Resources.emplace(object->Name(), object).second) {
            throw std::invalid_argument("two anomaly resources are named " + object->Name());
        }
    };
    if (ResourcesTransform != nullptr) {
        for (Engine::Transform* child : ResourcesTransform->GetTransform()->Children()) {
            add(child->GetGameObject());
        }
    }
    for (Engine::GameObject* object : OuterResources) {
        add(object);
    }
}

void AnomaliesManager::Prepare() {
    General::Catalogue::BeatmapObject::DifficultyObject level;
    if (const auto& pack = Charts::BeatmapLauncher::CurrentResPack) {
        level.BeatmapID = pack->BindingLevel.BeatmapID;
        level.Difficulty = pack->BindingLevel.Difficulty;
        try {
            const auto song = General::Catalogue::BeatmapUtils::GetSongByChartID(level.BeatmapID);
            for (const auto& entry : song ? song->Levels : decltype(song->Levels){}) {
                if (entry.BeatmapID == level.BeatmapID) {
                    // The whole catalogue entry replaces the two fields copied from the launch, so
                    // IsEnabled can judge by the entry's other fields too.
                    level = entry;
                    break;
                }
            }
        } catch (const std::exception&) {
            // A chart outside the catalogue keeps the launch's id and difficulty.
        }
    }
    Prepare(AnomaliesDeterminer::CreateAnomaliesByCurrentChart(), level);
}

void AnomaliesManager::Prepare(std::shared_ptr<IAnomaliesProvider> provider,
                               const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    // Dropped together with hasTimings_, so RunTimings returns at once until Initialize has built
    // the new provider's list.
    Timings.clear();
    hasTimings_ = false;
    ImmerseMode = false;
    if (Provider) {
        Provider->Dispose();
    }
    Provider = std::move(provider);
    // Runs before the provider check, so Resources is refreshed for a play without an anomaly as
    // well.
    CollectResources();
    if (!Provider) {
        return;
    }
    NightmareOnly = false;
    // A refusal ends in one of two ways. Without Nightmare the provider is dropped, after its
    // modifier rule if it always applies that; with Nightmare it stays, NightmareOnly is set, and
    // the rule below is applied only for a provider that always applies it.
    if (!Provider->IsEnabled(level)) {
        Engine::Log::Info("异象拒绝启动");
        if (!ModifierManager::IsOn(Modifiers::Modifier::Nightmare)) {
            if (Provider->AlwaysApplyModifierRule()) {
                ApplyModifierRule(*Provider);
            }
            // A provider that refused is dropped unused: no Initialize, so no Dispose either.
            Provider.reset();
            return;
        }
        NightmareOnly = true;
        Engine::Log::Info("异象通过MOD唤醒。");
    }
    Engine::Log::Info("异象已启动");
    if (auto* filters = Filters::FilterManager::Instance()) {
        filters->ResetPipeline();
    }
    if (!NightmareOnly || Provider->AlwaysApplyModifierRule()) {
        ApplyModifierRule(*Provider);
    }
}

// A non-empty allowed list takes precedence and the disallowed list is then not consulted. With
// only A allowed out of A, B and C, B and C go off and A keeps the state it had. When both lists
// are empty, nothing is set or published.
void AnomaliesManager::ApplyModifierRule(const IAnomaliesProvider& provider) {
    const auto& allowed = provider.AllowedModifiers();
    const auto& disallowed = provider.DisallowedModifiers();
    if (!allowed.empty()) {
        for (const Modifiers::Modifier modifier : Util::GameRules::ModifierUtils::All()) {
            if (std::find(allowed.begin(), allowed.end(), modifier) == allowed.end()) {
                ModifierManager::Set(modifier, false);
            }
        }
        ModifierManager::SetCache();
    } else if (!disallowed.empty()) {
        for (const Modifiers::Modifier modifier : disallowed) {
            ModifierManager::Set(modifier, false);
        }
        ModifierManager::SetCache();
    }
}

void AnomaliesManager::Initialize() {
    if (Provider) {
        Provider->Initialize(Resources);
        Timings = Provider->BuildTimings();
        // Set even when the script is empty; it records that Initialize ran with a provider.
        hasTimings_ = true;
    }
    if (EnableImmerseMode()) {
        ImmerseMode = true;
    }
}

bool AnomaliesManager::EnableImmerseMode() { return Provider && Provider->IsImmerseModeEnabled(); }

void AnomaliesManager::Update() { RunTimings(ChartTime(), Judgements::JudgeResult::Instance().Status); }

void AnomaliesManager::RunTimings(float t, Judgements::ResultStatus status) {
    if (!hasTimings_) {
        return;
    }
    for (AnomaliesTimings& timing : Timings) {
        // A skipped step is not marked finished, so it can still run in a later frame once its
        // condition holds, even if its start has long passed.
        if (timing.Finished || t < timing.StartTime ||
            (status != Judgements::ResultStatus::None && !timing.PlayWhenever) ||
            (timing.DetachedTiming && !timing.Activated)) {
            continue;
        }
        if (timing.Duration == 0) {
            // Set before the callback, so a callback that restarts this very step through
            // ActivateAnimation keeps its cleared flag.
            timing.Finished = true;
            if (timing.StateFunction) {
                timing.StateFunction(0);
            }
            continue;
        }
        float e;
        if (timing.Duration < 0) {
            // No span to divide by: the block has passed as soon as it starts, so it runs once with
            // its final value.
            e = Util::EaseUtils::GetEasedProgress(1.0f, timing.EaseType, timing.EasePress);
            timing.Finished = true;
        } else {
            // A block starting at 10 s and lasting 4 s has progress 0.25 at 11 s. A late frame at
            // 15 s would give 1.25; the clamp turns that into 1, so the end value is still
            // delivered.
            const float progress = std::clamp((t - timing.StartTime) / timing.Duration, 0.0f, 1.0f);
            e = Util::EaseUtils::GetEasedProgress(progress, timing.EaseType, timing.EasePress);
            timing.Finished = e >= 1;
        }
        if (timing.StateFunction) {
            timing.StateFunction(e);
        }
    }
}

void AnomaliesManager::Reset() {
    for (AnomaliesTimings& timing : Timings) {
        timing.Finished = false;
        if (timing.DetachedTiming) {
            timing.Activated = false;
        }
    }
    if (Provider) {
        Provider->Reset();
    }
    if (auto* filters = Filters::FilterManager::Instance()) {
        filters->RearmValueControls();
    }
}

bool AnomaliesManager::HandleEndPlay(Ranking::ResultReport& report) {
    return Provider ? Provider->HandleGameEnd(report) : false;
}

SummaryBGMOverrideState AnomaliesManager::TryOverrideSummaryBGM(SongResource& clip, float& position) {
    if (!Provider) {
        clip = nullptr;
        position = 0;
        return SummaryBGMOverrideState::DontOverride;
    }
    return Provider->TryOverrideSummaryBGM(clip, position);
}

void AnomaliesManager::RefreshAnomalyTimings() {
    const float t = ChartTime();
    for (AnomaliesTimings& timing : Timings) {
        // A block from 10 s to 14 s is finished after a jump to 14 s or later and pending again
        // after a jump to 5 s. An event at or before the new position counts as done without its
        // callback being called.
        timing.Finished = t >= timing.StartTime + timing.Duration;
        if (timing.DetachedTiming) {
            timing.Activated = timing.StartTime <= t && t <= timing.StartTime + timing.Duration;
        }
    }
    if (auto* filters = Filters::FilterManager::Instance()) {
        // Value controls are compared on the song clock, so the chart delay is not subtracted
        // here.
        const float songTime = Audio::AudioTimeUpdater::Time();
        for (Filters::BaseFilter* filter : filters->ActiveFilters) {
            for (auto& [name, value] : filter->shaderValues) {
                for (auto& control : value.valueControls) {
                    control->active = songTime <= control->endTime;
                }
            }
        }
    }
}

void AnomaliesManager::ClearValueControls() {
    if (auto* filters = Filters::FilterManager::Instance()) {
        filters->ActiveFilters.clear();
        filters->Filters.clear();
        filters->ActiveCustomFilters.clear();
    }
}

// Takes the first timing of that name. Moving its start to the current chart time restarts its
// progress at 0, even if it is already running: a 3 s block activated at 42 s ends at 45 s.
void AnomaliesManager::ActivateAnimation(const std::string& name) {
    if (instance_ != nullptr) {
        for (AnomaliesTimings& timing : instance_->Timings) {
            if (timing.Name == name) {
                timing.Activated = true;
                timing.Finished = false;
                timing.StartTime = ChartTime();
                return;
            }
        }
    }
    // Reached for an unknown name and also when no manager is awake.
    throw std::runtime_error("动画 " + name + " 未找到。");
}

} // namespace Anomalies
