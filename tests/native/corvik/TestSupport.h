// Shared helpers of the libCorvik tests: private temporary folders, scoped environment, envelope reading.
#pragma once

#include "native/corvik/Corvik.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace CorvikTest {

// A fresh folder (mode 0700) removed with everything in it at the end of the test.
class TempFolder : public TestSupport::TempFolder {
public:
    TempFolder() : TestSupport::TempFolder("corvik-test") {}
};

using TestSupport::Mode;
using TestSupport::ScopedEnv;

// Writes an executable shell script.
inline void WriteScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
}

using TestSupport::ReadFile;

// The bytes of an envelope, which is destroyed.
inline std::string Take(CorvikHandle envelope) {
    const char* data = nullptr;
    uint64_t size = 0;
    EXPECT_GE(CorvikGameModelBytesWrapperCStr(envelope, &data, &size), 0);
    std::string bytes(data, size);
    EXPECT_EQ(CorvikGameModelDataEnvelopDestroy(&envelope), 0);
    return bytes;
}

// The text of the calling thread's last failure.
inline std::string LastError() {
    char buffer[1024];
    uint64_t needed = 0;
    const int64_t n = CorvikGetLastError(buffer, sizeof buffer, &needed);
    return n >= 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// True when program is on PATH.
inline bool HasProgram(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace CorvikTest
