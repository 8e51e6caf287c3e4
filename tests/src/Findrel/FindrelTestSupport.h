// Shared helpers of the Findrel tests: private temporary folders and short token literals.
#pragma once

#include "src/Findrel/Tokenizer/TokenModel.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

namespace Findrel::Tokenizer {
// Readable failures: hello[2..6].
inline void PrintTo(const TokenModel& token, std::ostream* out) {
    *out << token.Value << "[" << token.StartPosition << ".." << token.EndPosition << "]";
}
} // namespace Findrel::Tokenizer

namespace FindrelTest {

// A fresh folder removed with everything in it at the end of the test.
class TempFolder : public TestSupport::TempFolder {
public:
    TempFolder() : TestSupport::TempFolder("findrel-test") {}
};

inline Findrel::Tokenizer::TokenModel T(std::string value, int start, int end) {
    return {std::move(value), start, end};
}

} // namespace FindrelTest
