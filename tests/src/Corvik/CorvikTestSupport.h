// Shared helpers of the binding tests: temporary folders, scoped environment, native object counts.
#pragma once

#include "src/Corvik/Binding/BindingC.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace CorvikBindingTest {

// A fresh private folder, removed at the end of the test.
class TempFolder : public TestSupport::TempFolder {
public:
    TempFolder() : TestSupport::TempFolder("corvik-binding") {}
};

using TestSupport::Mode;
using TestSupport::ScopedEnv;

// Native objects alive in libCorvik now.
inline std::int64_t LiveNativeObjects() {
    std::int64_t count = 0;
    EXPECT_EQ(Corvik::Binding::BindingC::GetLiveObjectCount(&count), 0);
    return count;
}

} // namespace CorvikBindingTest
