// Anomalies::IAnomaliesProvider: the contract of one chart's scripted anomaly, and the map of named
// scene objects providers receive.
#pragma once

#include "src/Anomalies/AnomaliesTimings.h"
#include "src/Modifiers/Panel/AnomaliesProvider.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}
namespace Ranking {
struct ResultReport;
}

namespace Anomalies {

// The anomaly resources of the play scene by object name (unique names).
using AnomalyResources = std::map<std::string, Engine::GameObject*>;

// How the result screen plays its music after a cleared play.
enum class SummaryBGMOverrideState : std::int32_t { DontOverride = 0, Override = 1, MuteBGM = 2 };

// Raw song bytes as the audio players load them.
using SongResource = std::shared_ptr<const std::vector<std::uint8_t>>;

// One chart's anomaly. Providers are plain classes whose constructor only fills their own fields:
// the song list builds one on every selection change only to read the modifier rules (the base's
// AlwaysApplyModifierRule, AllowedModifiers, DisallowedModifiers and IsEnabled), so nothing else
// may happen before Initialize. In a play the manager calls, in order: IsEnabled, Initialize,
// BuildTimings, IsImmerseModeEnabled; Reset on each retry; HandleGameEnd at the end of the play;
// TryOverrideSummaryBGM on the result screen; Dispose when the play scene goes. The lists of the
// modifier rules are shared with the caller, which never changes them.
class IAnomaliesProvider : public Modifiers::Panel::IAnomaliesProvider {
public:
    // Receives the play scene's anomaly resources (valid for the whole play).
    virtual void Initialize(const AnomalyResources& resources) = 0;
    // The end of a play; true takes the flow over (the ordinary result screen is not shown).
    virtual bool HandleGameEnd(Ranking::ResultReport& report) = 0;
    virtual bool IsImmerseModeEnabled() = 0;
    // Back to the state at the start of the play (a retry).
    virtual void Reset() = 0;
    // Releases what the provider made.
    virtual void Dispose() = 0;
    // The result music: a clip and a start position in seconds with Override. By default the
    // music is not overridden (no clip, position 0).
    virtual SummaryBGMOverrideState TryOverrideSummaryBGM(SongResource& clip, float& position) {
        clip = nullptr;
        position = 0;
        return SummaryBGMOverrideState::DontOverride;
    }
    // The timed script, built once after Initialize and reused across retries.
    virtual std::vector<AnomaliesTimings> BuildTimings() = 0;
};

} // namespace Anomalies
