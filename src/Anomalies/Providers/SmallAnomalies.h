// The short song anomalies: the result music of "electrode_core" songs, the RainWorld mark, the
// welcome chart's rain, the Algebra chart's hidden play interface, the ZodedIrazoz particles and
// the SheerIceTorrent route to its reveal.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"

namespace Anomalies {

// Marks and charts of these providers.
namespace SmallAnomalyIds {
inline constexpr const char* IndustrialComplexMark = "industrial_complex";
inline constexpr const char* SheerIceTorrentMark = "sheer_ice_torrent";
inline constexpr const char* MoonfallMark = "moonfall";
inline constexpr const char* RainWorldSong = "a604ef85-d9fc-48a3-9c08-23d422cb1a77";
inline constexpr const char* ShorelineEpisode = "story.rainworld2.journey_shoreline";
inline constexpr const char* ZodedIrazozSideChart = "6a647130-01de-4cf2-ba7a-a6065f043465";
inline constexpr const char* MoonfallChart = "9eb53fd3-a91c-45c6-8608-f3a76eecf9f7";
inline constexpr const char* ElectrodeCoreClip = "resources:///Anomalies/Electrode Core Summary";
inline constexpr const char* GreenParticle = "resources:///Anomalies/ZodedIrazoz/GreenParticle";
} // namespace SmallAnomalyIds

// The common answers: no rule applied without the anomaly, no immersion, nothing to release.
class SmallAnomalyBase : public IAnomaliesProvider {
public:
    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) override { return true; }
    void Initialize(const AnomalyResources&) override {}
    bool HandleGameEnd(Ranking::ResultReport&) override { return false; }
    bool IsImmerseModeEnabled() override { return false; }
    void Reset() override {}
    void Dispose() override {}
    std::vector<AnomaliesTimings> BuildTimings() override { return {}; }
};

// Replaces the result music of a cleared play by the Electrode Core clip, from its start.
class ElectrodeCoreAP final : public SmallAnomalyBase {
public:
    SummaryBGMOverrideState TryOverrideSummaryBGM(SongResource& clip, float& position) override;
};

// The first play of the RainWorld song after the shoreline episode, without AutoPlay or Downpour,
// sets "industrial_complex". Never takes the flow over.
class RainWorldAnomaliesProvider final : public SmallAnomalyBase {
public:
    bool HandleGameEnd(Ranking::ResultReport& report) override;
};

// The scene object "Rain" switched on at 47 s, off again on retry and at the end of the play.
class WelcomeToOrvaneAnomaliesProvider final : public SmallAnomalyBase {
public:
    Engine::GameObject* Rain = nullptr;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
    void Reset() override;
    std::vector<AnomaliesTimings> BuildTimings() override;
};

// Every modifier allowed; the play interface hidden from 42.938 s, 107.837 s and 238.717 s and
// shown again at 65.712 s, 130.208 s and 261.611 s.
class AlgebraAnomaliesProvider final : public SmallAnomalyBase {
public:
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    std::vector<AnomaliesTimings> BuildTimings() override;
    // Outside the contract; nothing calls them.
    bool HandleEndPlay() { return false; }
    void Clear() {}
};

// Starts only after the main-menu launcher set Enabled (each launch once); until the side chart's
// record holds FirstTry the play is immersive and keeps only the basic modifiers. Green particles
// from 5 s.
class ZodedIrazozAP final : public SmallAnomalyBase {
public:
    static inline bool Enabled = false;
    Engine::GameObject* ParticleInstance = nullptr;
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) override { return Enabled; }
    bool IsImmerseModeEnabled() override;
    void Initialize(const AnomalyResources& resources) override;
    void Reset() override;
    std::vector<AnomaliesTimings> BuildTimings() override;
    // Registers the green particles' template ("Anomalies/ZodedIrazoz/GreenParticle", once): pale
    // green motes rising slowly over the whole field.
    static void RegisterParticleTemplate();
};

// First play: immersive, sets "sheer_ice_torrent". Second: sets "moonfall" and, once the music is
// done, reveals the moonfall chart instead of the result screen. Later plays refuse.
class SheerIceTorrentAP final : public SmallAnomalyBase {
public:
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) override;
    bool IsImmerseModeEnabled() override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
};

} // namespace Anomalies
