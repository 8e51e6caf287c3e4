// Configurations::ConfigurationModelExtension and Util: the clamped reads of the raw settings and
// the lists the settings pages offer.
#pragma once

#include "engine/render/Screen.h"
#include "src/Configurations/ConfigurationModel.h"
#include "src/Translation/LanguageType.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Configurations {

// The values the game uses instead of the raw properties; they never fail, they clamp.
struct ConfigurationModelExtension {
    // Negative gives 0.25; above 1.25 gives 1.25.
    static float GetNoteFlowSpeed(const GameplaySettingModel& gameplay);
    static float GetCalculatedNoteFlowSpeed(const GameplaySettingModel& gameplay) {
        return GetNoteFlowSpeed(gameplay) + 0.75f;
    }
    // Negative gives Util::GetDefaultNoteSize; above 1 gives 1.
    static float GetNoteSize(const GameplaySettingModel& gameplay);
    static float GetCalculatedNoteScale(const GameplaySettingModel& gameplay) { return GetNoteSize(gameplay) + 1.0f; }
    // Clamped to 0..1.
    static float GetBackgroundDim(const GameplaySettingModel& gameplay);
    // True when TimeSavingRetryPolicy in lower case is "doubleclick".
    static bool TimeSavingRetryPolicyDoubleClick(const GameplaySettingModel& gameplay);
    // Each clamped to 0..1.5.
    static float GetBGMVolume(const AudioSettingModel& audio);
    static float GetHitVolume(const AudioSettingModel& audio);
    static float GetUIVolume(const AudioSettingModel& audio);
    // A device's offset clamped to -800..800 milliseconds.
    static double GetOffset(const AudioSettingDeviceSettingModel& device);
    static bool IsAutoFPS(const VideoSettingModel& video) { return video.FrameRate == 0; }
    static bool IsInfinityFPS(const VideoSettingModel& video) { return video.FrameRate < 0; }
    // highestFPS when automatic, 10000 when unlimited, else FrameRate.
    static int GetFPS(const VideoSettingModel& video, int highestFPS);
    // Clamped to 0.25..1.
    static float GetLowResolutionScale(const VideoSettingModel& video);
    // The largest screen mode for "fullscreen" (exact) or anything that is not "W" "x" "H" with two
    // integers; else that size. The largest is the widest of screenResolutions, 1920×1080 when the
    // list is empty.
    // A "W" "x" "H" size with a side of 0 or less, or larger than every screen mode on that side
    // (8192 when the display lists no modes), is not usable either and also gives the largest mode.
    static Engine::Resolution GetResolution(const VideoSettingModel& video,
                                            const std::vector<Engine::Resolution>& screenResolutions);
    // Why a window size written as "W" "x" "H" cannot be used (see GetResolution); nothing for a
    // usable size and for any other text.
    static std::optional<std::string> ResolutionProblem(const VideoSettingModel& video,
                                                        const std::vector<Engine::Resolution>& screenResolutions);
    // The largest window side when the display lists no modes.
    static constexpr int MaxWindowSide = 8192;
    // GetResolution with the display's modes (Engine::Screen).
    static Engine::Resolution GetResolution(const VideoSettingModel& video);
};

// The configured language (the settings page stores an IETF label or "auto").
struct ConfigurationExtension {
    // NotDefined for "auto" in any letter case; else LanguageDetector::ParseLanguage of the text
    // (English when it maps to nothing).
    static Translation::LanguageType GetLanguage(const GeneralSettingModel& general);
};

// Helpers of the settings pages and of the clamps.
struct Util {
    // By device class: PC 0.1, Phone 0.45, Pad 0.25, any other 0.5.
    static float GetDefaultNoteSize();
    static float GetDefaultNoteSize(int deviceType);
    static float GetDefaultNoteFlowSpeed() { return 0.25f; }
    static const std::vector<int>& GetAcceptableFrameRate();
    // The standard sizes no larger than the largest screen mode, widest first.
    static std::vector<Engine::Resolution> GetMonitorResolutionList(const std::vector<Engine::Resolution>& screenResolutions);
    static std::vector<Engine::Resolution> GetMonitorResolutionList();
    // The list and the index of current in it; when current is not in it (by ResolutionEquals), a
    // sorted copy with current added.
    static std::pair<std::vector<Engine::Resolution>, std::size_t>
    GetSettingsPageResolutionList(const std::vector<Engine::Resolution>& allResolution, Engine::Resolution currentResolution);
    // Equal width and height (the refresh rate is ignored).
    static bool ResolutionEquals(const Engine::Resolution& a, const Engine::Resolution& b) {
        return a.width == b.width && a.height == b.height;
    }
};

} // namespace Configurations
