// The device manager through the binding: descriptions, texts, change events and the JSON records.
#include "SonvareBindingSupport.h"

#include "src/Sonvare/Bridge/JuceDeviceManagerBridge.h"
#include "src/Sonvare/Model/AudioIODeviceInfo.h"
#include "src/Sonvare/Util/SonvareException.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

namespace SonvareBindingTest {
namespace {

using Sonvare::Model::AudioIODeviceInfo;

// Exercises the device manager that a player manager owns, from reading the device to hearing
// about its changes. The fixture's base puts the device on the manual Null output, so the expected
// names, rates and sizes are fixed. Change events travel from a native thread through the bridge
// to the listeners, and the bridge finds the manager by its id. A separate test without a fixture
// checks how a device record is read from JSON.
class DeviceManagerTest : public PlayerManagerTest {};

TEST_F(DeviceManagerTest, TheCurrentDeviceAndTheTypesAreRead) {
    const auto info = manager_.DeviceMgr().GetCurrentAudioDeviceInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->TypeName, "Null");
    EXPECT_EQ(info->Name, "Null Output (Manual Clock)");
    EXPECT_EQ(info->CurrentBufferSizeSamples, 256);
    EXPECT_EQ(info->CurrentSampleRate, 48000.0);
    EXPECT_EQ(info->OutputChannelNames, (std::vector<std::string>{"Left", "Right"}));
    EXPECT_TRUE(info->IsOpen);
    const auto types = manager_.DeviceMgr().GetAvailableDeviceTypes();
    ASSERT_TRUE(types.has_value());
    ASSERT_FALSE(types->empty());
    // Only the last entry is checked, because the types in front of it depend on the platform.
    EXPECT_EQ(types->back().TypeName, "Null");
    EXPECT_EQ(manager_.DeviceMgr().GetCurrentAudioDeviceGetLastError(), "");
}

TEST_F(DeviceManagerTest, ADescriptionOutlivesTheShortLivedManagerThatTookIt) {
    auto shortLived = manager_.MakeDeviceMgr();
    shortLived->SetCurrentOutputDeviceType("Null");
    // The wrapper is taken before Dispose and read after it, so the description may not depend on
    // the manager that produced it.
    auto wrapper = shortLived->GetCurrentAudioDeviceInfoWrapper();
    shortLived->Dispose();
    const auto info = wrapper->Value();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Name, "Null Output");
}

TEST_F(DeviceManagerTest, NonAsciiDeviceNamesGoInAndComeBackAsUtf8) {
    const std::string name = "Kopfhörer – 耳机";
    try {
        manager_.DeviceMgr().SetCurrentOutputDeviceName(name);
        FAIL() << "no such device";
    } catch (const Sonvare::Util::SonvareException& e) {
        EXPECT_EQ(e.Status(), -7);
        // The error text must hold the name byte for byte, which shows that UTF-8 survives the way
        // in and the way back.
        EXPECT_NE(e.Detail().find(name), std::string::npos) << e.Detail();
    }
}

TEST_F(DeviceManagerTest, DeviceChangesReachTheListenersOnANativeThreadAndAFailingOneHarmsNoOther) {
    std::atomic<int> calls{0};
    std::atomic<bool> onMainThread{false};
    const auto main = std::this_thread::get_id();
    // Registered first, so its exception would keep the counting listener from running if it were
    // not contained.
    manager_.AddOnChangeListenerCallback([] { throw std::runtime_error("a broken listener"); });
    const auto id = manager_.AddOnChangeListenerCallback([&] {
        // Stored before the counter goes up. A main thread that sees a non-zero count therefore
        // also sees the final value of this flag.
        onMainThread = std::this_thread::get_id() == main;
        ++calls;
    });
    manager_.DeviceMgr().SetCurrentBufferSize(512);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The event comes from another thread, so the test polls for it, for two seconds at most, and
    // does not hang if it never arrives.
    while (calls.load() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(onMainThread.load());

    manager_.RemoveOnChangeListenerCallback(id);
    // Only the throwing listener is left, so this call must also keep its exception inside, and
    // the count stays 1.
    manager_.FireOnChangeListenerCallback();
    EXPECT_EQ(calls.load(), 1);
    // The bridge with an id no manager has does nothing.
    Sonvare::Bridge::JuceDeviceManagerBridge::ChangeListenerCallback(
        reinterpret_cast<void*>(manager_.Id() + 1));
    // The context pointer carries the manager's id as a number and is not an address. This id is
    // found, but the counting listener is gone.
    Sonvare::Bridge::JuceDeviceManagerBridge::ChangeListenerCallback(reinterpret_cast<void*>(manager_.Id()));
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(DeviceManagerTest, EveryManagerHasItsOwnId) {
    Sonvare::Service::PlayerManager other;
    EXPECT_NE(other.Id(), manager_.Id());
    // Both managers are alive here, and each id must lead back to its own object.
    EXPECT_EQ(Sonvare::Service::PlayerManagerHolder::Find(other.Id()), &other);
    EXPECT_EQ(Sonvare::Service::PlayerManagerHolder::Find(manager_.Id()), &manager_);
}

TEST(AudioIODeviceInfoTest, MissingKeysKeepTheirDefaultsAndWrongTypesFail) {
    // The unknown key "extra" is ignored, and the keys left out keep their defaults.
    const auto info = AudioIODeviceInfo::FromJson(nlohmann::json::parse(
        R"({"name":"USB Headset","current_sample_rate":44100,"available_buffer_sizes":[128,256],"extra":1})"));
    EXPECT_EQ(info.Name, "USB Headset");
    EXPECT_EQ(info.CurrentSampleRate, 44100.0);
    EXPECT_EQ(info.AvailableBufferSizes, (std::vector<int32_t>{128, 256}));
    EXPECT_EQ(info.TypeName, "");
    EXPECT_TRUE(info.OutputChannelNames.empty());
    EXPECT_EQ(info.CurrentBufferSizeSamples, 0);
    EXPECT_FALSE(info.IsOpen);

    // One case each for a root that is no object, a number for a string, a string for a flag and a
    // string for a list.
    const char* bad[] = {R"([1,2])", R"({"name":5})", R"({"is_open":"yes"})",
                         R"({"available_sample_rates":"fast"})"};
    for (const char* text : bad)
        EXPECT_ANY_THROW(AudioIODeviceInfo::FromJson(nlohmann::json::parse(text))) << text;
}

} // namespace
} // namespace SonvareBindingTest
