// The resource manager: scheme table, registration, loads and the release passes.
#include "src/Quenta/ResourceManager/ResManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/tasks/TaskCombinators.h"
#include "src/Quenta/Infra/DebugLog.h"
#include "src/Quenta/ResourceManager/Handlers/ResHandlers.h"

#include <map>

namespace Quenta {

namespace {

// Maps URI texts to shared handles, loads through the handler of the URI's scheme and drops
// handles whose detectors report no use. A load first gets or registers its handle under the map
// lock, then merges its detector and loads under the handle's lock. The end-of-frame pass takes
// the same two locks in the same order but only tries the second, so it skips a busy handle
// instead of waiting. A handle it gives back is marked Released, which sends a caller that fetched
// it just before back to register the text again.
struct HandlerClass {
    std::string className;
    std::string scheme;
    ResManager::HandlerFactory factory;
};

// The mutex guards all the other members. The class list is the source, and the table is rebuilt
// from it whenever initialized is false.
struct Schemes {
    std::mutex mutex;
    bool initialized = false;
    std::vector<HandlerClass> classes{
        {"Quenta::ResFolderHandler", ResFolderHandler::Scheme,
         [] { return std::make_unique<ResFolderHandler>(); }},
        {"Quenta::AddressableResHandler", AddressableResHandler::Scheme,
         [] { return std::make_unique<AddressableResHandler>(); }},
    };
    std::map<std::string, ResManager::HandlerFactory> table;
};

// A function-local static is built on first use, so handler classes can be declared during the
// static initialization of other source files.
Schemes& TheSchemes() {
    static Schemes schemes;
    return schemes;
}

Engine::Ref<ResManager>& Live() {
    static Engine::Ref<ResManager> live;
    return live;
}

} // namespace

void ResManager::DeclareHandlerClass(std::string className, std::string scheme, HandlerFactory factory) {
    Schemes& s = TheSchemes();
    std::lock_guard lock(s.mutex);
    s.classes.push_back({std::move(className), std::move(scheme), std::move(factory)});
    // Makes the next registration rebuild the table, so a class declared late is still picked up.
    s.initialized = false;
}

void ResManager::InitializeResSchemes() {
    Schemes& s = TheSchemes();
    std::lock_guard lock(s.mutex);
    if (s.initialized)
        return;
    // Built aside and moved in at the end: when two classes both declare "resources", the throw
    // leaves the previous table in place and initialized false, so the next call tries again and
    // throws again.
    std::map<std::string, HandlerFactory> table;
    for (const HandlerClass& c : s.classes) {
        if (c.scheme.empty()) {
            DebugLog::LogWarning("'" + c.className +
                                 "' does not have ResHandlerAttribute, ResHandler must specify the scheme.");
            continue;
        }
        if (!table.emplace(c.scheme, c.factory).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + c.scheme);
    }
    s.table = std::move(table);
    s.initialized = true;
}

bool ResManager::SchemesInitialized() {
    std::lock_guard lock(TheSchemes().mutex);
    return TheSchemes().initialized;
}

ResManager& ResManager::Instance() {
    if (ResManager* live = Live().Get())
        return *live;
    Engine::GameObject* object = Engine::GameObject::Create("[ResManager]");
    object->SetActive(true);
    Engine::GameObject::DontDestroyOnLoad(object);
    ResManager* manager = object->AddComponent<ResManager>();
    // Awake sets this as well; repeating it here makes the next Instance call find the manager
    // whether or not AddComponent has already run Awake.
    Live() = manager;
    return *manager;
}

void ResManager::Awake() {
    Live() = this;
    releaseHook_ =
        Engine::PlayerLoop::AddHook(Engine::FramePhase::EndOfFrame, 0, [this] { ReleaseIdleResources(); });
    quitSubscription_ = Engine::Application::Quitting().Subscribe([this] { ReleaseAllResources(); });
}

void ResManager::OnDestroy() {
    // The hook's callback captures this, so it must be gone before the component is.
    Engine::PlayerLoop::RemoveHook(releaseHook_);
    ReleaseAllResources();
}

std::shared_ptr<ResHandle> ResManager::RegisterResource(const std::string& uriStr) {
    InitializeResSchemes();
    std::optional<ResUri> uri = ResUri::Parse(uriStr);
    if (!uri)
        throw std::invalid_argument("Invalid uri '" + uriStr + "'");
    // The factory is copied out so that it runs after the scheme lock is released.
    HandlerFactory factory;
    {
        Schemes& s = TheSchemes();
        std::lock_guard lock(s.mutex);
        auto it = s.table.find(uri->Scheme);
        if (it == s.table.end())
            throw std::invalid_argument("Invalid scheme '" + uri->Scheme + "'");
        factory = it->second;
    }
    auto handle = std::make_shared<ResHandle>();
    handle->Handler = factory();
    handle->Uri = *uri;
    handle->UriStr = uriStr;
    // An empty ComposeUD is not in use, so the handle counts as idle until a caller merges a
    // detector into it.
    handle->UsageDetector = std::make_shared<ComposeUD>();
    handle->Handler->Initialize(*uri);
    return handle;
}

// The key is the text as written: "resources:a" and "resources:/a" share the location "a" but get
// two handles. The map lock is held through registration, so two threads asking for one text get
// one handle, and an invalid URI throws before either container changes.
std::shared_ptr<ResHandle> ResManager::GetOrRegister(const std::string& uriStr) {
    std::lock_guard lock(mapLock_);
    if (auto it = resources_.find(uriStr); it != resources_.end())
        return it->second;
    std::shared_ptr<ResHandle> handle = RegisterResource(uriStr);
    resources_.emplace(uriStr, handle);
    trackingRes_.push_back(handle);
    return handle;
}

bool ResManager::BeginAsync(ResHandle& handle, const IUsageDetector& detector, std::type_index type,
                            Finish finish, Engine::Task<bool>& load) {
    std::lock_guard lock(handle.Lock);
    // The release pass can run between GetOrRegister and this lock; false makes LoadAsync fetch a
    // handle again.
    if (handle.Released)
        return false;
    handle.UsageDetector = handle.UsageDetector->CombineDetector(detector);
    if (handle.Resource.IsLoaded()) {
        // An empty task tells AwaitLoad to skip the race and read the resource at once.
        load = {};
        return true;
    }
    if (handle.Loading()) {
        // The joined load keeps the type it was started with; a joiner asking for another type
        // gets nullptr from GetResource.
        load = handle.LoadTask;
        return true;
    }
    load = LoadAsyncInternal(handle.shared_from_this(), type, finish);
    // A load that completed inside the call is not pending.
    if (!load.IsCompleted()) {
        // Stored only while pending, since a finished load has already run its clearing step and
        // Loading() would stay true for good, keeping the handle from release. A load ending on
        // another thread waits for the lock held here, so its clearing comes after this.
        handle.LoadTask = load;
        handle.LoadPending.store(true, std::memory_order_release);
    }
    return true;
}

Engine::Task<bool> ResManager::LoadAsyncInternal(std::shared_ptr<ResHandle> handle, std::type_index type,
                                                 Finish finish) {
    // The load's own failure stays inside this task: callers get nothing, and the reason is kept.
    bool loaded = false;
    try {
        Engine::Task<std::shared_ptr<void>> load = handle->Handler->LoadAsync(type);
        std::shared_ptr<void> asset = co_await std::move(load);
        std::lock_guard lock(handle->Lock);
        // finish is ResObject::Of for the requested type, which tags the untyped pointer; a null
        // asset or a destroyed engine object then fails the check below.
        handle->Resource = finish(std::move(asset));
        if (!handle->Resource.IsLoaded())
            throw std::runtime_error("Resource load failed: " + handle->UriStr);
        loaded = true;
    } catch (const std::exception& e) {
        std::lock_guard lock(handle->Lock);
        handle->LastLoadError = e.what();
    }
    {
        std::lock_guard lock(handle->Lock);
        // Reached after success and after a caught failure alike, so a later call can start a new
        // load.
        handle->LoadTask = {};
        handle->LoadPending.store(false, std::memory_order_release);
    }
    co_return loaded;
}

Engine::Task<bool> ResManager::Race(Engine::Task<bool> load, std::int32_t timeOut) {
    Engine::Task<void> delay = Engine::ToTask(Engine::Delay(timeOut, Engine::DelayType::UnscaledDeltaTime));
    Engine::Task<std::size_t> first = Engine::WhenAny(load, delay);
    const std::size_t winner = co_await std::move(first);
    // Index 0 is the load. A load that failed before the delay also counts as first, and the
    // caller then gets nullptr rather than a time-out.
    co_return winner == 0;
}

// Released slots are only set to null during the scan, so indices stay valid, and are squeezed out
// afterwards.
void ResManager::ReleaseIdleResources() {
    std::lock_guard lock(mapLock_);
    for (std::size_t i = trackingRes_.size(); i-- > 0;) {
        ResHandle* handle = trackingRes_[i].get();
        if (handle == nullptr)
            continue;
        // The detector is read and the handler released under the handle's lock; a handle whose
        // lock a loading thread holds is in use.
        std::unique_lock handleLock(handle->Lock, std::try_to_lock);
        // IsUsing comes last because it may change the detector, which is allowed only with the
        // lock owned.
        if (!handleLock.owns_lock() || handle->Loading() || handle->UsageDetector->IsUsing())
            continue;
        handle->Handler->Release();
        handle->Released = true;
        // Unlocked first, because the two lines below may drop the last references and destroy the
        // handle with its mutex. The slot is cleared after the erase, which still reads UriStr
        // from the handle.
        handleLock.unlock();
        resources_.erase(handle->UriStr);
        trackingRes_[i] = nullptr;
    }
    // Compact: empty slots take the last live handle; the order of survivors is not kept.
    std::size_t last = trackingRes_.size();
    while (last > 0 && trackingRes_[last - 1] == nullptr)
        --last;
    for (std::size_t i = 0; i < last; ++i) {
        if (trackingRes_[i] != nullptr)
            continue;
        trackingRes_[i] = std::move(trackingRes_[last - 1]);
        trackingRes_[last - 1] = nullptr;
        --last;
        while (last > 0 && trackingRes_[last - 1] == nullptr)
            --last;
    }
    trackingRes_.resize(last);
}

// Runs on quitting and again from OnDestroy; the second run finds both containers empty unless
// something was registered in between.
void ResManager::ReleaseAllResources() {
    Engine::Application::Quitting().Unsubscribe(quitSubscription_);
    quitSubscription_ = 0;
    std::lock_guard lock(mapLock_);
    // A handle whose load is under way is dropped without release; its load keeps it alive.
    for (const std::shared_ptr<ResHandle>& handle : trackingRes_) {
        std::unique_lock handleLock(handle->Lock, std::try_to_lock);
        if (handleLock.owns_lock() && !handle->Loading())
            handle->Handler->Release();
        // A caller waiting for this lock sees the flag and registers the text anew instead of
        // using a handler that was given back.
        if (handleLock.owns_lock())
            handle->Released = true;
    }
    trackingRes_.clear();
    resources_.clear();
}

std::size_t ResManager::HandleCount() const {
    std::lock_guard lock(mapLock_);
    return resources_.size();
}

bool ResManager::IsRegistered(const std::string& uriStr) const {
    std::lock_guard lock(mapLock_);
    return resources_.contains(uriStr);
}

} // namespace Quenta
