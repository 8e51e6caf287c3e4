// Loading, saving and the delayed save of config.toml, and the first-run migration.
#include "src/Configurations/ConfigurationDaemon.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/Configurations/ConfigurationToml.h"
#include "src/Configurations/LocalizedComment.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/Translation/LanguageManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace Configurations {

namespace {

// Keeps the settings in memory in step with config.toml. The constructor loads on the calling
// thread, then starts a background thread that writes the delayed saves. ScheduleSave leaves a
// copy of the model in pending_; whichever of the writer thread, Flush and SaveConfiguration gets
// there first takes it out, so one copy is written at most once. Where both mutexes are held,
// writeMutex_ is taken first, which rules out a deadlock between them. With no file, the model is
// filled from the stored preferences, and config.toml itself appears only at the next save.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators stop at a read error just as they do at the end of the file, so without this
    // check a partly read file would be parsed as if it were whole.
    if (in.bad()) {
        throw std::runtime_error("cannot read " + path);
    }
    return bytes;
}

} // namespace

ConfigurationDaemon::ConfigurationDaemon(std::string configPath, std::chrono::milliseconds saveDelay)
    : configPath_(std::move(configPath)), saveDelay_(saveDelay) {
    LoadConfiguration();
    // Started in the body, not in the initialiser list: writer_ is declared before writeMutex_, so
    // a thread started there could use a mutex that is not yet constructed.
    writer_ = std::thread([this] { WriterLoop(); });
}

ConfigurationDaemon::~ConfigurationDaemon() {
    {
        std::lock_guard lock(pendingMutex_);
        // Set under the mutex, otherwise the writer could find the flag false, miss the
        // notification and then wait for good.
        stopping_ = true;
    }
    pendingChanged_.notify_all();
    // The writer skips the remaining delay once stopping_ is set and writes what is pending, so
    // this can block for one file write.
    writer_.join();
}

std::string ConfigurationDaemon::ErrorMessage() const {
    if (!error_) {
        return {};
    }
    try {
        std::rethrow_exception(error_);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void ConfigurationDaemon::LoadConfiguration() {
    valueNotices_.clear();
    try {
        std::error_code ignored;
        if (std::filesystem::exists(configPath_, ignored)) {
            // Collected locally, so that a throwing read leaves valueNotices_ empty.
            std::vector<ConfigurationValueNotice> notices;
            config_ = ConfigurationToml::Read(ReadAll(configPath_), notices);
            for (const auto& notice : notices) {
                Engine::Log::Warning("config.toml: {}: {}", notice.Key, notice.Reason);
            }
            valueNotices_ = std::move(notices);
        } else {
            ConfigurationModel model;
            ConfigurationDaemonExtension::MigrateFromStoredPreferences(model);
            config_ = std::move(model);
        }
        succeed_ = true;
        error_ = nullptr;
    } catch (const std::exception& e) {
        Engine::Log::Info("failed to load {}: {}", configPath_, e.what());
        error_ = std::current_exception();
        // On a repeated load this also discards the values held before, so a failure leaves plain
        // defaults.
        config_ = ConfigurationModel{};
        succeed_ = false;
    }
}

std::string ConfigurationDaemon::Render(const ConfigurationModel& model) {
    // The texts are looked up when the file is written, which for a delayed save is on the writer
    // thread, so both lookups must be callable from there.
    return ConfigurationToml::Write(
        model, [](std::string_view key) { return LocalizedComment::GetComment(key); },
        Translation::Lang::Get("Configuration.Notice.Value"));
}

void ConfigurationDaemon::WriteLocked(const ConfigurationModel& snapshot) {
    Engine::WriteFileAtomically(configPath_, Render(snapshot));
}

std::optional<ConfigurationModel> ConfigurationDaemon::TakePending() {
    std::optional<ConfigurationModel> snapshot;
    std::lock_guard lock(pendingMutex_);
    // Swapping with an empty optional hands the copy over and marks nothing as pending in one
    // step.
    snapshot.swap(pending_);
    return snapshot;
}

void ConfigurationDaemon::SaveConfiguration(bool force) {
    // After a failed load config_ holds defaults, and writing them would replace the user's
    // unreadable but perhaps repairable file.
    if (!succeed_ && !force) {
        return;
    }
    const ConfigurationModel snapshot = config_;
    std::lock_guard write(writeMutex_);
    // The result is dropped on purpose: left in place, the older copy would be written later over
    // this newer one.
    TakePending();
    WriteLocked(snapshot);
}

void ConfigurationDaemon::ResetToWrittenModel() {
    // Must come first: if the write throws, the two lines below are skipped and the load still
    // counts as failed.
    SaveConfiguration(true);
    succeed_ = true;
    error_ = nullptr;
}

void ConfigurationDaemon::ScheduleSave() {
    if (!succeed_) {
        return;
    }
    {
        std::lock_guard lock(pendingMutex_);
        // Replaces a copy still waiting. With a 500 ms delay, calls at 0, 200 and 400 ms give one
        // write at about 900 ms, holding the model of the last call.
        pending_ = config_;
        due_ = std::chrono::steady_clock::now() + saveDelay_;
    }
    pendingChanged_.notify_all();
}

void ConfigurationDaemon::Flush() {
    std::lock_guard write(writeMutex_);
    // A write error reaches the caller here, whereas WriterLoop catches and logs it.
    if (auto snapshot = TakePending()) {
        WriteLocked(*snapshot);
    }
}

void ConfigurationDaemon::WriterLoop() {
    std::unique_lock lock(pendingMutex_);
    while (true) {
        if (stopping_ && !pending_) {
            return;
        }
        if (!pending_) {
            pendingChanged_.wait(lock);
            // Going back to the top tests every condition again, so a spurious wake-up does no
            // harm.
            continue;
        }
        // Wait out the delay; a newer ScheduleSave moves the due time on.
        if (!stopping_ && std::chrono::steady_clock::now() < due_) {
            pendingChanged_.wait_until(lock, due_);
            continue;
        }
        // The snapshot is taken with the write lock held, so that no other write can come between
        // taking it and writing it; Flush or SaveConfiguration may have taken it first.
        lock.unlock();
        {
            // pendingMutex_ had to be released before this: TakePending locks it again, and
            // holding it here would reverse the lock order.
            std::lock_guard write(writeMutex_);
            if (auto snapshot = TakePending()) {
                try {
                    WriteLocked(*snapshot);
                } catch (const std::exception& e) {
                    Engine::Log::Error("failed to save {}: {}", configPath_, e.what());
                }
            }
        }
        lock.lock();
    }
}

namespace {

std::mutex vexMutex;
std::unique_ptr<ConfigurationDaemon>& VexDaemon() {
    static std::unique_ptr<ConfigurationDaemon> daemon;
    return daemon;
}

} // namespace

ConfigurationDaemon& VexCfg::ConfigDaemon() {
    // The lock covers only the creation. The returned reference is used without it and dangles
    // after ResetForTesting, so it must not be kept across that call.
    std::lock_guard lock(vexMutex);
    auto& daemon = VexDaemon();
    if (!daemon) {
        const auto path = std::filesystem::path(PlatformControl::PlatformPathUtil::ConfigPath()) / "config.toml";
        daemon = std::make_unique<ConfigurationDaemon>(path.string());
    }
    return *daemon;
}

void VexCfg::ResetForTesting(const std::string& path) {
    std::lock_guard lock(vexMutex);
    auto& daemon = VexDaemon();
    // Destroying the old daemon first writes its pending save and joins its thread, so a new one
    // for the same path reads the finished file.
    daemon.reset();
    if (!path.empty()) {
        daemon = std::make_unique<ConfigurationDaemon>(path);
    }
}

bool ConfigurationDaemonExtension::ParseBool(std::string_view text) {
    std::string trimmed(text);
    trimmed.erase(trimmed.begin(), std::find_if(trimmed.begin(), trimmed.end(),
                                                [](unsigned char c) { return !std::isspace(c); }));
    // base() points just past the last character that is not blank. Text of blanks alone becomes
    // empty and is refused below.
    trimmed.erase(std::find_if(trimmed.rbegin(), trimmed.rend(), [](unsigned char c) { return !std::isspace(c); }).base(),
                  trimmed.end());
    std::string lower = trimmed;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    throw FormatException(fmt::format("String '{}' was not recognized as a valid Boolean.", text));
}

void ConfigurationDaemonExtension::CheckSettingsDataUpdate() {
    using Engine::PlayerPrefs;
    constexpr int currentVersion = 2;
    const int version = PlayerPrefs::GetInt("setting_version", 0);
    if (version <= 0) {
        const int fps = PlayerPrefs::GetInt("FPS", -1);
        // A stored 4 becomes 5, which the table in MigrateFromStoredPreferences reads as 240;
        // index 4 there is 165.
        if (fps > 3) {
            PlayerPrefs::SetInt("FPS", fps + 1);
        }
    }
    if (version <= 1) {
        // With these keys gone, the migration falls back to its own defaults, 0.75 and 0.5.
        PlayerPrefs::DeleteKey("BGMVolume");
        PlayerPrefs::DeleteKey("HitVolume");
    }
    // Recording the version keeps a later run from raising "FPS" a second time.
    PlayerPrefs::SetInt("setting_version", currentVersion);
    PlayerPrefs::Save();
}

void ConfigurationDaemonExtension::MigrateFromStoredPreferences(ConfigurationModel& model) {
    using Engine::PlayerPrefs;
    // Has to run before the reads below, which expect the upgraded "FPS" index and volumes.
    CheckSettingsDataUpdate();
    auto& audio = model.AudioSetting;
    auto& video = model.VideoSetting;
    auto& gameplay = model.GameplaySetting;
    audio.BGMVolume = PlayerPrefs::GetFloat("BGMVolume", 0.75f);
    audio.HitVolume = PlayerPrefs::GetFloat("HitVolume", 0.5f);
    audio.UIVolume = PlayerPrefs::GetFloat("UIVolume", 0.5f);
    // The meaning is inverted: a stored "False" for outside gives true for within. The text is
    // compared exactly, so other spellings give false and do not throw.
    video.RenderWithinSafeArea = PlayerPrefs::GetString("RenderOutsideSafeArea", "True") == "False";
    video.EnableVSync = ParseBool(PlayerPrefs::GetString("EnableVSync", "False"));
    gameplay.DisableHitSound = ParseBool(PlayerPrefs::GetString("NoHitSnd", "False"));
    gameplay.HitSoundSetID = PlayerPrefs::GetInt("HitSndPress", 0);
    gameplay.EnableHitBiasIndicator = ParseBool(PlayerPrefs::GetString("ShowEarlyLateIndicator", "False"));
    gameplay.EnableAdLibEffect = ParseBool(PlayerPrefs::GetString("EnableAdLibEffect", "True"));
    gameplay.NoteFlowSpeed = PlayerPrefs::GetFloat("FlowSpeed", 0.25f);
    gameplay.NoteSize = PlayerPrefs::GetFloat("Scale", Util::GetDefaultNoteSize());
    gameplay.HighlightChord = ParseBool(PlayerPrefs::GetString("HighLightMultiNotes", "True"));
    static constexpr std::pair<int, const char*> languages[] = {
        {1, "zh-Hans-CN"}, {2, "yue-Hant-MO"}, {3, "zh-Hant-TW"}, {5, "ja-JP"},
        {6, "ru-RU"},      {7, "ko-KR"},       {8, "vi-VN"},      {9, "es-ES"},
    };
    const int language = PlayerPrefs::GetInt("OverrideLanguage", 0);
    // 0 keeps the model's "auto". A number missing from the table gives "en": 5 becomes "ja-JP", 4
    // becomes "en".
    if (language != 0) {
        model.GeneralSetting.Language = "en";
        for (const auto& [index, name] : languages) {
            if (index == language) {
                model.GeneralSetting.Language = name;
            }
        }
    }
    gameplay.BackgroundDim = PlayerPrefs::GetFloat("BackgroundDarkness", 0.0f) * 0.7f;
    static constexpr int frameRates[] = {60, 90, 120, 144, 165, 240, 480, 0, -1};
    const int fps = PlayerPrefs::GetInt("FPS", -1);
    // Index 3 gives 144, 7 gives 0 (automatic) and 8 gives -1 (unlimited). A missing preference
    // reads as -1 and ends as automatic.
    video.FrameRate = fps >= 0 && fps <= 8 ? frameRates[fps] : 0;
    gameplay.TimeSavingRetryPolicy = PlayerPrefs::GetInt("SongItemBehaviour", 0) == 1 ? "DoubleClick" : "SingleClick";
    audio.PlayOnFocusLoss = ParseBool(PlayerPrefs::GetString("PlayInBackground", "true"));
    video.EnableLowResolution = ParseBool(PlayerPrefs::GetString("LowResolution", "False"));
    gameplay.SongTitlePolicy = static_cast<TitlePolicy>(PlayerPrefs::GetInt("SongTitlePolicy", 0));
}

} // namespace Configurations
