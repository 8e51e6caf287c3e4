// Lazy image loads: spinner placement, polling of the addressable load, hand-over to the image.
#include "src/Addressable/LazyImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/Image.h"
#include "src/Quenta/ResourceManager/ObjectTemplate.h"
#include "src/Quenta/ResourceManager/ResManager.h"

#include <algorithm>
#include <mutex>

namespace Addressable {

namespace {

// Shows a spinner over an image while its sprite loads, then hands the sprite over. LazyLoadImage
// finds or creates the image's one LazyImgRef, starts the load and leaves Watch to poll it. The
// reference map and the shared spinner template are used under this lock. A newer request or the
// spinner's destruction releases the load handle, and that is how an older Watch learns that it
// must stop.
std::mutex& ReferenceLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Quenta::ObjectTemplate>& LoadingTemplate() {
    static std::shared_ptr<Quenta::ObjectTemplate> loadingTemplate;
    return loadingTemplate;
}

// Polls the load every 100 ms; the newer owner of the image (or the spinner's end) invalidates the
// handle, and then this run ends without touching anything.
Engine::Task<void> Watch(Engine::Ref<LazyImgRef> ref, Engine::AsyncOperationHandle<Engine::Sprite> handle,
                         std::function<void(std::exception_ptr)> callback) {
    try {
        while (handle.IsValid() && handle.Status() == Engine::AsyncOperationStatus::None)
            co_await Engine::Delay(100, Engine::DelayType::UnscaledDeltaTime);
        // Returns before the SetActive(false) below, because the spinner may by now belong to a
        // newer load that still needs it.
        if (!handle.IsValid())
            co_return;
        if (handle.Status() == Engine::AsyncOperationStatus::Failed) {
            // The callback gets an exception pointer on failure and a null one on success.
            if (callback)
                callback(std::make_exception_ptr(std::runtime_error("Failed to load asset")));
        } else if (LazyImgRef* live = ref.Get(); live && live->TargetImage) {
            live->TargetImage->SetEnabled(true);
            live->TargetImage->SetSprite(handle.Result());
            if (callback)
                callback(nullptr);
        }
    } catch (...) {
        if (callback)
            callback(std::current_exception());
    }
    if (LazyImgRef* live = ref.Get())
        live->GetGameObject()->SetActive(false);
}

} // namespace

std::unordered_map<const Engine::Image*, LazyImgRef*>& LazyImgRef::ReferenceMap() {
    static std::unordered_map<const Engine::Image*, LazyImgRef*> map;
    return map;
}

void LazyImgRef::Release() {
    // CurrentResource is empty when nothing is held, so repeated calls do nothing. The handle is
    // kept after a finished load, and this is where it is given back.
    if (!CurrentResource)
        return;
    if (TaskHandle.IsValid())
        TaskHandle.Release();
    CurrentResource.reset();
}

void LazyImgRef::OnDestroy() {
    Release();
    std::lock_guard lock(ReferenceLock());
    auto& map = ReferenceMap();
    // Searches by value, so the image pointer used as key is not needed here. A spinner has a
    // single entry, and the break is required because erase invalidates the iterator.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->second == this) {
            map.erase(it);
            break;
        }
}

void LazyImage::RegisterTemplates() {
    // LazyLoadImage calls this on every request, so an existing registration must end it early.
    if (Engine::Templates::Exists(LoadingTemplatePath))
        return;
    Engine::Templates::Register(
        LoadingTemplatePath,
        [](Engine::GameObject& root) {
            auto* spinner = root.AddComponent<Engine::Image>();
            auto* ref = root.AddComponent<LazyImgRef>();
            ref->LoadingImage = spinner;
            ref->LoadingRect = root.GetRectTransform();
        },
        true);
}

void LazyImage::LazyLoadImage(Engine::Image* image, const std::string& location, Engine::Color loadingColor,
                              std::function<void(std::exception_ptr)> callback) {
    LazyImgRef* ref = nullptr;
    // Callbacks run after the lock is let go: one may start another lazy load.
    bool alreadyThere = false;
    {
        std::lock_guard lock(ReferenceLock());
        Engine::RegisterRenderContentLoaders();
        RegisterTemplates();
        if (!LoadingTemplate()) {
            // Loaded by the first request and then kept in a static for later ones.
            LoadingTemplate() = Quenta::ResManager::Instance().Load<Quenta::ObjectTemplate>(
                std::string("resources:///") + LoadingTemplatePath, Quenta::ResUsage::AsResUser(image));
        }
        auto& map = LazyImgRef::ReferenceMap();
        if (auto it = map.find(image); it != map.end()) {
            ref = it->second;
            // Asking again for the location already held starts no second load. A different one
            // releases the old handle first, which also ends the Watch polling it, and reuses the
            // spinner.
            if (ref->CurrentResource == location) {
                alreadyThere = true;
            } else {
                ref->Release();
            }
        } else {
            Engine::GameObject* spinner = LoadingTemplate()->Instantiate(image->GetTransform());
            ref = spinner->GetComponent<LazyImgRef>();
            ref->TargetImage = image;
            map.emplace(image, ref);
        }
    }
    if (alreadyThere) {
        if (callback)
            callback(nullptr);
        return;
    }
    ref->CurrentResource = location;
    ref->LoadingImage->SetColor(loadingColor);
    const Engine::Rect rect = image->GetRectTransform()->GetRect();
    // The shorter edge keeps the spinner square and within the image: 200 by 100 gives a size
    // delta of 100 by 100, shown at 0.8 of that.
    const float side = std::min(rect.width, rect.height);
    ref->LoadingRect->SetSizeDelta({side, side});
    ref->LoadingRect->SetLocalScale({0.8f, 0.8f, 0.8f});
    ref->GetGameObject()->SetActive(true);
    // The image stays disabled until Watch has a sprite for it, so the old picture does not show
    // behind the spinner.
    image->SetEnabled(false);
    // Stored on the ref before Watch starts, so that a later request or OnDestroy can release it
    // while Watch polls its own copy.
    ref->TaskHandle = Engine::Addressables::LoadAssetAsync<Engine::Sprite>(location);
    Watch(ref, ref->TaskHandle, std::move(callback)).Forget();
}

} // namespace Addressable
