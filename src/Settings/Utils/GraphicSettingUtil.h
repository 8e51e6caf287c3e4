// Settings::GraphicSettingUtil and Setting: frame rate, resolution, vertical sync and the old-preference
// upgrade.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Settings {

struct GraphicSettingUtil {
    // (list, index of current): negative current → (all, n); above 1000 → (all, n + 1); a listed
    // rate → its position; otherwise a sorted copy with current added and its position.
    static std::pair<std::vector<int>, std::size_t>
    GetSettingsPageFrameRateList(const std::vector<int>& allRate, int currentRate);
    // Mobile only: the origin size scaled by the low-resolution scale (or the origin size), full screen.
    static void ApplyLowResolution();
    // Desktop only: "fullscreen" gives a full-screen window at the display's size; anything else
    // a window of ConfigurationModelExtension::GetResolution.
    static void ApplyResolution();
    // The window waits for the display's refresh when VideoSetting.EnableVSync is on.
    static void ApplyVSync();
};

struct Setting {
    static constexpr int LatestSettingVersion = 2;
    // The display's refresh rate rounded to the nearest integer (ties to even); 60 for 60 or less
    // or an unknown rate.
    static int RefreshRate(double refreshRatio);
    static int DisplayRefreshRate();
    // The engine's target frame rate becomes GetFPS(VideoSetting, DisplayRefreshRate()).
    static void ApplyFPSSettings();
    // The one-time upgrade of older stored preferences (ConfigurationDaemonExtension's).
    static void CheckSettingsDataUpdate();
};

} // namespace Settings
