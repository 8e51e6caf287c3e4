// Configurations::ConfigurationDaemon and VexCfg: the live configuration and its config.toml.
#pragma once

#include "src/Configurations/ConfigurationModel.h"
#include "src/Configurations/ConfigurationToml.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Configurations {

// Loads config.toml once and writes it back. Every write, immediate or delayed, goes through one
// lock, renders a copy of the model taken when the save was asked for, and replaces the file
// atomically (temporary file, fsync, rename), so a crash mid-write leaves the old file whole and
// two saves never interleave.
//
// A file that fails to load is never overwritten by ordinary saves: the model holds the
// defaults, Succeed() is false for the rest of the run and only SaveConfiguration(true) writes.
//
// The model is changed in place through Config() on the main thread; ScheduleSave and
// SaveConfiguration copy it when called.
class ConfigurationDaemon {
public:
    // Stores the path and loads at once. saveDelay is how long ScheduleSave waits after the last
    // call (500 ms in the game).
    explicit ConfigurationDaemon(std::string configPath,
                                 std::chrono::milliseconds saveDelay = std::chrono::milliseconds(500));
    // Writes a pending delayed save, then stops the delayed-save thread.
    ~ConfigurationDaemon();
    ConfigurationDaemon(const ConfigurationDaemon&) = delete;
    ConfigurationDaemon& operator=(const ConfigurationDaemon&) = delete;

    const std::string& ConfigPath() const { return configPath_; }
    ConfigurationModel& Config() { return config_; }
    // True after a load that read the file or found none; false after a failed load.
    bool Succeed() const { return succeed_; }
    // The failure of the load, null after a successful one.
    std::exception_ptr Error() const { return error_; }
    // The failure's message, empty after a successful load.
    std::string ErrorMessage() const;
    // The values of the last successful load that kept their defaults or were clamped, in file
    // order (start-up shows one boot notice for each).
    const std::vector<ConfigurationValueNotice>& ValueNotices() const { return valueNotices_; }

    // Reads config.toml: the file's values over the defaults; with no file, the defaults filled
    // from the old stored preferences. Any failure is logged, kept in Error(), leaves the
    // defaults and makes Succeed() false. Writes nothing.
    void LoadConfiguration();
    // Writes the whole model now (on this thread); does nothing when the load failed, unless
    // force. A pending delayed save is dropped (this write includes it). Write errors
    // (Engine::FileWriteException) propagate.
    void SaveConfiguration(bool force);
    // After a failed load, writes the model now and, once it is written, takes the written file
    // as the loaded one: Succeed() becomes true, Error() null, and delayed saves write again.
    // Write errors propagate and leave the state as it was.
    void ResetToWrittenModel();
    // Asks for a write saveDelay after the last call; a burst of calls makes one write, of the
    // model as it was at the last call. Nothing when the load failed. Any thread. A failed
    // delayed write is logged as an error.
    void ScheduleSave();
    // Writes a pending delayed save now (also done by the destructor); nothing when none. Returns
    // once the file holds the last save asked for: a delayed write already under way is waited for.
    void Flush();

    // The text SaveConfiguration writes for model.
    static std::string Render(const ConfigurationModel& model);

private:
    void WriterLoop();
    // With writeMutex_ held.
    void WriteLocked(const ConfigurationModel& snapshot);
    // Takes the pending save, with pendingMutex_ free and writeMutex_ held.
    std::optional<ConfigurationModel> TakePending();

    std::string configPath_;
    std::chrono::milliseconds saveDelay_;
    ConfigurationModel config_;
    std::atomic<bool> succeed_ = false;
    std::exception_ptr error_;
    std::vector<ConfigurationValueNotice> valueNotices_;

    // Guards pending_, due_ and stopping_.
    std::mutex pendingMutex_;
    std::condition_variable pendingChanged_;
    std::optional<ConfigurationModel> pending_;
    std::chrono::steady_clock::time_point due_;
    bool stopping_ = false;
    std::thread writer_;
    // Serialises every write of the file, from taking its snapshot to the file's replacement, so
    // that an older snapshot is never written after a newer one. Taken before pendingMutex_.
    std::mutex writeMutex_;
};

// The static facade the game uses; the daemon is made on first use (thread-safe) for
// PlatformPathUtil::ConfigPath()/config.toml ($XDG_CONFIG_HOME/orvane/config.toml).
struct VexCfg {
    static ConfigurationDaemon& ConfigDaemon();
    static ConfigurationModel& Config() { return ConfigDaemon().Config(); }
    static bool Succeed() { return ConfigDaemon().Succeed(); }
    static void ScheduleSave() { ConfigDaemon().ScheduleSave(); }
    static void SaveImmediate() { ConfigDaemon().SaveConfiguration(false); }
    static void ForceSaveImmediate() { ConfigDaemon().SaveConfiguration(true); }
    static void ResetToWrittenModel() { ConfigDaemon().ResetToWrittenModel(); }
    // Writes a pending delayed save now (at quit).
    static void Flush() { ConfigDaemon().Flush(); }
    // The duration mapping is built into the reader and writer; kept for the start-up order.
    static void InitTomlMapper() {}

    // Tests: replace the daemon with one for path (loads it); an empty path forgets the daemon.
    static void ResetForTesting(const std::string& path);
};

// The first-run migration from the old stored preferences (Engine::PlayerPrefs).
struct ConfigurationDaemonExtension {
    // Upgrades the stored preferences, then fills model from them. Throws FormatException for a
    // truth-value preference that is not "True" or "False".
    static void MigrateFromStoredPreferences(ConfigurationModel& model);
    // The one-time upgrade of the stored preferences by "setting_version": 0 or less raises a
    // stored "FPS" index above 3 by one; up to 1 deletes "BGMVolume" and "HitVolume"; then the
    // version becomes the current one (2).
    static void CheckSettingsDataUpdate();
    // "True"/"False" in any letter case with blanks around; FormatException otherwise.
    static bool ParseBool(std::string_view text);
};

} // namespace Configurations
