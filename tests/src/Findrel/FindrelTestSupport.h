// Shared helpers of the Findrel tests: private temporary folders and short token literals.
#pragma once

#include "src/Findrel/Tokenizer/TokenModel.h"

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
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "findrel-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline Findrel::Tokenizer::TokenModel T(std::string value, int start, int end) {
    return {std::move(value), start, end};
}

} // namespace FindrelTest
