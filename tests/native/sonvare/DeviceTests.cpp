// The device manager: types, device descriptions, setup changes, the XRun count, listeners and SDL.
#include "SonvareTestSupport.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include <unistd.h>

namespace SonvareTest {
namespace {

// Drives a device manager through its C functions and reads the outcome back as JSON descriptions,
// cycle counts and error texts. Two null devices serve the tests that need no driver: the manual
// one renders when the test asks, which makes counts exact, while the paced one renders by itself,
// so tests on it wait with Eventually for a count to pass a mark. Players are registered with the
// manager as callbacks and are driven by its cycles. The SDL fixture takes the same path through a
// driver named in the environment, and skips its test unless that is one of two drivers that need
// no sound card.
Manager NewManager() {
    Manager manager;
    EXPECT_EQ(SonvareAudioJuceDeviceManagerCreate(manager.Slot()), SONVARE_OK);
    return manager;
}

// The list and its JSON text are separate handles: the list is destroyed as soon as the text has
// been made, and the text is read after that.
nlohmann::json DeviceTypes(SonvareHandle manager) {
    SonvareHandle list = nullptr;
    EXPECT_EQ(SonvareAudioJuceDeviceManagerGetAvailableDeviceTypes(manager, &list), SONVARE_OK);
    SonvareHandle text = nullptr;
    EXPECT_EQ(SonvareAudioAudioIODeviceTypeInfoListToJson(list, &text), SONVARE_OK);
    EXPECT_EQ(SonvareAudioAudioIODeviceTypeInfoListDestroy(&list), SONVARE_OK);
    return nlohmann::json::parse(TakeText(text));
}

// An empty string means that no device error is recorded. The status checked here only says that
// the text could be fetched, not that the device is well.
std::string LastDeviceError(SonvareHandle manager) {
    SonvareHandle text = nullptr;
    EXPECT_EQ(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetLastError(manager, &text), SONVARE_OK);
    return TakeText(text);
}

TEST(DeviceManagerTest, TheNullTypeIsListedWithItsTwoDevices) {
    auto manager = NewManager();
    const auto types = DeviceTypes(manager);
    ASSERT_TRUE(types.is_array());
    // Searched by name, since SDL drivers appear in the same list and the position of an entry is
    // not fixed by this test.
    const auto null =
        std::find_if(types.begin(), types.end(), [](const auto& t) { return t["type_name"] == "Null"; });
    ASSERT_NE(null, types.end());
    // Comparing whole arrays fixes the order as well as the names: the paced device comes first.
    EXPECT_EQ((*null)["device_names"], nlohmann::json::array({"Null Output", "Null Output (Manual Clock)"}));
}

TEST(DeviceManagerTest, TheDeviceDescriptionHasEveryKeyAndReportsWhatWasObtained) {
    // Asks for 512 frames so that the obtained size differs from the default of 256; with equal
    // numbers, a mix-up of the two fields would pass unnoticed.
    auto manager = ManualNullManager(512);
    const auto info = DeviceInfo(manager);
    const char* keys[] = {"active_input_channels",
                          "active_output_channels",
                          "available_buffer_sizes",
                          "available_sample_rates",
                          "current_bit_depth",
                          "current_buffer_size_samples",
                          "current_sample_rate",
                          "default_buffer_size",
                          "default_input_channels",
                          "default_output_channels",
                          "input_channel_names",
                          "input_latency_in_samples",
                          "is_open",
                          "is_playing",
                          "name",
                          "output_channel_names",
                          "output_latency_in_samples",
                          "type_name"};
    for (const char* key : keys)
        EXPECT_TRUE(info.contains(key)) << key;
    // Together with the loop this makes the match exact: a missing key fails above, and an
    // additional one raises the size beyond the 18 names listed.
    EXPECT_EQ(info.size(), std::size(keys));
    EXPECT_EQ(info["type_name"], "Null");
    EXPECT_EQ(info["name"], "Null Output (Manual Clock)");
    EXPECT_EQ(info["current_buffer_size_samples"], 512);
    EXPECT_EQ(info["default_buffer_size"], 256);
    EXPECT_EQ(info["current_sample_rate"], 48000.0);
    EXPECT_EQ(info["is_open"], true);
}

TEST(DeviceManagerTest, BadSetupsAreRefusedAndKeepTheCurrentDevice) {
    auto manager = ManualNullManager();
    struct Case {
        const char* what;
        int64_t status;
        int64_t expected;
    };
    // All five changes are tried on the same manager before a status is compared, so the
    // description read at the end shows what is left after the whole series. 8 and 32768 frames
    // lie outside the accepted buffer sizes.
    const Case cases[] = {
        {"unknown type", SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, "NoSuchDriver"),
         SONVARE_E_NOT_FOUND},
        {"unknown device name",
         SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceName(manager, "Speakers 9"), SONVARE_E_NOT_FOUND},
        {"buffer of 8 frames", SonvareAudioJuceDeviceManagerSetCurrentBufferSize(manager, 8),
         SONVARE_E_LIMIT_EXCEEDED},
        {"buffer of 32768 frames", SonvareAudioJuceDeviceManagerSetCurrentBufferSize(manager, 32768),
         SONVARE_E_LIMIT_EXCEEDED},
        {"null type", SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, nullptr),
         SONVARE_E_INVALID_ARGUMENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.status, c.expected) << c.what;
    // A refused type or name must neither close the manual device nor switch to the paced one, and
    // a refused size must not be kept for later.
    const auto info = DeviceInfo(manager);
    EXPECT_EQ(info["name"], "Null Output (Manual Clock)");
    EXPECT_EQ(info["current_buffer_size_samples"], 256);
}

TEST(DeviceManagerTest, ADefaultDeviceThatCannotOpenFallsBackToThePacedNullDevice) {
    // The preset is in place before the manager is made, and it names a driver that does not
    // exist, so the default device cannot open.
    ScopedEnv preset("SONVARE_DEVICE_TYPE", "NoSuchDriver");
    auto manager = NewManager();
    // Initialize reports success although the wanted device failed; the failure is found in the
    // device error text. A caller that needs to know which device it got has to read the
    // description.
    ASSERT_EQ(SonvareAudioJuceDeviceManagerInitialize(manager), SONVARE_OK);
    const auto info = DeviceInfo(manager);
    EXPECT_EQ(info["type_name"], "Null");
    EXPECT_EQ(info["name"], "Null Output");
    EXPECT_NE(LastDeviceError(manager).find("NoSuchDriver"), std::string::npos) << LastDeviceError(manager);
    const int32_t first = XRunCount(manager);
    EXPECT_TRUE(Eventually([&] { return XRunCount(manager) > first; })) << "the fallback device runs";
}

TEST(DeviceManagerTest, TheXRunCountCountsCyclesAndStandsStillWhenTheDeviceDoes) {
    auto manager = ManualNullManager(256);
    EXPECT_EQ(XRunCount(manager), 0);
    // The count rises by one for each rendered cycle: 1280 frames at 256 a cycle make 5.
    RenderFrames(manager, 256 * 5);
    EXPECT_EQ(XRunCount(manager), 5);
    EXPECT_EQ(XRunCount(manager), 5) << "no render, no cycle";

    // The paced Null device runs on its own: readings apart differ.
    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceName(manager, "Null Output"), SONVARE_OK);
    // The device is already running and its count need not start from zero, so the test takes a
    // first reading and waits for more than three cycles beyond it.
    const int32_t first = XRunCount(manager);
    EXPECT_TRUE(Eventually([&] { return XRunCount(manager) > first + 3; }));
    // Rendering by hand belongs to the manual device; on the one that runs by itself the call is
    // refused with a state error, not silently ignored.
    EXPECT_EQ(SonvareAudioJuceDeviceManagerRenderNullOutput(manager, 256, nullptr), SONVARE_E_WRONG_STATE);
}

TEST(DeviceManagerTest, TheWatchdogCallbackSeesTheDeviceRun) {
    auto manager = NewManager();
    // Naming the type alone selects the paced device, so the watchdog's count below can rise
    // without a render call.
    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, "Null"), SONVARE_OK);
    int64_t stopped = 0;
    ASSERT_EQ(SonvareAudioJuceDeviceManagerDaemonCallbackIsStopped(manager, &stopped), SONVARE_OK);
    EXPECT_EQ(stopped, 1) << "not enabled yet";
    ASSERT_EQ(SonvareAudioJuceDeviceManagerEnableDaemonCallback(manager), SONVARE_OK);
    EXPECT_TRUE(Eventually([&] {
        int64_t count = 0;
        // The status is not checked here: count starts at 0, so a read that fails without writing
        // it just means not yet, and the wait ends at its deadline.
        SonvareAudioJuceDeviceManagerDaemonCallbackGetCount(manager, &count);
        return count > 2;
    }));
    ASSERT_EQ(SonvareAudioJuceDeviceManagerDaemonCallbackIsStopped(manager, &stopped), SONVARE_OK);
    EXPECT_EQ(stopped, 0);
    SonvareHandle text = nullptr;
    ASSERT_EQ(SonvareAudioJuceDeviceManagerDaemonCallbackGetErrorMessage(manager, &text), SONVARE_OK);
    EXPECT_EQ(TakeText(text), "");
}

// Counts listener calls and remembers the thread of the last one.
struct Listener {
    // Atomic because the callback runs on another thread than the test that reads the results.
    // caller needs no such care: it is set on construction, before the listener is registered.
    std::atomic<int> calls{0};
    std::atomic<bool> onCallerThread{false};
    std::thread::id caller = std::this_thread::get_id();
    static void Changed(void* context) {
        auto* self = static_cast<Listener*>(context);
        // Stored before the count is raised, so a test that has seen calls reach 1 reads an answer
        // from that call or a later one, not the initial value.
        self->onCallerThread = std::this_thread::get_id() == self->caller;
        ++self->calls;
    }
};

TEST(DeviceManagerTest, ASetupChangeReachesTheListenerOnANativeThread) {
    auto manager = ManualNullManager();
    Listener listener;
    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetChangeListenerCallback(manager, &Listener::Changed, &listener),
              SONVARE_OK);
    // 128 differs from the 256 frames already in use, so this is a real change and there is
    // something to report.
    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetCurrentBufferSize(manager, 128), SONVARE_OK);
    EXPECT_TRUE(Eventually([&] { return listener.calls.load() >= 1; }));
    EXPECT_FALSE(listener.onCallerThread.load());
    // Destroying the manager waits for a running listener, and no call follows.
    manager.Reset();
    // Read once the manager is gone and compared again 20 ms later. A late call would also use a
    // Listener on this test's stack, which is why destroying has to wait for a running one.
    const int calls = listener.calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(listener.calls.load(), calls);
}

TEST(DeviceManagerTest, PlayersComeAndGoWhileThePacedDeviceRenders) {
    auto manager = NewManager();
    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, "Null"), SONVARE_OK);
    // Cycles of 64 frames last about 1.3 ms at 48 kHz, a quarter of the usual length, so more of
    // them fall between the registrations and removals below.
    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetCurrentBufferSize(manager, 64), SONVARE_OK);
    // One buffer is shared by both players of every round and outlives them all. Its 2000 frames
    // last about 42 ms, far longer than the half millisecond a round sleeps, so players are
    // destroyed in the middle of the sound.
    auto sound = DecodeToBuffer(Wav16(*Tone(DeviceRate, 2, 2000, 440)));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < until) {
        SoundPlayer player;
        ASSERT_EQ(SonvareAudioJuceSoundPlayerCreate(player.Slot(), 0.5f), SONVARE_OK);
        ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), SONVARE_OK);
        ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, sound), SONVARE_OK);
        SourcePlayer song;
        ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerCreate(song.Slot(), 1.0f), SONVARE_OK);
        ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, song), SONVARE_OK);
        ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(song, sound, 48000), SONVARE_OK);
        ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(song, 0), SONVARE_OK);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        ++rounds;
        // Destroyed while registered and sounding: the handles' destroy removes them first.
    }
    // Guards against a loop that hardly ran. With 500 microseconds of sleep a round, 200 ms allow
    // at most about 400 rounds, so the limit leaves room for a slow machine.
    EXPECT_GT(rounds, 10);
}

// The SDL tests run on whichever SDL driver SDL_AUDIODRIVER names (the test scripts set "dummy").
class SdlDeviceTest : public ::testing::Test {
protected:
    // A skip leaves SetUp at once and the test body does not run, but TearDown still does, so it
    // must cope with a fixture that was only partly set up.
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // The null test comes first, because a std::string must not be built from a null pointer.
        if (driver == nullptr || (std::string(driver) != "dummy" && std::string(driver) != "disk"))
            GTEST_SKIP() << "set SDL_AUDIODRIVER=dummy (or disk) to run the SDL path without a sound card";
        driver_ = driver;
        if (driver_ == "disk")
            disk_.emplace("SDL_DISKAUDIOFILE", diskFile_.string());
    }
    // Under the dummy driver or after a skip there is no file to remove. The error_code form keeps
    // a failed removal from throwing out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(diskFile_, ignored);
    }
    std::string driver_;
    // The process id in the name keeps test processes that run side by side from writing to the
    // same file.
    std::filesystem::path diskFile_ =
        std::filesystem::temp_directory_path() / ("sonvare-sdl-disk-" + std::to_string(::getpid()) + ".raw");
    // Filled only for the disk driver, and before the test body makes its manager, so the output
    // path is known by the time the device opens.
    std::optional<ScopedEnv> disk_;
};

TEST_F(SdlDeviceTest, TheSdlDriverIsListedOpensAtTheAskedBufferAndRuns) {
    auto manager = NewManager();
    const auto types = DeviceTypes(manager);
    // An SDL driver is listed as a type under its own name, such as "dummy", so the value of the
    // environment variable is what to look for.
    const auto sdl =
        std::find_if(types.begin(), types.end(), [&](const auto& t) { return t["type_name"] == driver_; });
    ASSERT_NE(sdl, types.end()) << types.dump();
    EXPECT_FALSE((*sdl)["device_names"].empty());

    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, driver_.c_str()), SONVARE_OK);
    const auto info = DeviceInfo(manager);
    EXPECT_EQ(info["type_name"], driver_);
    EXPECT_EQ(info["is_open"], true);
    EXPECT_EQ(info["current_buffer_size_samples"], 256) << "never SDL's 4096-frame default";
    EXPECT_EQ(LastDeviceError(manager), "");

    SourcePlayer player;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerCreate(player.Slot(), 1.0f), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), SONVARE_OK);
    // Made at the rate the driver gave, which need not be 48 kHz. At that rate the 48000 frames
    // would last one second, far more than the 0.02 s waited for.
    const auto wav = Wav16(*Tone(info["current_sample_rate"].get<double>(), 2, 48000, 440));
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerLoadFromMemory(player, wav.data(), wav.size()), SONVARE_OK);
    // The count before the song starts: the cycles that play it come after, however late this
    // thread runs again once the audio thread has taken the resume.
    const int32_t cycles = XRunCount(manager);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(player, 1), SONVARE_OK);
    EXPECT_TRUE(Eventually([&] { return PlaybackTime(player) > 0.02; }))
        << "the song clock runs on SDL's cycles";
    // 0.02 s of song is only heard once that many frames were rendered after the start: 960 at
    // 48 kHz, four cycles of 256.
    const int songCycles =
        static_cast<int>(std::ceil(0.02 * info["current_sample_rate"].get<double>() / 256));
    // A lower bound, since cycles from before the resume are counted too. The division rounds up:
    // at 44.1 kHz, 882 frames / 256 = 3.4 still takes 4 cycles.
    EXPECT_GE(XRunCount(manager), cycles + songCycles);

    // Another buffer size reopens the device with it.
    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetCurrentBufferSize(manager, 512), SONVARE_OK);
    EXPECT_EQ(DeviceInfo(manager)["current_buffer_size_samples"], 512);
}

} // namespace
} // namespace SonvareTest
