// Anomalies::DovezevureAP: the first stage of the first side story. On the song's story charts,
// played with Honoka in her default form while the Rei boss of the base difficulty is not beaten,
// the colours tear from beat 200, the difficulty label glitches and the hue jumps from beat 204,
// the screen glitches from beat 328, and 3 s into a glitch sound started at 143.13 s the play is
// carried, score, accuracy, combo and progress with it, into the Rei chart of that difficulty.
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Anomalies/Providers/PostProcessAccess.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace Anomalies {

class ProviderTrack;

class DovezevureAP final : public AnomalyProviderHelper, public IAnomaliesProvider {
public:
    static constexpr const char* SongID = "2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7";
    static constexpr const char* ReiSongID = "b53e0804-5d14-4548-b445-481f0266f7b9";
    static constexpr const char* Boss = "rei";
    static constexpr const char* GlitchSound = "resources:///Anomalies/rei_glitch";
    // When the glitch sound starts (chart seconds) and how far into it the play is carried over.
    static constexpr float GlitchSoundStart = 143.13f;
    static constexpr float CarrySeconds = 3.0f;

    // The record the Rei chart reads; it outlives the play scene.
    static inline bool HasLastRecord = false;
    static inline std::int64_t LastScore = 0;
    static inline float LastAcc = 0;
    // The combo; the hit points rounded half to even instead when they ended below 0.
    static inline std::int32_t LastCombo = 0;
    static inline float LastProgress = 0;
    // The glitch sound: it plays on into the Rei chart, whose start stops and releases it.
    static inline std::shared_ptr<ProviderTrack> TransitionClipPlayer;
    // Seconds the glitch sound has played (below 0: not started).
    static inline float TransitionClipPosition = -1;

    bool fullAnomaly = false;
    PostProcessAccess PostProcess;
    Engine::ChromaticAberration* ChromaticAberration = nullptr;
    Engine::ColorGrading* ColorGrading = nullptr;
    bool glitching = false;
    bool stopHueShifting = false;
    bool fastGlitch = false;
    bool finished = false;
    float glitchTick = 0;
    float hueShiftTick = 0;
    float glitchVal = 0;
    std::string originDifficultyText;
    Engine::GameObject* foreCanvas = nullptr;
    Engine::GameObject* additionalUICamera = nullptr;

    DovezevureAP();
    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
    bool IsImmerseModeEnabled() override;
    void Reset() override;
    void Dispose() override {}
    std::vector<AnomaliesTimings> BuildTimings() override;
    // One frame of the label glitch, the hue jumps and the watch on the glitch sound.
    void Step(float deltaTime);
    // Carries the play into the Rei chart of the played base difficulty.
    void EnterRei();

    // The difficulty up to its first "_".
    static std::string BaseDifficulty(const std::string& difficulty);
    // The label glitch's text: the base difficulty, a blank, level, and "+" when plus.
    static std::string GlitchLabel(const std::string& base, std::int32_t level, bool plus);
    // The record's combo: the combo, or the hit points rounded half to even when below 0.
    static std::int32_t RecordCombo(std::int32_t combo, float hp);
    // Forgets the record and the glitch sound (the Rei chart took them over).
    static void ClearRecord();

    std::mt19937 Random{std::random_device{}()};

private:
    void SetDifficultyText(const std::string& text, bool green);
    void Tear(float aberration, float hue);
    std::string difficulty_;
};

} // namespace Anomalies
