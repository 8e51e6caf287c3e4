// Charts::GameSettings: the judgement windows and the play-wide screen and feedback values.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace Charts {

// Judgement constants (seconds, single precision) and the values the loader and the settings
// write before a play.
struct GameSettings {
    // |bias| <= 0.035: Exact; a pending judgement within it is committed at once.
    static constexpr float EXACT_JUDGE_WINDOW = 0.035f;
    static constexpr float PERFECT_JUDGE_WINDOW = 0.07f;
    static constexpr float GOOD_JUDGE_WINDOW = 0.14f;
    // Beyond it: Miss.
    static constexpr float BAD_JUDGE_WINDOW = 0.155f;
    // An input takes part only within it of a note; a note is missed once it has passed.
    static constexpr float VALID_JUDGE_WINDOW = 0.155f;
    // A hold released within it of its end completes.
    static constexpr float HOLD_EARLY_RELEASE_TOLERANCE = 0.3f;
    // A released hold may be taken up again within it.
    static constexpr float HOLD_LEAVE_TOLERANCE = 0.05f;
    // A fracture is touched within it of its time and passes once it has passed.
    static constexpr float FRACTURE_VALID_WINDOW = 0.032f;

    static inline std::int32_t OriginScreenWidth = 0;
    static inline std::int32_t OriginScreenHeight = 0;
    static inline bool AutoFPS = false;
    static inline float ScreenWidth = 0;
    static inline float ScreenHeight = 0;
    // The play area enlarged by 10 % about its centre (the camera's axis): storyboard culling.
    static inline Engine::Rect ScreenRect{};
    // World units per design unit (the 1920 x 1080 design space).
    static inline float HorizontalFactor = 1.0f;
    static inline float VerticalFactor = 1.0f;
    static inline float HorizontalUIFactor = 1.0f;
    static inline float VerticalUIFactor = 1.0f;
    // Note-size setting + 1.
    static inline float NoteScale = 1.0f;
    static inline bool DiffRealNormalPerfect = false;
    static inline std::int32_t HitSndSet = 0;
    static inline bool DisableHitSnd = false;
    // Seconds from a press's stamp to its hit sound at the speaker (the loader sets it); 0: the
    // hit sound starts when the frame judges the press.
    static inline double HitSoundLead = 0;
    static inline bool EnableHitBiasIndicator = false;
    static inline bool EnableAdLibEffect = true;
    static inline bool DontSkipChart = false;

    // The play area of the main camera: worldWidth x worldHeight world units on a
    // pixelWidth x pixelHeight screen; sets the screen size, the factors of the 1920 x 1080 design
    // space and the note scale (note size setting + 1).
    static void SetPlayArea(float worldWidth, float worldHeight, int pixelWidth, int pixelHeight, float noteSize) {
        ScreenWidth = worldWidth;
        ScreenHeight = worldHeight;
        ScreenRect = Engine::Rect(-0.55f * worldWidth, -0.55f * worldHeight, 1.1f * worldWidth, 1.1f * worldHeight);
        HorizontalFactor = worldWidth / 1920.0f;
        VerticalFactor = worldHeight / 1080.0f;
        HorizontalUIFactor = static_cast<float>(pixelWidth) / 1920.0f;
        VerticalUIFactor = static_cast<float>(pixelHeight) / 1080.0f;
        NoteScale = noteSize + 1.0f;
    }
};

} // namespace Charts
