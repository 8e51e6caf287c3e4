// The body shared by the config.toml fuzzer and its replay test: read any bytes as config.toml;
// whatever loads must write back into a file that loads to the same values.
#pragma once

#include "src/Configurations/ConfigurationToml.h"
#include "src/Configurations/Duration.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ConfigFuzz {

inline std::string Comment(std::string_view key) { return std::string(key); }

// False (a finding) when a loaded model does not survive its own writer.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Configurations::ConfigurationModel model;
    try {
        model = Configurations::ConfigurationToml::Read(text);
    } catch (const Configurations::ConfigurationFileException&) {
        return true;
    } catch (const Configurations::ArgumentException&) {
        return true;
    } catch (const Configurations::FormatException&) {
        return true;
    }
    const std::string written = Configurations::ConfigurationToml::Write(model, Comment, "notice");
    Configurations::ConfigurationModel again;
    try {
        again = Configurations::ConfigurationToml::Read(written);
    } catch (...) {
        return false;
    }
    // Text values may lose bytes that are not UTF-8, so compare the rewritten forms.
    return Configurations::ConfigurationToml::Write(again, Comment, "notice") == written;
}

} // namespace ConfigFuzz
