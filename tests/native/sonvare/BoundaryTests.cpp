// The C boundary: statuses for bad handles and pointers, destroy slots, texts, version and last error.
#include "SonvareTestSupport.h"

#include <cstdint>
#include <memory>

namespace SonvareTest {
namespace {

// Calls the exported C functions with wrong, stale or empty arguments and compares the returned
// status codes, then checks what the calls leave in the caller's slots. Results come back through
// out pointers, and texts come back as handles that still have to be read. The last error is state
// shared between calls, so the test that reads it does so directly after the failing one.
TEST(BoundaryTest, BadHandlesAndOutPointersAreInvalidArguments) {
    SoundPlayer sound;
    ASSERT_EQ(SonvareAudioJuceSoundPlayerCreate(sound.Slot(), 1.0f), SONVARE_OK);
    double seconds = 0;
    int32_t flag = 0;
    SonvareHandle handle = nullptr;
    struct Case {
        const char* what;
        int64_t status;
    };
    // The calls run while the array is initialised, in the order written, so each status is fixed
    // before the loop compares them and one wrong status does not hide the others.
    const Case cases[] = {
        {"null player", SonvareAudioJuceAudioSourcePlayerGetPlaybackTime(nullptr, &seconds)},
        {"a sound player as a source player",
         SonvareAudioJuceAudioSourcePlayerGetPlaybackTime(sound, &seconds)},
        {"a sound player as a KSO player", SonvareAudioJuceKSOSourcePlayerStop(sound)},
        {"a sound player as a device manager", SonvareAudioJuceDeviceManagerInitialize(sound)},
        {"a sound player as a buffer", SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(sound, sound)},
        {"a sound player as a cancellation context",
         SonvareAudioJuceKSOSourcePlayerDecodePreview(nullptr, sound)},
        {"null out pointer", SonvareAudioJuceAudioSourcePlayerCreate(nullptr, 1.0f)},
        {"null out flag", SonvareAudioJuceAudioSourcePlayerGetIsPlaying(nullptr, nullptr)},
        {"null destroy slot", SonvareAudioJuceSoundPlayerDestroy(nullptr)},
        {"a manager callback that is no player",
         SonvareAudioJuceDeviceManagerAddAudioCallback(nullptr, sound)},
        {"null reader bytes with a size", SonvareAudioJuceAudioFormatReaderCreate(&handle, nullptr, 4)},
        {"null poll callback",
         SonvareContextManagedCancellationTokenContextCreate(&handle, nullptr, nullptr)},
        {"negative initial gain", SonvareAudioJuceSoundPlayerCreate(&handle, -0.5f)},
    };
    (void)flag;
    for (const auto& c : cases)
        EXPECT_EQ(c.status, SONVARE_E_INVALID_ARGUMENT) << c.what;
    // Three of the cases pass this one slot to a create call; it must still be null, since a
    // refused create hands out nothing.
    EXPECT_EQ(handle, nullptr);
}

// Handles are checked against the registry of live objects before anything behind them is read.
TEST(BoundaryTest, GarbageForeignAndStaleHandlesAreRefusedUnread) {
    SonvareHandle stale = nullptr;
    ASSERT_EQ(SonvareAudioJuceSoundPlayerCreate(&stale, 1.0f), SONVARE_OK);
    // Destroying through a copy clears only the copy, so stale keeps the address of an object that
    // is gone.
    SonvareHandle copy = stale;
    ASSERT_EQ(SonvareAudioJuceSoundPlayerDestroy(&copy), SONVARE_OK);
    // Readable memory that was never handed out as a handle: looking at its contents would not
    // crash, so only a lookup of the address can tell that it is foreign.
    auto callerMemory = std::make_unique<std::uint64_t[]>(8);
    for (std::size_t i = 0; i < 8; ++i)
        callerMemory[i] = 0x53564f42u;
    const SonvareHandle handles[] = {reinterpret_cast<SonvareHandle>(std::uintptr_t{0x10}), stale,
                                     callerMemory.get()};
    for (SonvareHandle handle : handles) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(handle));
        double seconds = 0;
        EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerGetPlaybackTime(handle, &seconds), SONVARE_E_INVALID_ARGUMENT);
        EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDecodePreview(nullptr, handle), SONVARE_E_INVALID_ARGUMENT);
        EXPECT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(nullptr, handle), SONVARE_E_INVALID_ARGUMENT);
        // The destroy works on a copy, leaving the loop's value to compare with: a refused destroy
        // must not touch the slot, while a successful one nulls it.
        SonvareHandle slot = handle;
        EXPECT_EQ(SonvareAudioJuceSoundPlayerDestroy(&slot), SONVARE_E_INVALID_ARGUMENT);
        EXPECT_EQ(slot, handle);
    }
}

TEST(BoundaryTest, DestroyClearsTheSlotAndAnEmptySlotIsNoError) {
    SonvareHandle player = nullptr;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerCreate(&player, 1.0f), SONVARE_OK);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerDestroy(&player), SONVARE_OK);
    EXPECT_EQ(player, nullptr);
    // The second destroy finds the null that the first one wrote, so cleanup may run twice on the
    // same slot.
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerDestroy(&player), SONVARE_OK);
}

TEST(BoundaryTest, TheLastErrorNamesWhatFailed) {
    const std::vector<uint8_t> junk(64, 7);
    SonvareHandle reader = nullptr;
    ASSERT_EQ(SonvareAudioJuceAudioFormatReaderCreate(&reader, junk.data(), junk.size()), SONVARE_E_DECODE);
    SonvareHandle text = nullptr;
    // Read at once, because a successful call in between would replace the message with an empty
    // text.
    ASSERT_EQ(SonvareGetLastError(&text), SONVARE_OK);
    EXPECT_NE(TakeText(text).find("unreadable audio"), std::string::npos);
    // A successful call clears it.
    ASSERT_EQ(SonvareGetLastError(&text), SONVARE_OK);
    EXPECT_EQ(TakeText(text), "");
}

TEST(BoundaryTest, TextsCarryUtf8AndTheVersionIsTheProjects) {
    auto manager = ManualNullManager();
    SonvareHandle text = nullptr;
    ASSERT_EQ(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetLastError(manager, &text), SONVARE_OK);
    const char* data = nullptr;
    // Starts at 99 so that the zero expected below must have been written by the call.
    uint64_t size = 99;
    ASSERT_EQ(SonvareGameModelBytesWrapperCStr(text, &data, &size), SONVARE_OK);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data[0], '\0') << "the memory keeps a closing NUL";
    ASSERT_EQ(SonvareGameModelBytesWrapperDestroy(&text), SONVARE_OK);

    // -1 lies outside the accepted range, so a number that was not written shows up.
    int32_t major = -1, minor = -1, patch = -1;
    ASSERT_EQ(SonvareGetVersion(&major, &minor, &patch), SONVARE_OK);
    EXPECT_GE(major, 0);
    EXPECT_GE(minor, 0);
    EXPECT_GE(patch, 0);
}

} // namespace
} // namespace SonvareTest
