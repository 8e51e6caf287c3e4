// Settings pages: play, offset, audio and graphics.
#pragma once

#include "src/Settings/SettingsBoostrapper.h"

namespace Settings {

// Note flow speed, note size with its preview, dimming, indicators, retry policy, ad-lib effect,
// the sorting of missing difficulties and notifications.
class PlayPage : public ISettingsPage {
public:
    PlayPage() {
        ID = "Play";
        Title = "{Tab.Play}";
        Icon = "Play";
    }
    SettingElementConfigs GetConfigs() override;
    // The preview scale of note size f on an H × W screen: 0.8 × ((H / W) / 0.5625 × f + 1).
    static float PreviewScale(float noteSize, float screenHeight, float screenWidth);
};

// The calibration element; it mutes the other players while shown.
class OffsetPage : public ISettingsPage {
public:
    OffsetPage() {
        ID = "Offset";
        Title = "{Tab.Offset}";
        Icon = "Offset";
    }
    SettingElementConfigs GetConfigs() override;
    void OnLoad() override;
    void OnUnload() override;
    // The configuration of the calibration element, to reach its view.
    SettingElementConfig Adjuster;
};

// The three volumes (applied at once to the players that follow them) and the hit sounds.
class AudioPage : public ISettingsPage {
public:
    AudioPage() {
        ID = "Audio";
        Title = "{Tab.Audio}";
        Icon = "Audio";
    }
    SettingElementConfigs GetConfigs() override;
    // The preview button: sets GameSettings::HitSndSet from the configuration and plays the tap sound.
    static void PreviewHitSound();
};

// Frame rate with its mismatch warning, window size and full screen, vertical sync, low
// resolution, safe area and the play-screen ratio.
class GraphicsPage : public ISettingsPage {
public:
    GraphicsPage() {
        ID = "Graphics";
        Title = "{Tab.Graphics}";
        Icon = "Graphics";
    }
    SettingElementConfigs GetConfigs() override;
    void OnLoad() override;
    // Sets the warning's text and shows it exactly when the display's rate differs from the target.
    void RefreshFpsWarning();

    SettingElementConfig fpsWarning;
    SettingElementConfig fitScreenOption;

    // The frame-rate stops: the rates in use then "{FPS.Auto}" and "{FPS.Infinity}"; the slider
    // position of a configured FrameRate and the FrameRate a position stores.
    struct FrameRateStops {
        std::vector<int> Rates;
        std::map<int, std::string> Texts;
        int PositionOf(int frameRate) const;
        int FrameRateAt(int position) const;
    };
    static FrameRateStops MakeFrameRateStops(int configuredFrameRate);
    // The window choices: "fullscreen" first, then the monitor's sizes ("1280x720").
    static std::vector<std::string> ResolutionChoices();
};

// Registers the page makers of this library (Play, Offset, Audio, Graphics) and the refresh of
// the calibration element on a device change.
void RegisterBuiltInPages();

} // namespace Settings
