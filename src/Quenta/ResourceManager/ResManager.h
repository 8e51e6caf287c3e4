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

#include <atomic>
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
class ResHandle : public std::enable_shared_from_this<ResHandle> {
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
    // Re-entrant: an asynchronous load that completes at once stores its result inside the call
    // that started it.
    mutable std::recursive_mutex Lock;

    template <typename T> std::shared_ptr<T> GetResource() const {
        std::lock_guard lock(Lock);
        if (!Resource.IsLoaded() || Resource.Type != std::type_index(typeid(T)))
            return nullptr;
        return std::static_pointer_cast<T>(Resource.Ptr);
    }
    // An asynchronous load is under way; read without the handle lock (the release pass holds the
    // map lock only).
    bool Loading() const { return LoadPending.load(std::memory_order_acquire); }
    std::atomic<bool> LoadPending{false};
    // The release pass gave the handler back and forgot the handle (under Lock); a load that
    // took the handle before registers the text anew.
    bool Released = false;
};

// The time-out of LoadAsync.
class TimeoutException : public std::runtime_error {
public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
};

class ResManager : public Engine::Behaviour {
public:
    static constexpr std::int32_t DEFAULT_RES_TIME_OUT = 3000;

    // The manager, made on first use (on the main thread) on "[ResManager]" kept across scene loads.
    static ResManager& Instance();

    // Synchronous typed load. The detector is merged into the handle's; timeOut plays no part.
    // nullptr when nothing could be loaded or the asset is not a T. Throws std::invalid_argument
    // "Invalid uri '…'" / "Invalid scheme '…'". Safe from any thread: concurrent loads of one URI
    // make one handler load.
    template <typename T>
    std::shared_ptr<T> Load(const std::string& uriStr, const IUsageDetector& detector,
                            std::int32_t timeOut = DEFAULT_RES_TIME_OUT) {
        (void)timeOut;
        // Lock order: the map lock (inside GetOrRegister), then the handle lock.
        std::shared_ptr<ResHandle> handle;
        std::unique_lock<std::recursive_mutex> lock;
        do {
            handle = GetOrRegister(uriStr);
            lock = std::unique_lock(handle->Lock);
        } while (handle->Released);
        handle->UsageDetector = handle->UsageDetector->CombineDetector(detector);
        if (!handle->Resource.IsLoaded())
            handle->Resource = ResObject::Of<T>(handle->Handler->Load(typeid(T)));
        return handle->GetResource<T>();
    }

    // Asynchronous typed load racing its time-out: fails with TimeoutException when timeOut ms of
    // unscaled frame time pass first; the load is not cancelled and its asset stays held by the
    // detectors merged so far. Overlapping loads of one URI share one handler load.
    template <typename T>
    Engine::Task<std::shared_ptr<T>> LoadAsync(std::string uriStr, const IUsageDetector& detector,
                                               std::int32_t timeOut = DEFAULT_RES_TIME_OUT) {
        std::shared_ptr<ResHandle> handle;
        Engine::Task<bool> load;
        do {
            handle = GetOrRegister(uriStr);
        } while (!BeginAsync(*handle, detector, typeid(T), &ResObject::Of<T>, load));
        return AwaitLoad<T>(std::move(handle), std::move(load), timeOut);
    }

    // Registration under the map lock: the existing handle of the text, or a new one. A handle the
    // release pass forgets stays alive while a caller holds it.
    std::shared_ptr<ResHandle> GetOrRegister(const std::string& uriStr);
    // The release pass (once per frame after the updates) and the release of everything. Each
    // handle is judged under its own lock (taken after the map lock; a handle a loading thread
    // holds is in use and kept).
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
    // Under the handle lock: merges the detector and starts (or joins) the load into load; false
    // when the release pass forgot the handle first.
    bool BeginAsync(ResHandle& handle, const IUsageDetector& detector, std::type_index type, Finish finish,
                    Engine::Task<bool>& load);
    static Engine::Task<bool> LoadAsyncInternal(std::shared_ptr<ResHandle> handle, std::type_index type,
                                                Finish finish);
    // Waits for load or the delay; true when the load ended first (or was done already).
    static Engine::Task<bool> Race(Engine::Task<bool> load, std::int32_t timeOut);
    template <typename T>
    static Engine::Task<std::shared_ptr<T>> AwaitLoad(std::shared_ptr<ResHandle> handle,
                                                      Engine::Task<bool> load, std::int32_t timeOut) {
        if (load.IsValid()) {
            Engine::Task<bool> race = Race(std::move(load), timeOut);
            const bool loadedFirst = co_await std::move(race);
            if (!loadedFirst)
                throw TimeoutException();
        }
        co_return handle->GetResource<T>();
    }
    std::shared_ptr<ResHandle> RegisterResource(const std::string& uriStr);

    mutable std::recursive_mutex mapLock_;
    std::unordered_map<std::string, std::shared_ptr<ResHandle>> resources_;
    std::vector<std::shared_ptr<ResHandle>> trackingRes_;
    Engine::PlayerLoopHookId releaseHook_ = 0;
    Engine::SubscriptionId quitSubscription_ = 0;
};

} // namespace Quenta
