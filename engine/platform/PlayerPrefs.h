// Engine::PlayerPrefs: small typed values the game keeps between runs, stored in one JSON file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Process-wide store of float, int and string values by key, kept in DataPath()/prefs.json
// ($XDG_DATA_HOME/orvane/prefs.json). The file is read on first use; each value keeps its JSON
// type, so an int stays an int and a float a float across runs. Changes are written by Save()
// and Flush() (the application flushes at quit) with WriteFileAtomically, so a crash during a
// write leaves the previous file whole.
//
// A file that does not parse (or whose top level is not an object) is logged as a warning, kept
// beside it as prefs.json.corrupt and replaced by an empty store. A file that exists but cannot
// be read is logged as an error and never overwritten during this run. Values of other JSON
// types written by hand (booleans, arrays) are kept in the file but read as absent by the
// typed getters. Every function is thread-safe (one lock).
class PlayerPrefs {
public:
    // The float under key, or defaultValue when the key is absent or holds a string. A stored
    // int is read as a float.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Stores value under key, replacing any value of any type. NaN and infinities cannot be
    // stored in JSON: they are refused with a warning and the old value stays.
    static void SetFloat(std::string_view key, float value);

    // The int under key, or defaultValue when the key is absent, holds a float or a string, or
    // holds a number outside the int range.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);

    // The string under key, or defaultValue when the key is absent or holds a number. Strings
    // are UTF-8; bytes that are not valid UTF-8 are written to the file as U+FFFD.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    // True when key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store when it changed since it was read or last written. Returns false, after
    // logging an error, when the file could not be written (the changes stay in memory).
    static bool Save();
    // The quit-time save: the same as Save().
    static bool Flush();

    // The file in use.
    static std::filesystem::path Path();
    // Uses path instead of the default file (an empty path restores the default) and forgets
    // everything in memory, unsaved changes included; the new file is read on next use.
    static void SetPathForTesting(std::filesystem::path path);
};

} // namespace Engine
