// Engine::Resources: the game's built-in resources, files under the content folder loaded by path and type.
#pragma once

#include "engine/content/ContentFolder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

namespace Detail {

// The typed loads shared by Resources and Addressables; Facade::Folder() is the content folder.
// See ContentFolder for path resolution, the cache and the errors.
template <typename Facade>
class TypedContent {
public:
    static std::filesystem::path Root() { return Facade::Folder().Root(); }
    // Uses folder as the root from now on (an empty path restores the default); forgets the cache.
    static void SetRoot(std::filesystem::path folder) { Facade::Folder().SetRoot(std::move(folder)); }

    // The asset at path, or nullptr when it is missing or cannot be loaded (the latter is logged).
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(Facade::Folder().Load(typeid(T), path));
    }
    // The asset at path; throws ResourceNotFoundException, InvalidResourcePathException or
    // ResourceLoadException.
    template <typename T>
    static std::shared_ptr<T> LoadOrThrow(std::string_view path) {
        return std::static_pointer_cast<T>(Facade::Folder().LoadOrThrow(typeid(T), path));
    }
    // Loads on the thread pool and completes on the main thread; fails like LoadOrThrow, or is
    // cancelled through token.
    template <typename T>
    static Task<std::shared_ptr<T>> LoadAsync(std::string path, CancellationToken token = {}) {
        return Cast<T>(Facade::Folder().LoadAsync(typeid(T), std::move(path), std::move(token)));
    }
    // Every asset of type T under folder ("" for all), in path order.
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> assets;
        for (auto& asset : Facade::Folder().LoadAll(typeid(T), folder))
            assets.push_back(std::static_pointer_cast<T>(std::move(asset)));
        return assets;
    }
    // The content paths of the files under folder, sorted.
    static std::vector<std::string> List(std::string_view folder) { return Facade::Folder().List(folder); }
    static bool Exists(std::string_view path) { return Facade::Folder().Exists(path); }
    // Forgets asset, so that the next load reads its file again; holders keep their object.
    template <typename T>
    static bool Unload(const std::shared_ptr<T>& asset) {
        return Facade::Folder().Unload(asset);
    }
    // Drops the cache records of assets nobody holds; returns how many.
    static std::size_t UnloadUnused() { return Facade::Folder().UnloadUnused(); }

private:
    template <typename T>
    static Task<std::shared_ptr<T>> Cast(Task<std::shared_ptr<void>> load) {
        co_return std::static_pointer_cast<T>(co_await std::move(load));
    }
};

} // namespace Detail

// The built-in resources: $ORVANE_CONTENT_DIR, else an installed game's own content folder
// (share/orvane/content beside its bin/), else the build's content folder (compiled in; content/
// plus the generated pack); or the folder given to SetRoot. Paths are plain content paths such as
// "UI/MessageBox".
class Resources : public Detail::TypedContent<Resources> {
public:
    static ContentFolder& Folder() { return ContentFolder::BuiltIn(); }

    // Registers (or replaces) how T is made from a file, for Resources and Addressables alike.
    // extensions are tried, in order, after a path that names no file (lower case, with the
    // dot; empty for any extension); create gets the file's bytes and may throw. With
    // LoaderThread::MainThread, create runs on the main thread only.
    template <typename T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const LoadedFile&)> create,
                               LoaderThread thread = LoaderThread::Any) {
        ContentLoaders::Register(typeid(T),
                                 ContentLoader{ContentLoaders::TypeName(typeid(T)), std::move(extensions),
                                               [create = std::move(create)](const LoadedFile& file) {
                                                   return std::static_pointer_cast<void>(create(file));
                                               },
                                               thread});
    }
};

} // namespace Engine
