// The clamped reads of the configuration and the resolution lists.
#include "src/Configurations/ConfigurationModelExtension.h"

#include "src/PlatformControl/PlatformUtil.h"
#include "src/Translation/LanguageDetector.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

namespace Configurations {

namespace {

// Turns raw configuration values into usable ones without changing the model, so an out-of-range
// setting stays as the user wrote it and is bounded at each read. A window size passes through
// WindowSize and ResolutionProblem, and GetResolution falls back to the widest display mode when
// there is no size or it does not fit. That same mode, taken as 1920x1080 when no modes are known,
// limits the monitor list offered to the player. Overloads that lack a mode list or device type
// ask the engine or platform and pass the answer on, which leaves the others free of the real
// display.
Engine::Resolution Largest(const std::vector<Engine::Resolution>& screenResolutions) {
    if (screenResolutions.empty()) {
        return {1920, 1080, 0};
    }
    return *std::max_element(screenResolutions.begin(), screenResolutions.end(),
                             [](const auto& a, const auto& b) { return a.width < b.width; });
}

// An ordinary 32-bit integer text: blanks around the digits and a sign allowed.
std::optional<int> ReadInt32(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative char values, which bytes beyond
    // ASCII can be.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // std::from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses trailing characters, as in "720p"; a number
    // too large for int arrives as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void SortWidestFirst(std::vector<Engine::Resolution>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        // Height only breaks ties: 1280x800 comes before 1280x720.
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
}

} // namespace

float ConfigurationModelExtension::GetNoteFlowSpeed(const GameplaySettingModel& gameplay) {
    // A negative speed gives the default and not the nearest bound: -1 becomes 0.25, while 0 stays
    // 0 and 2 becomes 1.25.
    if (gameplay.NoteFlowSpeed < 0) {
        return 0.25f;
    }
    return std::min(gameplay.NoteFlowSpeed, 1.25f);
}

float ConfigurationModelExtension::GetNoteSize(const GameplaySettingModel& gameplay) {
    // The model's own default of -1 takes this path, so an untouched setting follows the device.
    if (gameplay.NoteSize < 0) {
        return Util::GetDefaultNoteSize();
    }
    return std::min(gameplay.NoteSize, 1.0f);
}

float ConfigurationModelExtension::GetBackgroundDim(const GameplaySettingModel& gameplay) {
    return std::clamp(gameplay.BackgroundDim, 0.0f, 1.0f);
}

bool ConfigurationModelExtension::TimeSavingRetryPolicyDoubleClick(const GameplaySettingModel& gameplay) {
    std::string lower = gameplay.TimeSavingRetryPolicy;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Any other text, misspellings included, counts as single click.
    return lower == "doubleclick";
}

float ConfigurationModelExtension::GetBGMVolume(const AudioSettingModel& audio) {
    return std::clamp(audio.BGMVolume, 0.0f, 1.5f);
}
float ConfigurationModelExtension::GetHitVolume(const AudioSettingModel& audio) {
    return std::clamp(audio.HitVolume, 0.0f, 1.5f);
}
float ConfigurationModelExtension::GetUIVolume(const AudioSettingModel& audio) {
    return std::clamp(audio.UIVolume, 0.0f, 1.5f);
}
double ConfigurationModelExtension::GetOffset(const AudioSettingDeviceSettingModel& device) {
    return std::clamp(device.Offset, -800.0, 800.0);
}

int ConfigurationModelExtension::GetFPS(const VideoSettingModel& video, int highestFPS) {
    if (IsAutoFPS(video)) {
        return highestFPS;
    }
    if (IsInfinityFPS(video)) {
        // Unlimited comes out as a very high finite rate, so callers get a positive number and not
        // the negative setting.
        return 10000;
    }
    return video.FrameRate;
}

float ConfigurationModelExtension::GetLowResolutionScale(const VideoSettingModel& video) {
    return std::clamp(video.LowResolutionScale, 0.25f, 1.0f);
}

namespace {

// The two sides of a "W" "x" "H" text; nothing for "fullscreen" and any other text.
std::optional<std::pair<int, int>> WindowSize(const VideoSettingModel& video) {
    if (video.Resolution == "fullscreen") {
        return std::nullopt;
    }
    const std::string_view text = video.Resolution;
    const std::size_t x = text.find('x');
    // Exactly one lower-case x is accepted: "1280x720x60" and "1280X720" both count as no size.
    if (x == std::string_view::npos || text.find('x', x + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    // Blanks around each number are allowed, so "1280 x 720" works. Signs pass too, and "-5x720"
    // is left for ResolutionProblem to report.
    const auto width = ReadInt32(text.substr(0, x));
    const auto height = ReadInt32(text.substr(x + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

} // namespace

// An empty result means either a size that fits or no window size at all, so a caller that needs
// the size must check WindowSize as well, as GetResolution does.
std::optional<std::string>
ConfigurationModelExtension::ResolutionProblem(const VideoSettingModel& video,
                                               const std::vector<Engine::Resolution>& screenResolutions) {
    const auto size = WindowSize(video);
    if (!size) {
        return std::nullopt;
    }
    // With no known modes the limit is MaxWindowSide. Otherwise the search for the maximum starts
    // at 0, so that only real modes count.
    int maxWidth = screenResolutions.empty() ? MaxWindowSide : 0;
    int maxHeight = screenResolutions.empty() ? MaxWindowSide : 0;
    for (const auto& mode : screenResolutions) {
        maxWidth = std::max(maxWidth, mode.width);
        maxHeight = std::max(maxHeight, mode.height);
    }
    const auto [width, height] = *size;
    // Tested first, because a zero or negative side would pass the upper limit below.
    if (width <= 0 || height <= 0) {
        return fmt::format("{}x{} has a side of zero or less", width, height);
    }
    // A size equal to the limit is allowed: where the only mode is 1920x1080, 1920x1080 passes and
    // 2560x1440 is refused.
    if (width > maxWidth || height > maxHeight) {
        return fmt::format("{}x{} is larger than the display's largest mode, {}x{}", width, height, maxWidth, maxHeight);
    }
    return std::nullopt;
}

Engine::Resolution ConfigurationModelExtension::GetResolution(const VideoSettingModel& video,
                                                              const std::vector<Engine::Resolution>& screenResolutions) {
    const Engine::Resolution largest = Largest(screenResolutions);
    const auto size = WindowSize(video);
    // The test of size comes first and guards the dereference below.
    if (!size || ResolutionProblem(video, screenResolutions)) {
        return largest;
    }
    return {size->first, size->second, 0};
}

Engine::Resolution ConfigurationModelExtension::GetResolution(const VideoSettingModel& video) {
    return GetResolution(video, Engine::Screen::Resolutions());
}

Translation::LanguageType ConfigurationExtension::GetLanguage(const GeneralSettingModel& general) {
    std::string lower = general.Language;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "auto") {
        return Translation::LanguageType::NotDefined;
    }
    // The text goes on in its original letter case; the lowered copy serves only the comparison
    // with "auto".
    return Translation::LanguageDetector::ParseLanguage({general.Language});
}

float Util::GetDefaultNoteSize(int deviceType) {
    switch (deviceType) {
    case 0: return 0.1f;
    case 1: return 0.45f;
    case 2: return 0.25f;
    default: return 0.5f;
    }
}

float Util::GetDefaultNoteSize() {
    // The cast ties the numbers in the switch above to the enumeration's values, so renumbering
    // the device types would silently change the default sizes.
    return GetDefaultNoteSize(static_cast<int>(PlatformControl::PlatformUtil::CurrentDeviceType()));
}

const std::vector<int>& Util::GetAcceptableFrameRate() {
    // Built once on first use, so the returned reference stays valid for the rest of the run.
    // Automatic and unlimited are not in the list.
    static const std::vector<int> rates{60, 90, 120, 144, 165, 240, 480};
    return rates;
}

std::vector<Engine::Resolution> Util::GetMonitorResolutionList(const std::vector<Engine::Resolution>& screenResolutions) {
    static const Engine::Resolution candidates[] = {
        {7680, 4320, 0}, {5120, 2880, 0}, {3840, 2160, 0}, {3200, 1800, 0}, {2560, 1440, 0},
        {1920, 1080, 0}, {1600, 900, 0},  {1366, 768, 0},  {1280, 720, 0},  {1024, 576, 0},
        {960, 540, 0},   {854, 480, 0},   {640, 360, 0},
    };
    const Engine::Resolution largest = Largest(screenResolutions);
    std::vector<Engine::Resolution> out;
    for (const auto& candidate : candidates) {
        // Both sides must fit. A 1366x768 display gets 1366x768 and the smaller entries, and one
        // below 640x360 gets an empty list.
        if (candidate.width <= largest.width && candidate.height <= largest.height) {
            out.push_back(candidate);
        }
    }
    SortWidestFirst(out);
    return out;
}

std::vector<Engine::Resolution> Util::GetMonitorResolutionList() {
    return GetMonitorResolutionList(Engine::Screen::Resolutions());
}

// Returns the list to show and the index of the current resolution in that returned list, which
// may be longer than the one passed in.
std::pair<std::vector<Engine::Resolution>, std::size_t>
Util::GetSettingsPageResolutionList(const std::vector<Engine::Resolution>& allResolution,
                                    Engine::Resolution currentResolution) {
    for (std::size_t i = 0; i < allResolution.size(); ++i) {
        if (ResolutionEquals(allResolution[i], currentResolution)) {
            return {allResolution, i};
        }
    }
    std::vector<Engine::Resolution> copy = allResolution;
    // A custom window size is added so that the page can show it as selected: 1600x1000 lands just
    // before 1600x900.
    copy.push_back(currentResolution);
    SortWidestFirst(copy);
    // The position is searched for after sorting, since the sort moves the entry away from the
    // end.
    for (std::size_t i = 0; i < copy.size(); ++i) {
        if (ResolutionEquals(copy[i], currentResolution)) {
            return {copy, i};
        }
    }
    return {copy, 0};
}

} // namespace Configurations
