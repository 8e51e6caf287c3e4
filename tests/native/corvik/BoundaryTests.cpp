// The C boundary of libCorvik: envelopes, handle checks, statuses and the last-error text.
#include "tests/native/corvik/TestSupport.h"

#include <cstring>

using namespace CorvikTest;

namespace {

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
        std::fill(source.begin(), source.end(), 'x');
        const char* data = nullptr;
        uint64_t size = 99;
        ASSERT_EQ(CorvikGameModelBytesWrapperCStr(envelope, &data, &size), 0);
        EXPECT_EQ(std::string(data, size), c.bytes);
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
    EXPECT_EQ(LiveObjects(), before + 1);
    ASSERT_EQ(CorvikGameModelDataEnvelopDestroy(&number), 0);
    EXPECT_EQ(number, nullptr);
    EXPECT_EQ(LiveObjects(), before);
    // A zero slot is left alone.
    EXPECT_EQ(CorvikGameModelDataEnvelopDestroy(&number), 0);
}

TEST(CorvikBoundary, RefusesNullAndForeignHandlesWithoutCrashing) {
    CorvikHandle bytes = nullptr;
    ASSERT_EQ(CorvikGameModelBytesWrapperCreate(&bytes, nullptr, 0), 0);
    double value = 0;
    EXPECT_EQ(CorvikGameModelNumberWrapperValue(bytes, &value), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_NE(LastError().find("another kind"), std::string::npos);
    EXPECT_EQ(CorvikGameModelNumberWrapperValue(nullptr, &value), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikUnicodeNormalizerDestroy(&bytes), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_NE(bytes, nullptr) << "a refused destroy leaves the slot";
    EXPECT_EQ(CorvikGameModelBytesWrapperCreate(nullptr, nullptr, 0), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikGameModelBytesWrapperCreate(&bytes, nullptr, 3), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikGameModelDataEnvelopDestroy(&bytes), 0);
}

TEST(CorvikBoundary, LastErrorIsClearedBySuccessAndNeedsItsSize) {
    double value = 0;
    ASSERT_LT(CorvikGameModelNumberWrapperValue(nullptr, &value), 0);
    const std::string text = LastError();
    EXPECT_EQ(text, "null handle");
    char tiny[4];
    uint64_t needed = 0;
    EXPECT_EQ(CorvikGetLastError(tiny, sizeof tiny, &needed), CORVIK_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, text.size() + 1);
    int32_t major = -1, minor = -1, patch = -1;
    ASSERT_EQ(CorvikGetVersion(&major, &minor, &patch), 0);
    EXPECT_GE(major, 0);
    EXPECT_EQ(LastError(), "");
}

TEST(CorvikBoundary, WindowTitleGoesThroughTheRegisteredHandler) {
    EXPECT_EQ(CorvikChangeTitle("Orvane"), CORVIK_E_NOT_SUPPORTED);
    std::string seen;
    auto handler = [](void* ctx, const char* title) -> int64_t {
        *static_cast<std::string*>(ctx) = title;
        return std::strcmp(title, "refuse") == 0 ? -1 : 0;
    };
    ASSERT_EQ(CorvikWindowSetTitleHandler(handler, &seen), 0);
    EXPECT_EQ(CorvikChangeTitle("Orvane \xe2\x80\x94 beta"), 0);
    EXPECT_EQ(seen, "Orvane \xe2\x80\x94 beta");
    EXPECT_EQ(CorvikChangeTitle("refuse"), -1);
    ASSERT_EQ(CorvikWindowSetTitleHandler(nullptr, nullptr), 0);
    EXPECT_EQ(CorvikChangeTitle("Orvane"), CORVIK_E_NOT_SUPPORTED);
}

TEST(CorvikBoundary, VulkanVersionIsNotSupportedOnThisBuild) {
    int32_t variant = 0, major = 0, minor = 0, patch = 0;
    EXPECT_EQ(CorvikVulkanGetVulkanVersion(&variant, &major, &minor, &patch), CORVIK_E_NOT_SUPPORTED);
}

} // namespace
