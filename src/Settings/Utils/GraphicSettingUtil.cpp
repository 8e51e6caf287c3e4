// Frame rate, resolution and vertical sync applied from the video settings.
#include "src/Settings/Utils/GraphicSettingUtil.h"

#include "engine/core/Application.h"
#include "engine/render/Screen.h"
#include "src/Charts/GameSettings.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/PlatformControl/PlatformUtil.h"

#include <algorithm>
#include <cmath>

namespace Settings {

using Configurations::ConfigurationModelExtension;
using Configurations::VexCfg;

// Applies the saved video settings to the screen and the frame rate, and prepares the frame rate
// choices for the settings page. The Apply methods read the live configuration on each call, so
// they are to be called again after a setting changes. Resolution is split by platform: one method
// acts only on mobile, the other only on PC.
std::pair<std::vector<int>, std::size_t>
GraphicSettingUtil::GetSettingsPageFrameRateList(const std::vector<int>& allRate, int currentRate) {
    if (currentRate < 0) {
        // Rates outside 0 to 1000 yield an index past the list: for {30, 60, 120}, -1 gives 3 and
        // 1001 gives 4. Callers must check it before indexing.
        return {allRate, allRate.size()};
    }
    if (currentRate > 1000) {
        return {allRate, allRate.size() + 1};
    }
    const auto it = std::find(allRate.begin(), allRate.end(), currentRate);
    if (it != allRate.end()) {
        return {allRate, static_cast<std::size_t>(it - allRate.begin())};
    }
    // An unlisted rate is added in order: 90 turns {30, 60, 120} into {30, 60, 90, 120} with index
    // 2.
    std::vector<int> list = allRate;
    list.push_back(currentRate);
    std::sort(list.begin(), list.end());
    return {list, static_cast<std::size_t>(std::find(list.begin(), list.end(), currentRate) - list.begin())};
}

void GraphicSettingUtil::ApplyLowResolution() {
    if (!PlatformControl::PlatformUtil::IsMobile()) {
        return;
    }
    const auto& video = VexCfg::Config().VideoSetting;
    const int w = Charts::GameSettings::OriginScreenWidth;
    const int h = Charts::GameSettings::OriginScreenHeight;
    if (video.EnableLowResolution) {
        const float s = ConfigurationModelExtension::GetLowResolutionScale(video);
        // Scaled from the original size, not the current one, so repeated calls do not shrink it
        // further. The casts truncate: 0.5 of 1125 gives 562.
        Engine::Screen::SetResolution(static_cast<int>(s * static_cast<float>(w)),
                                      static_cast<int>(s * static_cast<float>(h)),
                                      Engine::FullScreenMode::FullScreenWindow);
    } else {
        Engine::Screen::SetResolution(w, h, Engine::FullScreenMode::FullScreenWindow);
    }
}

void GraphicSettingUtil::ApplyResolution() {
    if (!PlatformControl::PlatformUtil::IsPC()) {
        return;
    }
    const auto& video = VexCfg::Config().VideoSetting;
    if (video.Resolution == "fullscreen") {
        const auto display = Engine::Screen::CurrentResolution();
        Engine::Screen::SetResolution(display.width, display.height,
                                      Engine::FullScreenMode::FullScreenWindow);
        return;
    }
    const auto size = ConfigurationModelExtension::GetResolution(video);
    Engine::Screen::SetResolution(size.width, size.height, Engine::FullScreenMode::Windowed);
}

void GraphicSettingUtil::ApplyVSync() {
    Engine::Screen::SetVSync(VexCfg::Config().VideoSetting.EnableVSync);
}

// Rounds to a whole rate with a floor of 60: 143.86 gives 144, while 50, NaN and infinity give 60.
int Setting::RefreshRate(double refreshRatio) {
    if (!std::isfinite(refreshRatio)) {
        return 60;
    }
    const double rounded = std::nearbyint(refreshRatio);
    return rounded <= 60 ? 60 : static_cast<int>(rounded);
}

int Setting::DisplayRefreshRate() {
    return RefreshRate(Engine::Screen::CurrentResolution().refreshRate);
}

void Setting::ApplyFPSSettings() {
    Engine::Application::SetTargetFrameRate(
        ConfigurationModelExtension::GetFPS(VexCfg::Config().VideoSetting, DisplayRefreshRate()));
}

void Setting::CheckSettingsDataUpdate() {
    Configurations::ConfigurationDaemonExtension::CheckSettingsDataUpdate();
}

} // namespace Settings
