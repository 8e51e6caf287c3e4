// Charts::BeatmapLoader: the play-wide chart values every part of the play field reads.
#pragma once

#include <cstdint>

namespace Corvik::Beatmaps {
class BeatmapModel;
}

namespace Charts {

struct PlaySettings;

// Values set by the play-scene loader for the running play.
struct BeatmapLoader {
    // Seconds added to chart times to put notes on the song clock (the chart's song offset and
    // the player's device offset).
    static inline float Delay = 0;
    // Flow-speed setting + 0.75.
    static inline float FlowSpeed = 1.0f;
    // Note-size setting.
    static inline float Scale = 0;
    // The chart of the running play, or none.
    static inline const Corvik::Beatmaps::BeatmapModel* Playing = nullptr;

    // The settings step before a play is built (and before each retry's rebuild): the hit-sound
    // and indicator switches of GameSettings, DiffRealNormalPerfect from the DiffExactPerfect
    // modifier as published, Delay = the device offset in milliseconds / 1000, FlowSpeed, Scale,
    // GameSettings::NoteScale and AutoFPS; logs the play area's size. The lead-in is taken with
    // this Delay; ApplySongOffset follows.
    static void LoadSettings(const PlaySettings& settings);
    // Delay -= the chart's song offset (after the lead-in, before the notes are placed).
    static void ApplySongOffset(const Corvik::Beatmaps::BeatmapModel& map);
};

// The play settings the loader reads, filled by the caller from the configuration.
struct PlaySettings {
    // Raw settings: NoteFlowSpeed (clamped to 0.25..1.25 when used), NoteSize (negative: the
    // device's default size, at most 1).
    float NoteFlowSpeed = 0.25f;
    float NoteSize = 0.0f;
    float DeviceDefaultNoteSize = 0.0f;
    // Audio offset of the current output device, milliseconds.
    double DeviceOffsetMilliseconds = 0;
    bool EnableHitBiasIndicator = false;
    bool DisableHitSound = false;
    bool EnableAdLibEffect = true;
    std::int32_t HitSoundSetID = 0;
    bool HighlightChord = false;
    // The video setting's frame rate is automatic (0).
    bool AutoFPS = false;

    // NoteFlowSpeed clamped (negative: 0.25, above 1.25: 1.25).
    float GetNoteFlowSpeed() const;
    // NoteSize: negative gives the device default, above 1 gives 1.
    float GetNoteSize() const;
    float GetCalculatedNoteFlowSpeed() const { return GetNoteFlowSpeed() + 0.75f; }
    float GetCalculatedNoteScale() const { return GetNoteSize() + 1.0f; }
    // The hit sounds' lead after the press, seconds (see GameSettings::HitSoundLead).
    double HitSoundLeadSeconds = 0;
};

} // namespace Charts
