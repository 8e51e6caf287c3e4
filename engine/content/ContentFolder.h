// Engine::ContentFolder: one root folder of content files, its typed loads and its cache of loaded
// assets; Engine::ContentLoaders: the registry of how each asset type is made from a file.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/ContentPath.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

// Raised when no file answers a content path; the message names the path and the root.
class ResourceNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a file was found but no asset could be made of it: a read error, a loader's
// failure, no loader registered for the type, or a main-thread loader asked on another thread.
class ResourceLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a loader's creation function may run.
enum class LoaderThread {
    Any,        // any thread; asynchronous loads create on the thread pool
    MainThread, // the main thread only (objects owning GL resources, for instance)
};

// How objects of one type are made from content files.
struct ContentLoader {
    // The type's readable name, for messages.
    std::string typeName;
    // Extensions (lower case, with the dot) tried after a path that names no file, in this order;
    // empty means any extension (see ContentFolder for the rule).
    std::vector<std::string> extensions;
    // Makes the object; an exception or nullptr means the file cannot be loaded as this type.
    std::function<std::shared_ptr<void>(const LoadedFile&)> create;
    LoaderThread thread = LoaderThread::Any;
};

// The loaders by asset type, shared by every content folder. TextAsset and BinaryAsset are
// registered from the start; other libraries register theirs at start-up. Thread-safe.
class ContentLoaders {
public:
    // Registers or replaces the loader of type.
    static void Register(std::type_index type, ContentLoader loader);
    // The loader of type, or nullptr.
    static std::shared_ptr<const ContentLoader> Find(std::type_index type);
    // The readable name of a C++ type.
    static std::string TypeName(std::type_index type);
};

// A root folder of content with typed loads by content path (see ContentPath.h for the rules).
//
// Resolution of a path for a type: the file root/path itself when it exists (whatever its
// extension); else root/path + each of the type's extensions in the loader's order, the first
// that exists ("Localization/en" finds "Localization/en.json" for a TextAsset); for a type that
// takes any extension (BinaryAsset), and for Exists, the alphabetically first file in the folder
// whose name is the last segment + "." + one extension ("Icons/star" finds "Icons/star.png", not
// "Icons/star.big.png"). Names are case-sensitive.
//
// Cache: loaded assets are kept by (type, file found) as weak references, so loading the same
// file as the same type gives the same object as long as anyone holds it, and an asset nobody
// holds is freed at once. Unload forgets one asset so that the next load reads the file again;
// UnloadUnused drops the records of freed assets. Several paths that find one file share it.
//
// Errors: Load gives nullptr for a missing file and for every other failure, which it also logs
// as an error (never a crash); LoadOrThrow raises InvalidResourcePathException,
// ResourceNotFoundException or ResourceLoadException; LoadAsync's task fails with the same.
// All members are thread-safe; blocking loads read the file on the calling thread.
class ContentFolder {
public:
    // name is used in messages ("Resources"); defaultRoot gives the root when none was set.
    ContentFolder(std::string name, std::function<std::filesystem::path()> defaultRoot);
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // The built-in resources and the addressable bundles.
    static ContentFolder& BuiltIn();
    static ContentFolder& Addressable();

    std::filesystem::path Root() const;
    // Uses root from now on (an empty path restores the default) and forgets the cache.
    void SetRoot(std::filesystem::path root);

    std::shared_ptr<void> Load(std::type_index type, std::string_view path);
    std::shared_ptr<void> LoadOrThrow(std::type_index type, std::string_view path);
    // Reads (and, for LoaderThread::Any, creates) on the thread pool; creates main-thread objects,
    // fills the cache and completes on the main thread in a later Update phase, so it needs the
    // frame loop (TaskScheduler installed and frames running). Cancelled through token at each step.
    Task<std::shared_ptr<void>> LoadAsync(std::type_index type, std::string path, CancellationToken token);

    // Every file under folder (recursively; "" is the whole root) that the type's loader takes,
    // loaded in path order. Files that fail to load are logged and left out; a missing folder
    // gives an empty list. Hidden files and folders (names beginning with '.') are skipped.
    std::vector<std::shared_ptr<void>> LoadAll(std::type_index type, std::string_view folder);
    // The content paths (with extensions) of the files under folder, sorted, as LoadAll sees them.
    std::vector<std::string> List(std::string_view folder) const;

    // True when some file answers path (any extension); false for an invalid path.
    bool Exists(std::string_view path) const;
    // Forgets asset in the cache; false when it was not there.
    bool Unload(const std::shared_ptr<const void>& asset);
    // Drops the records of assets that nobody holds any more and returns how many.
    std::size_t UnloadUnused();
    // Live assets in the cache.
    std::size_t LoadedCount() const;

private:
    struct Request;
    struct Found;
    Request Prepare(std::type_index type, std::string_view path) const;
    Found Find(const Request& request);
    void Create(const Request& request, Found& found) const;
    std::shared_ptr<void> Keep(const Request& request, const Found& found);
    std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root, std::string_view path,
                                                 const std::vector<std::string>* extensions) const;
    std::vector<std::string> ListUnder(const std::filesystem::path& root, std::string_view folder) const;

    using Key = std::pair<std::type_index, std::string>;
    std::string name_;
    std::function<std::filesystem::path()> defaultRoot_;
    mutable std::mutex mutex_;
    std::filesystem::path root_;
    std::map<Key, std::weak_ptr<void>> cache_;
};

} // namespace Engine
