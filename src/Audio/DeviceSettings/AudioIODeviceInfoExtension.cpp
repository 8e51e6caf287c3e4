// Display names of output devices by back end.
#include "src/Audio/DeviceSettings/AudioIODeviceInfoExtension.h"

#include "engine/core/Log.h"
#include "src/Common/Util/WhiteSpace.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>

namespace Audio::DeviceSettings {

namespace {

using Common::Util::IsEmptyOrWhiteSpace;
using Info = Sonvare::Model::AudioIODeviceInfo;

// Turns a device record into its display name, which is also half of the key of the device's
// stored offset, so a changed naming rule would leave existing entries unfound. GetDisplayName
// chooses by type name: iOS names come from the output channels, Android names from an "id/name"
// text or a device id inside the channel names, and other types use Name itself. The lookup by id
// lists the device types, through the installed lister or else a temporary device manager.
std::mutex listerMutex;
AudioIODeviceInfoExtension::DeviceTypeLister lister;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// An integer in the invariant culture: optional blanks and sign around decimal digits.
std::optional<int> ParseInt(std::string_view text) {
    text = Common::Util::TrimWhiteSpace(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    // from_chars accepts '-' but not '+', hence the step above. The whole text must be consumed:
    // "12a" is refused, and so is a number too large for int.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "id/name" split at the first '/' into two parts whose first is an integer.
std::optional<std::pair<int, std::string>> SplitIdName(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    const auto id = ParseInt(std::string_view(text).substr(0, slash));
    if (!id) {
        return std::nullopt;
    }
    // Later slashes stay in the name: "7/USB/DAC" gives 7 and "USB/DAC".
    return std::make_pair(*id, text.substr(slash + 1));
}

// Splits at spaces into at most three parts (the third keeps the rest).
std::vector<std::string> SplitSpaces3(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < 2) {
        const auto space = text.find(' ', start);
        if (space == std::string::npos) {
            break;
        }
        parts.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    // "Channel 3 USB Out" gives "Channel", "3" and "USB Out"; a text without spaces gives a single
    // part.
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<Sonvare::Model::AudioIODeviceTypeInfo> ListDeviceTypes() {
    {
        // Held while the lister runs, so the lister must not call SetDeviceTypeLister: the mutex
        // is not recursive.
        std::lock_guard lock(listerMutex);
        if (lister) {
            return lister();
        }
    }
    // Without a lister, a manager is made for this one query and disposed of afterwards; an absent
    // result counts as no types.
    auto manager = Sonvare::Service::PlayerManager::Instance().MakeDeviceMgr(false);
    auto types = manager->GetAvailableDeviceTypes();
    manager->Dispose();
    return types.value_or(std::vector<Sonvare::Model::AudioIODeviceTypeInfo>{});
}

std::string AndroidNameById(int id) {
    for (const auto& type : ListDeviceTypes()) {
        if (type.TypeName != "Android Oboe") {
            continue;
        }
        for (const auto& name : type.DeviceNames) {
            const auto parts = SplitIdName(name);
            if (parts && parts->first == id) {
                return parts->second;
            }
        }
        // Only the first type of that name is searched; an id not found there gives DefaultName.
        break;
    }
    return AudioIODeviceInfoExtension::DefaultName;
}

std::string SingleChannelOrDefault(const std::string& name) {
    return IsEmptyOrWhiteSpace(name) ? AudioIODeviceInfoExtension::DefaultName : name;
}

// Takes the beginning that the first two channel names share: "Speaker L" and "Speaker R" give
// "Speaker". With nothing in common, as in "Left" and "Right", the first channel's name is used.
// Further channels are not looked at.
std::string IosName(const Info& info) {
    const auto& channels = info.OutputChannelNames;
    if (channels.empty()) {
        return AudioIODeviceInfoExtension::DefaultName;
    }
    if (channels.size() == 1) {
        return SingleChannelOrDefault(channels[0]);
    }
    const std::string& a = channels[0];
    const std::string& b = channels[1];
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) {
        ++n;
    }
    const std::string prefix(Common::Util::TrimWhiteSpace(std::string_view(a).substr(0, n)));
    if (IsEmptyOrWhiteSpace(prefix)) {
        return SingleChannelOrDefault(a);
    }
    return prefix;
}

std::string AndroidName(const Info& info) {
    if (info.Name != "System Default (Output)") {
        if (info.Name.empty()) {
            return AudioIODeviceInfoExtension::DefaultName;
        }
        // "12/USB DAC" becomes "USB DAC"; a name without a leading integer id is kept whole.
        const auto parts = SplitIdName(info.Name);
        return parts ? parts->second : info.Name;
    }
    const auto& channels = info.OutputChannelNames;
    if (channels.empty()) {
        return AudioIODeviceInfoExtension::DefaultName;
    }
    if (channels.size() == 1) {
        return SingleChannelOrDefault(channels[0]);
    }
    // Bare side names tell nothing about the device, so they are not used as its name.
    if (channels.size() == 2 && EqualsIgnoreCase(channels[0], "Left") &&
        EqualsIgnoreCase(channels[1], "Right")) {
        return AudioIODeviceInfoExtension::DefaultName;
    }
    const auto first = SplitSpaces3(channels[0]);
    const auto second = SplitSpaces3(channels[1]);
    // Both channels must read like "Channel 12 ..." with the same number, which is then looked up
    // as a device id. A missing third part or differing numbers end in DefaultName.
    if (first.size() == 3 && second.size() == 3 && EqualsIgnoreCase(first[0], "Channel") &&
        EqualsIgnoreCase(second[0], "Channel")) {
        const auto a = ParseInt(first[1]);
        const auto b = ParseInt(second[1]);
        if (a && b && *a == *b) {
            return AndroidNameById(*a);
        }
    }
    return AudioIODeviceInfoExtension::DefaultName;
}

} // namespace

void AudioIODeviceInfoExtension::SetDeviceTypeLister(DeviceTypeLister newLister) {
    std::lock_guard lock(listerMutex);
    lister = std::move(newLister);
}

std::string AudioIODeviceInfoExtension::GetDisplayName(const std::optional<Info>& info) {
    return info ? GetDisplayName(*info) : std::string(DefaultDeviceName);
}

std::string AudioIODeviceInfoExtension::GetDisplayName(const Info& info) {
    try {
        if (EqualsIgnoreCase(info.TypeName, "iOS Audio")) {
            return IosName(info);
        }
        if (EqualsIgnoreCase(info.TypeName, "Android Oboe")) {
            return AndroidName(info);
        }
        return IsEmptyOrWhiteSpace(info.Name) ? std::string(DefaultDeviceName) : info.Name;
    } catch (const std::exception& e) {
        // A throw, for instance from listing the device types, falls back to the plain Name, so
        // the caller still gets a text to show and to use as a key.
        Engine::Log::Exception(e);
        return IsEmptyOrWhiteSpace(info.Name) ? std::string(DefaultDeviceName) : info.Name;
    }
}

} // namespace Audio::DeviceSettings
