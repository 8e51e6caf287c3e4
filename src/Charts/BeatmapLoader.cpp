// The play settings' derived values.
#include "src/Charts/BeatmapLoader.h"

#include "engine/core/Log.h"
#include "src/Charts/GameSettings.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Modifiers/ModifierManager.h"

namespace Charts {

float PlaySettings::GetNoteFlowSpeed() const {
    if (NoteFlowSpeed < 0.0f) {
        return 0.25f;
    }
    return NoteFlowSpeed > 1.25f ? 1.25f : NoteFlowSpeed;
}

// Zero is a valid size of its own; only a negative setting selects the device default.
float PlaySettings::GetNoteSize() const {
    if (NoteSize < 0.0f) {
        return DeviceDefaultNoteSize;
    }
    return NoteSize > 1.0f ? 1.0f : NoteSize;
}

void BeatmapLoader::LoadSettings(const PlaySettings& settings) {
    GameSettings::DisableHitSnd = settings.DisableHitSound;
    GameSettings::HitSndSet = settings.HitSoundSetID;
    GameSettings::HitSoundLead = settings.HitSoundLeadSeconds;
    GameSettings::DiffRealNormalPerfect = Modifiers::ModifierManager::Cache(Modifiers::Modifier::DiffExactPerfect);
    GameSettings::EnableHitBiasIndicator = settings.EnableHitBiasIndicator;
    GameSettings::EnableAdLibEffect = settings.EnableAdLibEffect;
    // Plain assignment discards any song offset left from an earlier play, so a retry starts from
    // the device offset alone: 25 ms gives 0.025. The division runs in double before narrowing.
    Delay = static_cast<float>(settings.DeviceOffsetMilliseconds / 1000.0);
    FlowSpeed = settings.GetCalculatedNoteFlowSpeed();
    Scale = settings.GetNoteSize();
    GameSettings::NoteScale = settings.GetCalculatedNoteScale();
    Engine::Log::Info("Play Screen Size: {}x{}", GameSettings::ScreenWidth, GameSettings::ScreenHeight);
    GameSettings::AutoFPS = settings.AutoFPS;
}

// Subtracts in place, so a second call without LoadSettings in between would take the offset off
// twice. Delay 0.025 and song offset 0.5 leave -0.475.
void BeatmapLoader::ApplySongOffset(const Corvik::Beatmaps::BeatmapModel& map) { Delay = Delay - map.SongOffset; }

} // namespace Charts
