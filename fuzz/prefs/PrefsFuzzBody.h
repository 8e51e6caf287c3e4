// One run of the preferences file reader over an arbitrary file: the fuzz target's body, also
// replayed by the tests.
#pragma once

#include "engine/platform/PlayerPrefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace PrefsFuzz {

// Aborts (so that the fuzzer reports it) when a promise of the store does not hold.
inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

// A private folder of this process for the file under test.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-prefs-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// The bytes as prefs.json: every typed read answers (a value or its default), a change saves and
// reads back after a restart, whatever the file held.
inline void Run(const std::uint8_t* data, std::size_t size) {
    using Engine::PlayerPrefs;
    const auto path = Folder() / "prefs.json";
    std::error_code ignored;
    std::filesystem::remove(Folder() / "prefs.json.corrupt", ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    PlayerPrefs::SetPathForTesting(path);
    for (const char* key : {"a", "FlowSpeed", "setting_version", "", "PlayerFile"}) {
        (void)PlayerPrefs::GetInt(key, -1);
        (void)PlayerPrefs::GetString(key, "none");
        const float value = PlayerPrefs::GetFloat(key, 0.5f);
        Require(value == value); // never not a number
        (void)PlayerPrefs::HasKey(key);
    }
    PlayerPrefs::SetInt("fuzz.marker", 7);
    PlayerPrefs::SetString("fuzz.text", std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    Require(PlayerPrefs::Save());
    PlayerPrefs::SetPathForTesting(path);
    Require(PlayerPrefs::GetInt("fuzz.marker") == 7);
    PlayerPrefs::SetPathForTesting({});
}

} // namespace PrefsFuzz
