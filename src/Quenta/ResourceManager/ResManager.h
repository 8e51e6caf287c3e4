// Quenta::ResManager: the one road to assets by URI; one handle per URI text, a merged usage
// detector per handle, and a release pass after each frame's updates.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/tasks/Task.h"
#include "src/Quenta/ResourceManager/ResUri.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quenta {

// A loaded asset: the object, the type it was loaded as, and for engine objects their liveness
// (a destroyed engine object counts as not loaded).
struct ResObject {
    std::shared_ptr<void> Ptr;
    std::type_index Type = typeid(void);
    Engine::Ref<Engine::Object> Life;
    bool IsEngineObject = false;

    bool IsLoaded() const { return Ptr && (!IsEngineObject || Life.IsAlive()); }
    template <typename T> static ResObject Of(std::shared_ptr<void> ptr) {
        ResObject r;
        r.Type = typeid(T);
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            r.IsEngineObject = true;
            if (ptr)
                r.Life = static_cast<T*>(ptr.get());
        }
        r.Ptr = std::move(ptr);
        return r;
    }
};

// How one scheme loads; every handle has a handler object of its own. T is passed as its type.
class IResHandler {
public:
    virtual ~IResHandler() = default;
    virtual void Initialize(const ResUri& uri) = 0;
    virtual Engine::Task<std::shared_ptr<void>> LoadAsync(std::type_index type) = 0;
    virtual std::shared_ptr<void> Load(std::type_index type) = 0;
    virtual void Release() = 0;
};

// One registered URI text; its own lock guards the detector and LoadTask.
class ResHandle {
public:
    std::unique_ptr<IResHandler> Handler;
    ResUri Uri;
    std::string UriStr;
    std::shared_ptr<IUsageDetector> UsageDetector;
    // The shared asynchronous load, or an empty task.
    Engine::Task<bool> LoadTask;
    ResObject Resource;
    // Why the last asynchronous load yielded nothing ("Resource load failed: …").
    std::string LastLoadError;
    std::mutex Lock;

    template <typename T> std::shared_ptr<T> GetResource() const {
        if (!Resource.IsLoaded() || Resource.Type != std::type_index(typeid(T)))
            return nullptr;
        return std::static_pointer_cast<T>(Resource.Ptr);
    }
};

// The time-out of LoadAsync.
class TimeoutException : public std::runtime_error {
public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
};

class ResManager : public Engine::Behaviour {
public:
    static constexpr std::int32_t DEFAULT_RES_TIME_OUT = 3000;

    // The manager, made on first use on "[ResManager]" kept across scene loads.
    static ResManager& Instance();

    // Synchronous typed load (main thread). The detector is merged into the handle's; timeOut plays
    // no part. nullptr when nothing could be loaded or the asset is not a T. Throws
    // std::invalid_argument "Invalid uri '…'" / "Invalid scheme '…'".
    template <typename T>
    std::shared_ptr<T> Load(const std::string& uriStr, const IUsageDetector& detector,
                            std::int32_t timeOut = DEFAULT_RES_TIME_OUT) {
        (void)timeOut;
        ResHandle& handle = GetOrRegister(uriStr);
        Merge(handle, detector);
        if (!handle.Resource.IsLoaded())
            handle.Resource = ResObject::Of<T>(handle.Handler->Load(typeid(T)));
        return handle.GetResource<T>();
    }

    // Asynchronous typed load racing its time-out: fails with TimeoutException when timeOut ms of
    // unscaled frame time pass first; the load is not cancelled and its asset stays held by the
    // detectors merged so far. Overlapping loads of one URI share one handler load.
    template <typename T>
    Engine::Task<std::shared_ptr<T>> LoadAsync(std::string uriStr, const IUsageDetector& detector,
                                               std::int32_t timeOut = DEFAULT_RES_TIME_OUT) {
        ResHandle& handle = GetOrRegister(uriStr);
        Engine::Task<bool> load = BeginAsync(handle, detector, typeid(T), &ResObject::Of<T>);
        return AwaitLoad<T>(&handle, std::move(load), timeOut);
    }

    // Registration under the map lock: the existing handle of the text, or a new one.
    ResHandle& GetOrRegister(const std::string& uriStr);
    // The release pass (once per frame after the updates) and the release of everything.
    void ReleaseIdleResources();
    void ReleaseAllResources();

    // Registered handles (for tests and diagnostics).
    std::size_t HandleCount() const;
    bool IsRegistered(const std::string& uriStr) const;

    // Handler classes: a factory per class, with its scheme (empty: none declared, skipped with a
    // warning). Filled before the first registration; a scheme declared twice fails the fill.
    using HandlerFactory = std::function<std::unique_ptr<IResHandler>()>;
    static void DeclareHandlerClass(std::string className, std::string scheme, HandlerFactory factory);
    static void InitializeResSchemes();
    static bool SchemesInitialized();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Finish = ResObject (*)(std::shared_ptr<void>);
    void Merge(ResHandle& handle, const IUsageDetector& detector);
    Engine::Task<bool> BeginAsync(ResHandle& handle, const IUsageDetector& detector, std::type_index type,
                                  Finish finish);
    static Engine::Task<bool> LoadAsyncInternal(ResHandle* handle, std::type_index type, Finish finish);
    // Waits for load or the delay; true when the load ended first (or was done already).
    static Engine::Task<bool> Race(Engine::Task<bool> load, std::int32_t timeOut);
    template <typename T>
    static Engine::Task<std::shared_ptr<T>> AwaitLoad(ResHandle* handle, Engine::Task<bool> load,
                                                      std::int32_t timeOut) {
        if (load.IsValid()) {
            Engine::Task<bool> race = Race(std::move(load), timeOut);
            const bool loadedFirst = co_await std::move(race);
            if (!loadedFirst)
                throw TimeoutException();
        }
        co_return handle->GetResource<T>();
    }
    std::unique_ptr<ResHandle> RegisterResource(const std::string& uriStr);

    mutable std::recursive_mutex mapLock_;
    std::unordered_map<std::string, std::unique_ptr<ResHandle>> resources_;
    std::vector<ResHandle*> trackingRes_;
    Engine::PlayerLoopHookId releaseHook_ = 0;
    Engine::SubscriptionId quitSubscription_ = 0;
    // Handles forgotten while an asynchronous load may still write to them.
    std::vector<std::unique_ptr<ResHandle>> retired_;
};

} // namespace Quenta
