// Per-device offsets, display names, the device-change handling and the play delay.
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"
#include "src/Audio/DeviceSettings/AudioDeviceChange.h"
#include "src/Audio/DeviceSettings/AudioIODeviceInfoExtension.h"
#include "src/Audio/DeviceSettings/AudioIODeviceInfoJsonConverter.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationToml.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace Audio::DeviceSettings;
using Configurations::VexCfg;
using Sonvare::Model::AudioIODeviceInfo;
using Ext = AudioConfigurationExtension;

// Tests how a time offset is kept for each audio device and turned into the delay of a play.
// Offsets live in the global configuration model, which is written to a TOML file; the fixture
// points it at a temporary folder and clears the remembered last device. The change tests put
// scripted hooks around the handler, and the work it queues runs only when the test says so. The
// final test covers the JSON text of a device description.
AudioIODeviceInfo Device(std::string type, std::string name, std::vector<std::string> channels = {}) {
    AudioIODeviceInfo info;
    info.TypeName = std::move(type);
    info.Name = std::move(name);
    info.OutputChannelNames = std::move(channels);
    return info;
}

class DeviceSettingsTest : public ::testing::Test {
protected:
    DeviceSettingsTest() {
        VexCfg::ResetForTesting(path_);
        Ext::LastDeviceType.clear();
        Ext::LastDeviceName.clear();
    }
    // Hooks, lister and configuration are static and would outlive the test. This body runs before
    // folder_ is destroyed, so the configuration has left the temporary path by then.
    ~DeviceSettingsTest() override {
        AudioDeviceChange::SetHooks({});
        AudioIODeviceInfoExtension::SetDeviceTypeLister({});
        VexCfg::ResetForTesting("");
    }
    // Flushes first, so that the file holds the changes made in memory, then parses it anew. The
    // result shows what was really written, independent of the live model.
    Configurations::ConfigurationModel Written() {
        VexCfg::Flush();
        return Configurations::ConfigurationToml::Read(TestSupport::ReadFile(path_));
    }

    // path_ is built from folder_, so this order of declaration has to stay.
    TestSupport::TempFolder folder_{"orvane-devicesettings"};
    std::string path_ = folder_ / "config.toml";
};

TEST_F(DeviceSettingsTest, FirstLookupCreatesAnEntryAndTheFileKeepsIt) {
    auto& audio = VexCfg::Config().AudioSetting;
    EXPECT_EQ(Ext::GetDeviceOffset(audio, "ALSA", "USB Headset"), 0);
    ASSERT_EQ(audio.DeviceSettings.size(), 1u);
    // The first lookup has added the entry, so this one must find it and not add another.
    EXPECT_EQ(Ext::GetDeviceOffset(audio, "ALSA", "USB Headset"), 0);
    EXPECT_EQ(audio.DeviceSettings.size(), 1u);
    const auto written = Written().AudioSetting.DeviceSettings;
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].DeviceType, "ALSA");
    EXPECT_EQ(written[0].DeviceName, "USB Headset");
}

TEST_F(DeviceSettingsTest, ReadsClampAndStoresKeepTheValue) {
    auto& audio = VexCfg::Config().AudioSetting;
    const struct {
        double stored;
        double read;
    } cases[] = {{1200, 800}, {-950, -800}, {12.5, 12.5}, {800, 800}};
    for (const auto& c : cases) {
        // All cases use the same device, so each store overwrites the one entry. The limit of ±800
        // applies to reading only: 1200 is kept as 1200 and read as 800.
        Ext::SetDeviceOffset(audio, "ALSA", "Speakers", c.stored);
        EXPECT_EQ(Ext::GetDeviceOffset(audio, "ALSA", "Speakers"), c.read) << c.stored;
        EXPECT_EQ(Ext::GetDeviceConfiguration(audio, "ALSA", "Speakers")->Offset, c.stored);
    }
    // This is the value of the last case; reordering the cases changes the number expected here.
    EXPECT_EQ(Written().AudioSetting.DeviceSettings.at(0).Offset, 800);
}

TEST_F(DeviceSettingsTest, BlankOrAutoDevicesHaveNoOffset) {
    auto& audio = VexCfg::Config().AudioSetting;
    const std::pair<std::string, std::string> devices[] = {
        {"", "x"}, {"  ", "x"}, {"auto", "x"}, {"ALSA", "auto"}, {"ALSA", ""}};
    for (const auto& [type, name] : devices) {
        // The 40 is dropped without an error and, unlike the first lookup of a named device,
        // nothing here makes an entry. One blank or auto part is enough, and spaces count as
        // blank.
        Ext::SetDeviceOffset(audio, type, name, 40);
        EXPECT_EQ(Ext::GetDeviceOffset(audio, type, name), 0) << type << "/" << name;
    }
    EXPECT_TRUE(audio.DeviceSettings.empty());
    // Upper-case AUTO is automatic for the activated device, but an ordinary name for offsets.
    audio.ActivatedDevice.DeviceType = "AUTO";
    EXPECT_TRUE(Ext::IsAutoDetectedDeviceType(audio));
    Ext::SetDeviceOffset(audio, "AUTO", "x", 40);
    EXPECT_EQ(Ext::GetDeviceOffset(audio, "AUTO", "x"), 40);
    // The current device before start-up named one: nothing stored, 0 read.
    Ext::SetCurrentDeviceOffset(audio, 30);
    EXPECT_EQ(Ext::GetCurrentDeviceOffset(audio), 0);
    // The one entry is AUTO/x from above; the current device is blank because the fixture cleared
    // it.
    EXPECT_EQ(audio.DeviceSettings.size(), 1u);
}

TEST_F(DeviceSettingsTest, DisplayNames) {
    // The number before the slash ties a listed device to channel names: Channel 5 L and Channel 5
    // R both point to 5/BT Buds. An unlisted number such as 7, or two that disagree, falls back to
    // Default Name.
    AudioIODeviceInfoExtension::SetDeviceTypeLister([] {
        return std::vector<Sonvare::Model::AudioIODeviceTypeInfo>{
            {{"1/Speaker", "5/BT Buds"}, "Android Oboe"}};
    });
    // A numeric prefix is cut from Oboe names, while x/Headset is kept whole. For iOS the shared
    // start of the channel names counts, so Headphones Left and Headphones Right give Headphones;
    // without a shared start the first channel is used.
    const struct {
        AudioIODeviceInfo info;
        const char* name;
    } cases[] = {
        {Device("Android Oboe", "3/USB Headset"), "USB Headset"},
        {Device("Android Oboe", "Headset"), "Headset"},
        {Device("Android Oboe", "x/Headset"), "x/Headset"},
        {Device("Android Oboe", ""), "Default Name"},
        {Device("Android Oboe", "System Default (Output)", {"Left", "Right"}), "Default Name"},
        {Device("Android Oboe", "System Default (Output)", {"Channel 5 L", "Channel 5 R"}), "BT Buds"},
        {Device("Android Oboe", "System Default (Output)", {"Channel 7 L", "Channel 7 R"}), "Default Name"},
        {Device("Android Oboe", "System Default (Output)", {"Channel 5 L", "Channel 6 R"}), "Default Name"},
        {Device("Android Oboe", "System Default (Output)", {"Mono"}), "Mono"},
        {Device("iOS Audio", "x", {"Headphones Left", "Headphones Right"}), "Headphones"},
        {Device("iOS Audio", "x", {"Left", "Right"}), "Left"},
        {Device("iOS Audio", "x", {}), "Default Name"},
        {Device("iOS Audio", "x", {" "}), "Default Name"},
        {Device("ALSA", "Built-in Audio"), "Built-in Audio"},
        {Device("Null", " "), "Default Device"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AudioIODeviceInfoExtension::GetDisplayName(c.info), c.name)
            << c.info.TypeName << " " << c.info.Name;
    }
    EXPECT_EQ(AudioIODeviceInfoExtension::GetDisplayName(std::nullopt), "Default Device");
}

TEST_F(DeviceSettingsTest, OffsetsAreKeyedByDisplayName) {
    auto& audio = VexCfg::Config().AudioSetting;
    const auto headset = Device("Android Oboe", "3/USB Headset");
    // Stored for 3/USB Headset yet known again as 9/USB Headset, because the number is not part of
    // the key. The device type is, so the same name under ALSA is another device.
    Ext::SetDeviceOffset(audio, headset, 25);
    EXPECT_NE(Ext::GetDeviceConfiguration(audio, "Android Oboe", "USB Headset"), nullptr);
    EXPECT_FALSE(Ext::IsUnknownDevice(audio, Device("Android Oboe", "9/USB Headset")));
    EXPECT_TRUE(Ext::IsUnknownDevice(audio, Device("ALSA", "USB Headset")));
}

// A change handled with scripted hooks: the polled devices, the main-thread queue and the box.
class DeviceChangeTest : public DeviceSettingsTest {
protected:
    // playing is captured by value and so stays fixed until the next Install; the other hooks work
    // on the fixture's members.
    void Install(bool playing) {
        AudioDeviceChange::Hooks hooks;
        hooks.CurrentDevice = [this]() -> std::optional<AudioIODeviceInfo> {
            if (polls_.empty()) {
                return std::nullopt;
            }
            auto next = polls_.front();
            // The last device stays in the script, so a handler that goes on polling keeps getting
            // it instead of running dry.
            if (polls_.size() > 1) {
                polls_.pop_front();
            }
            return next;
        };
        // Holding the work back lets a test look at the state between the handler's return and the
        // main-thread part.
        hooks.Dispatch = [this](std::function<void()> work) { queue_.push_back(std::move(work)); };
        hooks.IsPlayRunning = [playing] { return playing; };
        hooks.FlagChangedDuringPlay = [this] { ++flags_; };
        hooks.ShowUnknownDeviceBox = [this] { ++boxes_; };
        hooks.RefreshOffsetElement = [this] { ++refreshes_; };
        hooks.SavePlayerFile = [this] { ++saves_; };
        AudioDeviceChange::SetHooks(hooks);
    }
    // Work must not dispatch further work while it runs here, since that would grow the vector
    // being iterated.
    void RunQueue() {
        for (auto& work : queue_) {
            work();
        }
        queue_.clear();
    }

    std::deque<AudioIODeviceInfo> polls_;
    std::vector<std::function<void()>> queue_;
    int flags_ = 0, boxes_ = 0, refreshes_ = 0, saves_ = 0;
};

TEST_F(DeviceChangeTest, UnknownDeviceGetsAnEntryAndTheBox) {
    Install(false);
    Ext::UpdateLastDevice(Device("ALSA", "Speakers"));
    // Two polls still report the remembered device and the third the new one, so the handler has
    // to poll past the stale answers to reach USB Headset.
    polls_ = {Device("ALSA", "Speakers"), Device("ALSA", "Speakers"), Device("ALSA", "USB Headset")};
    AudioDeviceChange::OnAudioDeviceChanged();
    EXPECT_EQ(boxes_, 0);
    ASSERT_EQ(queue_.size(), 1u);
    RunQueue();
    EXPECT_EQ(boxes_, 1);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(saves_, 1);
    EXPECT_EQ(Ext::LastDeviceName, "USB Headset");
    EXPECT_NE(Ext::GetDeviceConfiguration(VexCfg::Config().AudioSetting, "ALSA", "USB Headset"), nullptr);
    // The same device again is known: no second box.
    polls_ = {Device("ALSA", "USB Headset")};
    AudioDeviceChange::OnAudioDeviceChanged();
    RunQueue();
    EXPECT_EQ(boxes_, 1);
}

TEST_F(DeviceChangeTest, DuringAPlayOnlyTheResultFlagIsRaised) {
    Install(true);
    polls_ = {Device("ALSA", "USB Headset")};
    AudioDeviceChange::OnAudioDeviceChanged();
    RunQueue();
    EXPECT_EQ(boxes_, 0);
    EXPECT_EQ(flags_, 1);
    // The device is remembered as the last one, but no entry is made for it during a play.
    EXPECT_TRUE(VexCfg::Config().AudioSetting.DeviceSettings.empty());
    EXPECT_EQ(Ext::LastDeviceName, "USB Headset");
}

TEST_F(DeviceChangeTest, IgnoredForAChosenDeviceAndDroppedWithoutInformation) {
    Install(false);
    VexCfg::Config().AudioSetting.ActivatedDevice.DeviceName = "Speakers";
    polls_ = {Device("ALSA", "USB Headset")};
    AudioDeviceChange::OnAudioDeviceChanged();
    EXPECT_TRUE(queue_.empty());
    // Back to automatic, so that the empty poll result is the only reason left for not queuing
    // work.
    VexCfg::Config().AudioSetting.ActivatedDevice.DeviceName = "auto";
    polls_.clear();
    AudioDeviceChange::OnAudioDeviceChanged();
    EXPECT_TRUE(queue_.empty());
}

TEST_F(DeviceSettingsTest, PlayDelayFollowsTheCurrentDeviceOffset) {
    auto& audio = VexCfg::Config().AudioSetting;
    // Without a remembered device the next call would store nothing.
    Ext::UpdateLastDevice(Device("ALSA", "Speakers"));
    Ext::SetCurrentDeviceOffset(audio, 120);
    EXPECT_FLOAT_EQ(CurrentPlayDelay(0.0), 0.12f);
    // The offset is in milliseconds and the argument in seconds: 120 / 1000 - 0.5 = -0.38. A
    // negative delay is passed on, not cut to 0.
    EXPECT_FLOAT_EQ(CurrentPlayDelay(0.5), 0.12f - 0.5f);
    Ext::SetCurrentDeviceOffset(audio, 5000);
    // The stored 5000 is read back as 800, hence 0.8.
    EXPECT_FLOAT_EQ(CurrentPlayDelay(0.0), 0.8f);
    EXPECT_FLOAT_EQ(PlayDelay(-40, 0.25), -0.04f - 0.25f);
}

} // namespace

namespace {

TEST(DeviceInfoJson, IndentedWithArraysOnOneLine) {
    Sonvare::Model::AudioIODeviceInfo info;
    info.Name = "USB Headset";
    info.TypeName = "ALSA";
    info.AvailableBufferSizes = {256, 512};
    info.OutputChannelNames = {"Left", "Right"};
    const std::string text = Audio::DeviceSettings::AudioIODeviceInfoJsonConverter::Write(info);
    // rfind from position 0 matches only at the start of the text, so this checks the opening
    // brace, the two-space indent and the first key together. An empty value still gets its line.
    EXPECT_EQ(text.rfind("{\n  \"active_input_channels\": \"\",\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n  \"available_buffer_sizes\": [256,512],\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  \"output_channel_names\": [\"Left\",\"Right\"],\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"type_name\": \"ALSA\"\n}"), std::string::npos);
    EXPECT_LT(text.find("\"is_open\""), text.find("\"name\""));
    EXPECT_EQ(Audio::DeviceSettings::AudioIODeviceInfoJsonConverter::Write(std::nullopt), "null");
}

} // namespace
