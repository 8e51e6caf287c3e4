// The C boundary of libCorvik: envelopes, handle checks, statuses and the last-error text.
#include "tests/native/corvik/TestSupport.h"
#include "native/corvik/api/CorvikCompressing.h"

#include <cstdint>
#include <memory>

#include <cstring>

using namespace CorvikTest;

namespace {

// Calls the C functions as a foreign caller would and checks the returned status, the output slots
// and the last-error text together. Envelopes are created into a handle slot, read through that
// handle and destroyed through the slot's address, which sets it to null. LiveObjects supplies the
// count that shows whether a create or destroy really took effect. Later tests cover calls made
// during process exit and a title handler that is registered for the whole library.
int64_t LiveObjects() {
    int64_t count = 0;
    EXPECT_EQ(CorvikGetLiveObjectCount(&count), 0);
    return count;
}

TEST(CorvikBoundary, BytesEnvelopeKeepsACopyOfExactlyItsBytes) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The case with zero bytes gives its length, since a string built from the bare literal would
    // end at the first zero and hold only "a".
    const Case cases[] = {
        {"empty", ""},
        {"text", "chart env"},
        {"embedded zero bytes", std::string("a\0b\0", 4)},
        {"utf-8", "\xe6\x9d\xb1\xe4\xba\xac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source = c.bytes;
        CorvikHandle envelope = nullptr;
        ASSERT_EQ(CorvikGameModelBytesWrapperCreate(
                      &envelope, reinterpret_cast<const uint8_t*>(source.data()), source.size()),
                  0);
        // Overwrites the caller's buffer after the create, so an envelope that had kept only the
        // pointer would now read back as x characters.
        std::fill(source.begin(), source.end(), 'x');
        const char* data = nullptr;
        // Starts at a wrong value, so the empty case passes only if the call really writes 0.
        uint64_t size = 99;
        ASSERT_EQ(CorvikGameModelBytesWrapperCStr(envelope, &data, &size), 0);
        EXPECT_EQ(std::string(data, size), c.bytes);
        // The terminator lies just past the stated size and is not counted in it, also for the
        // empty envelope.
        EXPECT_EQ(data[size], '\0');
        ASSERT_EQ(CorvikGameModelDataEnvelopDestroy(&envelope), 0);
        EXPECT_EQ(envelope, nullptr);
    }
}

TEST(CorvikBoundary, NumberEnvelopeAndDestroyOfBothKinds) {
    const int64_t before = LiveObjects();
    CorvikHandle number = nullptr;
    ASSERT_EQ(CorvikGameModelNumberWrapperCreate(&number, -2.5), 0);
    double value = 0;
    ASSERT_EQ(CorvikGameModelNumberWrapperValue(number, &value), 0);
    EXPECT_EQ(value, -2.5);
    // Counts are compared with the value at the start, because other objects may already be alive
    // in this process.
    EXPECT_EQ(LiveObjects(), before + 1);
    ASSERT_EQ(CorvikGameModelDataEnvelopDestroy(&number), 0);
    EXPECT_EQ(number, nullptr);
    EXPECT_EQ(LiveObjects(), before);
    // A zero slot is left alone.
    EXPECT_EQ(CorvikGameModelDataEnvelopDestroy(&number), 0);
}

TEST(CorvikBoundary, RefusesNullAndForeignHandlesWithoutCrashing) {
    CorvikHandle bytes = nullptr;
    // A null pointer is accepted together with size 0; further down the same pointer with size 3
    // is refused.
    ASSERT_EQ(CorvikGameModelBytesWrapperCreate(&bytes, nullptr, 0), 0);
    double value = 0;
    // The handle is live but holds bytes, so this refusal comes from the check of its kind and not
    // from the check for live objects.
    EXPECT_EQ(CorvikGameModelNumberWrapperValue(bytes, &value), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_NE(LastError().find("another kind"), std::string::npos);
    EXPECT_EQ(CorvikGameModelNumberWrapperValue(nullptr, &value), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikUnicodeNormalizerDestroy(&bytes), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_NE(bytes, nullptr) << "a refused destroy leaves the slot";
    EXPECT_EQ(CorvikGameModelBytesWrapperCreate(nullptr, nullptr, 0), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikGameModelBytesWrapperCreate(&bytes, nullptr, 3), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikGameModelDataEnvelopDestroy(&bytes), 0);
}

// Handles are checked against the registry of live objects before anything behind them is read:
// small integers, pointers into the caller's memory and destroyed handles are refused (under
// AddressSanitizer this also shows that nothing is read at them).
TEST(CorvikBoundary, GarbageForeignAndStaleHandlesAreRefusedUnread) {
    CorvikHandle stale = nullptr;
    const std::uint8_t bytes[] = {1, 2, 3};
    ASSERT_EQ(CorvikGameModelBytesWrapperCreate(&stale, bytes, 3), 0);
    // Destroy clears only the slot it is given. Destroying through a copy leaves the old address
    // in stale, and the test creates no envelope afterwards that could make that address live
    // again.
    CorvikHandle copy = stale;
    ASSERT_EQ(CorvikGameModelDataEnvelopDestroy(&copy), 0);
    // Memory that can be read but was never handed out by the library, so only the registry can
    // tell it from a handle.
    auto callerMemory = std::make_unique<std::uint64_t[]>(8);
    for (std::size_t i = 0; i < 8; ++i)
        callerMemory[i] = 0x4b56524fu;
    const CorvikHandle handles[] = {reinterpret_cast<CorvikHandle>(std::uintptr_t{0x10}),
                                    reinterpret_cast<CorvikHandle>(std::uintptr_t{0xdeadbeef}), stale,
                                    callerMemory.get()};
    for (CorvikHandle handle : handles) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(handle));
        const char* data = nullptr;
        uint64_t size = 0;
        double value = 0;
        EXPECT_EQ(CorvikGameModelBytesWrapperCStr(handle, &data, &size), CORVIK_E_INVALID_ARGUMENT);
        EXPECT_NE(LastError().find("not a live handle"), std::string::npos) << LastError();
        EXPECT_EQ(CorvikGameModelNumberWrapperValue(handle, &value), CORVIK_E_INVALID_ARGUMENT);
        // Destroy takes the address of a slot, so each handle gets one of its own, which must
        // still hold the same value after both refusals.
        CorvikHandle slot = handle;
        EXPECT_EQ(CorvikGameModelDataEnvelopDestroy(&slot), CORVIK_E_INVALID_ARGUMENT);
        EXPECT_EQ(CorvikUnicodeNormalizerDestroy(&slot), CORVIK_E_INVALID_ARGUMENT);
        EXPECT_EQ(slot, handle);
    }
}

TEST(CorvikBoundary, LastErrorIsClearedBySuccessAndNeedsItsSize) {
    double value = 0;
    ASSERT_LT(CorvikGameModelNumberWrapperValue(nullptr, &value), 0);
    const std::string text = LastError();
    EXPECT_EQ(text, "null handle");
    char tiny[4];
    uint64_t needed = 0;
    // Four bytes cannot hold "null handle". The call fails but still reports the needed size, 11
    // characters and the terminator, which makes 12.
    EXPECT_EQ(CorvikGetLastError(tiny, sizeof tiny, &needed), CORVIK_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, text.size() + 1);
    int32_t major = -1, minor = -1, patch = -1;
    // Any successful call will do here: it has to replace the earlier error text with an empty
    // one.
    ASSERT_EQ(CorvikGetVersion(&major, &minor, &patch), 0);
    EXPECT_GE(major, 0);
    EXPECT_EQ(LastError(), "");
}

namespace {

// Fails a call with a long error text (on the heap, past the short-string buffer).
int64_t FailWithALongText() {
    const uint8_t bytes[] = {1, 2, 3};
    return CorvikCompressingDecompressGetTargetBufferSize(CORVIK_COMPRESSING_ZSTD, bytes, sizeof bytes);
}

// Calls into the library from a static destructor, after the thread's thread-locals are gone.
struct CallsAtExit {
    // Ends the process with a code that names the outcome: 3 when the call did not fail, 4 when a
    // text was kept, 0 when all is well. A needed size of 1 is the terminator of an empty text.
    // _Exit stops at once, so no later destructor can change the code.
    ~CallsAtExit() {
        if (FailWithALongText() >= 0)
            std::_Exit(3);
        uint64_t needed = 0;
        char text[64];
        if (CorvikGetLastError(text, sizeof text, &needed) != 0 || needed != 1)
            std::_Exit(4); // a text kept in the destroyed thread-local
        std::_Exit(0);
    }
};

} // namespace

TEST(CorvikBoundary, ACallFromAStaticDestructorAtExitKeepsNoTextAndCorruptsNothing) {
    // This style runs the test binary anew for the child, so the static object and the exit happen
    // there and not in the test process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ASSERT_LT(FailWithALongText(), 0); // the thread's text exists
            static CallsAtExit atExit;
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CorvikBoundary, WindowTitleGoesThroughTheRegisteredHandler) {
    EXPECT_EQ(CorvikChangeTitle("Orvane"), CORVIK_E_NOT_SUPPORTED);
    std::string seen;
    // Without captures the lambda converts to a plain function pointer; the string it writes to
    // arrives through ctx.
    auto handler = [](void* ctx, const char* title) -> int64_t {
        *static_cast<std::string*>(ctx) = title;
        return std::strcmp(title, "refuse") == 0 ? -1 : 0;
    };
    ASSERT_EQ(CorvikWindowSetTitleHandler(handler, &seen), 0);
    EXPECT_EQ(CorvikChangeTitle("Orvane \xe2\x80\x94 beta"), 0);
    EXPECT_EQ(seen, "Orvane \xe2\x80\x94 beta");
    // The handler's own status comes back to the caller unchanged.
    EXPECT_EQ(CorvikChangeTitle("refuse"), -1);
    // The handler must be removed before the test returns, since its context points at the local
    // string.
    ASSERT_EQ(CorvikWindowSetTitleHandler(nullptr, nullptr), 0);
    EXPECT_EQ(CorvikChangeTitle("Orvane"), CORVIK_E_NOT_SUPPORTED);
}

TEST(CorvikBoundary, VulkanVersionIsNotSupportedOnThisBuild) {
    // All four outputs are valid, so the status cannot come from a null argument.
    int32_t variant = 0, major = 0, minor = 0, patch = 0;
    EXPECT_EQ(CorvikVulkanGetVulkanVersion(&variant, &major, &minor, &patch), CORVIK_E_NOT_SUPPORTED);
}

} // namespace
