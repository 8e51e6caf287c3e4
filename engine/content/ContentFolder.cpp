// Content resolution, reading, the loader registry and the asset cache.
#include "engine/content/ContentFolder.h"

#include "engine/content/InstallLayout.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/FrameAwaitables.h"

#include <fmt/format.h>

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <shared_mutex>
#include <unordered_map>

#ifndef ORVANE_DEFAULT_CONTENT_DIR
#error "ORVANE_DEFAULT_CONTENT_DIR must name the repository's content folder"
#endif

namespace Engine {

namespace {

// Turns a content path and a type into a shared asset object read from disk. A blocking or an
// asynchronous load runs the same steps: Prepare gathers a Request, Find picks the file and looks
// in the cache or reads it, Create runs the loader, and Keep settles which object is shared. The
// folder's mutex guards its root and its cache of weak references, and is not held while a file is
// read or a loader runs, so two loads of one file may overlap until Keep. The loader registry is
// shared by all folders and has its own lock.
std::string LowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// The error_code overload reports a missing or unreachable file as false instead of throwing, so
// Resolve just goes on to its next candidate. Links are followed: a link to a regular file counts
// as one.
bool IsRegularFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

std::string ReadBytes(const std::filesystem::path& file, std::string_view contentPath) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // errno is copied first because the formatting calls below may overwrite it; in the read
        // loop, close may do so too.
        const int error = errno;
        throw ResourceLoadException(
            fmt::format("Cannot read resource '{}': {}", QuoteForMessage(contentPath), std::strerror(error)));
    }
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data came; nothing is lost, so the same
            // read is tried again.
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw ResourceLoadException(fmt::format("Cannot read resource '{}': {}",
                                                    QuoteForMessage(contentPath), std::strerror(error)));
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// The content path of file under root, with '/' separators.
std::string ContentPathOf(const std::filesystem::path& root, const std::filesystem::path& file) {
    // Works on the path text alone and resolves no links: root "/data" and file
    // "/data/Localization/en.json" give "Localization/en.json".
    return file.lexically_relative(root).generic_string();
}

struct LoaderRegistry {
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, std::shared_ptr<const ContentLoader>> loaders;
};

LoaderRegistry& Registry() {
    // Allocated once and never deleted, so that loads running while static objects are destroyed
    // at exit still find a registry.
    static LoaderRegistry* registry = [] {
        auto* r = new LoaderRegistry;
        // The order of the extensions matters: Resolve tries them from left to right, so with both
        // en.txt and en.json present, "en" loads as en.txt.
        r->loaders.emplace(
            std::type_index(typeid(TextAsset)),
            std::make_shared<const ContentLoader>(ContentLoader{
                "TextAsset",
                {".txt", ".json", ".toml", ".yaml", ".yml", ".csv", ".glsl", ".lua", ".md", ".bytes"},
                [](const LoadedFile& file) { return std::make_shared<TextAsset>(file.Name(), file.bytes); },
                LoaderThread::Any}));
        // An empty extension list means any file: Resolve then searches the folder for a matching
        // name, and LoadAll filters nothing out.
        r->loaders.emplace(
            std::type_index(typeid(BinaryAsset)),
            std::make_shared<const ContentLoader>(ContentLoader{
                "BinaryAsset",
                {},
                [](const LoadedFile& file) { return std::make_shared<BinaryAsset>(file.Name(), file.bytes); },
                LoaderThread::Any}));
        return r;
    }();
    return *registry;
}

std::filesystem::path DefaultBuiltInRoot() {
    return InstallLayout::ChooseContentRoot(std::getenv("ORVANE_CONTENT_DIR"),
                                            InstallLayout::ExecutableFolder(), ORVANE_DEFAULT_CONTENT_DIR);
}

// An empty variable counts as unset. The fallback is computed from the built-in default, not from
// BuiltIn().Root(), so calling SetRoot on the built-in folder does not move this one.
std::filesystem::path DefaultAddressableRoot() {
    if (const char* fromEnv = std::getenv("ORVANE_ADDRESSABLES_DIR"); fromEnv && *fromEnv)
        return fromEnv;
    return DefaultBuiltInRoot() / "addressables";
}

} // namespace

std::string LoadedFile::Name() const {
    return file.stem().string();
}

// Brings extensions to the form that LowerExtension yields, so that LoadAll can compare them
// directly: "JSON" becomes ".json". A loader already registered for the type is replaced, but
// loads under way keep the old one through their shared_ptr, and live cached assets are still
// handed out as they are.
void ContentLoaders::Register(std::type_index type, ContentLoader loader) {
    for (auto& ext : loader.extensions) {
        if (ext.empty() || ext.front() != '.')
            ext.insert(ext.begin(), '.');
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    }
    auto& registry = Registry();
    std::unique_lock lock(registry.mutex);
    registry.loaders[type] = std::make_shared<const ContentLoader>(std::move(loader));
}

std::shared_ptr<const ContentLoader> ContentLoaders::Find(std::type_index type) {
    auto& registry = Registry();
    std::shared_lock lock(registry.mutex);
    auto it = registry.loaders.find(type);
    return it == registry.loaders.end() ? nullptr : it->second;
}

std::string ContentLoaders::TypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails. The demangled buffer comes from
    // malloc, hence the free below, which accepts null.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// What a load needs from the caller's thread: the loader and the root at the time of the call.
struct ContentFolder::Request {
    std::type_index type;
    std::string path;
    std::shared_ptr<const ContentLoader> loader;
    std::filesystem::path root;
};

// The file that answers a request with its contents, and the asset once there is one (from the
// cache or made from the file).
struct ContentFolder::Found {
    LoadedFile file;
    // Null after Find means that file.bytes holds the contents and Create has work to do; when the
    // cache supplied the object, the bytes were never read and stay empty.
    std::shared_ptr<void> object;
};

ContentFolder::ContentFolder(std::string name, std::function<std::filesystem::path()> defaultRoot)
    : name_(std::move(name)), defaultRoot_(std::move(defaultRoot)) {}

ContentFolder& ContentFolder::BuiltIn() {
    static ContentFolder* folder = new ContentFolder("Resources", &DefaultBuiltInRoot);
    return *folder;
}

ContentFolder& ContentFolder::Addressable() {
    static ContentFolder* folder = new ContentFolder("Addressables", &DefaultAddressableRoot);
    return *folder;
}

// As long as no root is set, the default is worked out again on each call, so a later change of
// the environment variables is noticed. Setting an empty root brings the default back.
std::filesystem::path ContentFolder::Root() const {
    std::lock_guard lock(mutex_);
    return root_.empty() ? defaultRoot_() : root_;
}

// The cache is emptied because its entries belong to files under the former root. Assets already
// handed out live on with their holders.
void ContentFolder::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    cache_.clear();
}

// The path check has to come first, since Resolve joins the path to the root without checking it
// again.
ContentFolder::Request ContentFolder::Prepare(std::type_index type, std::string_view path) const {
    CheckContentPath(path);
    auto loader = ContentLoaders::Find(type);
    if (!loader)
        throw ResourceLoadException(fmt::format("Cannot load '{}': no loader is registered for {}",
                                                QuoteForMessage(path), ContentLoaders::TypeName(type)));
    return Request{type, std::string(path), std::move(loader), Root()};
}

std::optional<std::filesystem::path>
ContentFolder::Resolve(const std::filesystem::path& root, std::string_view path,
                       const std::vector<std::string>* extensions) const {
    // The exact name wins over any added extension, so a path that already names its file needs no
    // search.
    const std::filesystem::path exact = root / path;
    if (IsRegularFile(exact))
        return exact;
    if (extensions && !extensions->empty()) {
        for (const auto& ext : *extensions) {
            std::filesystem::path candidate = exact;
            // Appends rather than replaces, so that a dotted name stays whole: "en.v2" is tried as
            // "en.v2.json", not as "en.json".
            candidate += ext;
            if (IsRegularFile(candidate))
                return candidate;
        }
        return std::nullopt;
    }
    // Any extension: the alphabetically first "<leaf>.<ext>" in the folder.
    const std::string leaf = exact.filename().string();
    std::optional<std::filesystem::path> best;
    std::error_code error;
    for (std::filesystem::directory_iterator it(exact.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // For leaf "en" a name needs at least four characters, the leaf, a dot and one more:
        // "en.json" passes, while "en." is too short and "english.json" has no dot at index 2.
        if (name.size() < leaf.size() + 2 || name.compare(0, leaf.size(), leaf) != 0 ||
            name[leaf.size()] != '.')
            continue;
        // A second dot after the leaf rules a name out, so "en" does not match "en.json.bak".
        if (name.find('.', leaf.size() + 1) != std::string::npos || !IsRegularFile(it->path()))
            continue;
        // Directory order is unspecified; keeping the smallest name makes the choice the same on
        // every run.
        if (!best || it->path().filename() < best->filename())
            best = it->path();
    }
    return best;
}

ContentFolder::Found ContentFolder::Find(const Request& request) {
    auto file = Resolve(request.root, request.path, &request.loader->extensions);
    if (!file)
        throw ResourceNotFoundException(fmt::format("{}: no resource '{}' ({}) in '{}'", name_,
                                                    QuoteForMessage(request.path), request.loader->typeName,
                                                    request.root.string()));
    Found found;
    found.file.path = ContentPathOf(request.root, *file);
    found.file.file = *file;
    found.file.extension = LowerExtension(*file);
    {
        std::lock_guard lock(mutex_);
        // The key uses the resolved file, not the requested path, so "en" and "en.json" share one
        // entry when they lead to the same file. Keep must build its key the same way.
        auto it = cache_.find(Key{request.type, file->string()});
        if (it != cache_.end())
            found.object = it->second.lock();
    }
    if (!found.object)
        found.file.bytes = ReadBytes(*file, request.path);
    return found;
}

// Does nothing when the object exists, which lets LoadAsync call it again on the main thread after
// the worker has perhaps done the job.
void ContentFolder::Create(const Request& request, Found& found) const {
    if (found.object)
        return;
    std::shared_ptr<void> object;
    try {
        // Exceptions derived from std::exception are rethrown with the path and type added; others
        // pass through unchanged.
        object = request.loader->create(found.file);
    } catch (const std::exception& e) {
        throw ResourceLoadException(fmt::format("Cannot load resource '{}' as {}: {}",
                                                QuoteForMessage(request.path), request.loader->typeName,
                                                e.what()));
    }
    if (!object)
        throw ResourceLoadException(fmt::format("Cannot load resource '{}' as {}: the loader made nothing",
                                                QuoteForMessage(request.path), request.loader->typeName));
    // The bytes are not needed once the asset exists.
    found.file.bytes = std::string();
    found.object = std::move(object);
}

std::shared_ptr<void> ContentFolder::Keep(const Request& request, const Found& found) {
    std::lock_guard lock(mutex_);
    // Another load of the same file may have finished first: everybody gets that one object.
    auto& slot = cache_[Key{request.type, found.file.file.string()}];
    if (auto existing = slot.lock())
        return existing;
    // Reached for a new entry and for one whose asset has died, as both lock to null. The cache
    // holds only a weak reference, so the caller's pointer is what keeps the asset alive.
    slot = found.object;
    return found.object;
}

std::shared_ptr<void> ContentFolder::LoadOrThrow(std::type_index type, std::string_view path) {
    const Request request = Prepare(type, path);
    // Checked before the file is touched, so a wrong-thread call fails even if the asset is
    // cached.
    if (request.loader->thread == LoaderThread::MainThread && !IsMainThread())
        throw ResourceLoadException(fmt::format("Cannot load resource '{}' as {} off the main thread",
                                                QuoteForMessage(path), request.loader->typeName));
    Found found = Find(request);
    Create(request, found);
    return Keep(request, found);
}

Task<std::shared_ptr<void>> ContentFolder::LoadAsync(std::type_index type, std::string path,
                                                     CancellationToken token) {
    const Request request = Prepare(type, path);
    token.ThrowIfCancellationRequested();
    // Named locals rather than temporaries inside the co_await expression: g++ 12 may destroy
    // such temporaries twice.
    auto read = [this, request] {
        Found found = Find(request);
        if (request.loader->thread == LoaderThread::Any)
            Create(request, found);
        return found;
    };
    Task<Found> reading = RunOnThreadPool(std::move(read), CompleteOn::MainThread, token);
    Found found = co_await std::move(reading);
    // A load cancelled during the read stops here, before a main-thread loader runs and before
    // anything enters the cache.
    token.ThrowIfCancellationRequested();
    // This is where loaders bound to the main thread do their work; for the others the object is
    // already there.
    Create(request, found);
    co_return Keep(request, found);
}

std::shared_ptr<void> ContentFolder::Load(std::type_index type, std::string_view path) {
    try {
        return LoadOrThrow(type, path);
    } catch (const ResourceNotFoundException&) {
        return nullptr;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

std::vector<std::string> ContentFolder::ListUnder(const std::filesystem::path& root,
                                                  std::string_view folder) const {
    std::vector<std::string> paths;
    const std::filesystem::path start = folder.empty() ? root : root / folder;
    // Folder links are not followed, so that a link cycle cannot make the walk endless.
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(start, error);
    for (std::filesystem::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.front() == '.') {
            std::error_code ignored;
            // Skipping a dot-named folder's entry alone would still descend into it, so the
            // recursion is switched off as well.
            if (it->is_directory(ignored))
                it.disable_recursion_pending();
            continue;
        }
        if (!IsRegularFile(it->path()))
            continue;
        std::string contentPath = ContentPathOf(root, it->path());
        if (const std::string problem = ContentPathProblem(contentPath); !problem.empty()) {
            Log::Warning("{}: skipped '{}': {}", name_, QuoteForMessage(contentPath), problem);
            continue;
        }
        paths.push_back(std::move(contentPath));
    }
    // A folder that does not exist simply lists as empty. Other errors end the walk early, and the
    // files found so far are still returned.
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        Log::Warning("{}: cannot list all of '{}': {}", name_, start.string(), error.message());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> ContentFolder::List(std::string_view folder) const {
    if (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    if (!folder.empty() && !ContentPathProblem(folder).empty()) {
        Log::Error(ContentPathProblem(folder).insert(
            0, fmt::format("{}: cannot list '{}': ", name_, QuoteForMessage(folder))));
        return {};
    }
    return ListUnder(Root(), folder);
}

std::vector<std::shared_ptr<void>> ContentFolder::LoadAll(std::type_index type, std::string_view folder) {
    std::vector<std::shared_ptr<void>> assets;
    const auto loader = ContentLoaders::Find(type);
    if (!loader) {
        Log::Error("{}: cannot load '{}': no loader is registered for this type", name_,
                   QuoteForMessage(folder));
        return assets;
    }
    // List gives full names with extensions, so en.txt and en.json are loaded as two assets. A
    // file that fails is logged by Load and left out, and the rest still load.
    for (const auto& path : List(folder)) {
        const std::string ext = LowerExtension(path);
        if (!loader->extensions.empty() &&
            std::find(loader->extensions.begin(), loader->extensions.end(), ext) == loader->extensions.end())
            continue;
        if (auto asset = Load(type, path))
            assets.push_back(std::move(asset));
    }
    return assets;
}

// Passing no extensions accepts any of them, so true does not promise that a particular type can
// be loaded from this path.
bool ContentFolder::Exists(std::string_view path) const {
    if (!ContentPathProblem(path).empty())
        return false;
    return Resolve(Root(), path, nullptr).has_value();
}

bool ContentFolder::Unload(const std::shared_ptr<const void>& asset) {
    if (!asset)
        return false;
    std::lock_guard lock(mutex_);
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        // Neither ordering before the other means that both share one control block. This finds
        // the entry whatever pointer type the asset was cast to, without locking each weak
        // reference.
        if (!it->second.owner_before(asset) && !asset.owner_before(it->second)) {
            // Only the cache forgets the asset: current holders keep theirs, and the next load
            // reads the file again and makes a new object.
            cache_.erase(it);
            return true;
        }
    }
    return false;
}

// Expired entries are not removed on their own. Dropping them also frees the storage of assets
// made with make_shared, which a remaining weak reference holds on to.
std::size_t ContentFolder::UnloadUnused() {
    std::lock_guard lock(mutex_);
    return std::erase_if(cache_, [](const auto& entry) { return entry.second.expired(); });
}

std::size_t ContentFolder::LoadedCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(cache_.begin(), cache_.end(),
                                                  [](const auto& entry) { return !entry.second.expired(); }));
}

} // namespace Engine
