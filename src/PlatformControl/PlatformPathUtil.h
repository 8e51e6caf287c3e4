// PlatformControl::PlatformPathUtil: every folder the game writes, created on first use.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace PlatformControl {

// A provider of the game's folders; every member is an absolute folder path.
class IPlatformPath {
public:
    virtual ~IPlatformPath() = default;
    virtual std::string StoragePath() const = 0;
    virtual std::string DevelopmentPath() const = 0;
    virtual std::string DataPath() const = 0;
    virtual std::string DataRecordsPath() const = 0;
    virtual std::string LogsPath() const = 0;
    virtual std::string SongsPath() const = 0;
    virtual std::string MetaPath() const = 0;
    virtual std::string TemporaryCachePath() const = 0;
    virtual std::string PrivatePath() const = 0;
    virtual std::string ChartPath() const = 0;
    // The desktop folder of config.toml (XDG config home); not part of the storage tree.
    virtual std::string ConfigPath() const = 0;
    virtual void Init() = 0;
};

// Folders under a storage root and a cache folder given at construction. Every derived path is
// the root joined with one folder name, computed at each access. On desktop the private folder
// (which on phones is the app's own files folder) is root/"private".
class SimplePlatformPath : public IPlatformPath {
public:
    SimplePlatformPath(std::filesystem::path persistentDataPath, std::filesystem::path temporaryCachePath,
                       std::filesystem::path configPath);

    std::string StoragePath() const final;
    std::string DevelopmentPath() const final;
    std::string DataPath() const final;
    std::string DataRecordsPath() const final;
    std::string LogsPath() const final;
    std::string SongsPath() const final;
    std::string MetaPath() const final;
    std::string TemporaryCachePath() const final;
    std::string PrivatePath() const final;
    std::string ChartPath() const final;
    std::string ConfigPath() const final;

    // Creates, each only when missing (with missing parents, mode 0700): the root, development,
    // data, data/records, logs, private, songs and meta. Neither "charts" nor the cache folder.
    // Throws Engine::FileWriteException when a folder cannot be made.
    void CreateStorageDirectory() const;
    void Init() final { CreateStorageDirectory(); }

private:
    std::filesystem::path presistentDataPath_;
    std::filesystem::path temporaryCachePath_;
    std::filesystem::path configPath_;
};

// The folders of this desktop: the storage root $XDG_DATA_HOME/orvane (~/.local/share/orvane),
// the cache $XDG_CACHE_HOME/orvane (~/.cache/orvane) and the configuration folder
// $XDG_CONFIG_HOME/orvane (~/.config/orvane), as Engine::Platform names them.
class DefaultPlatformPath final : public SimplePlatformPath {
public:
    DefaultPlatformPath();
};

// Static access to the one provider of the process. The first access to any member builds a
// DefaultPlatformPath and creates its folder tree; concurrent first callers wait for that one
// creation. A creation that fails throws out of that access and is not kept, so the next access
// tries again.
class PlatformPathUtil {
public:
    static IPlatformPath& PlatformPath();

    static std::string StoragePath() { return PlatformPath().StoragePath(); }
    static std::string DevelopmentPath() { return PlatformPath().DevelopmentPath(); }
    static std::string DataPath() { return PlatformPath().DataPath(); }
    static std::string DataRecordsPath() { return PlatformPath().DataRecordsPath(); }
    static std::string LogsPath() { return PlatformPath().LogsPath(); }
    static std::string SongsPath() { return PlatformPath().SongsPath(); }
    static std::string MetaPath() { return PlatformPath().MetaPath(); }
    static std::string ChartPath() { return PlatformPath().ChartPath(); }
    static std::string TemporaryCachePath() { return PlatformPath().TemporaryCachePath(); }
    static std::string PrivatePath() { return PlatformPath().PrivatePath(); }
    static std::string ConfigPath() { return PlatformPath().ConfigPath(); }
    // $XDG_RUNTIME_DIR, else a private per-user folder in the temporary folder (Engine::Platform).
    static std::string RuntimePath();

    // Tests: forget the provider so that the next access builds it again from the environment.
    static void ResetForTesting();
};

} // namespace PlatformControl
