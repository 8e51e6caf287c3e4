// LazyImage: fills a UI image with an addressable sprite in the background, a spinner over it
// meanwhile.
#pragma once

#include "engine/content/Addressables.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Engine {
class Image;
class RectTransform;
class Sprite;
} // namespace Engine

namespace Addressable {

// The spinner under one lazily loaded image; owns the sprite load until Release or destruction.
class LazyImgRef : public Engine::Behaviour {
public:
    Engine::Image* LoadingImage = nullptr;
    Engine::Ref<Engine::Image> TargetImage;
    Engine::RectTransform* LoadingRect = nullptr;
    std::optional<std::string> CurrentResource;
    Engine::AsyncOperationHandle<Engine::Sprite> TaskHandle;

    // Gives the sprite load back and forgets the location.
    void Release();
    static std::unordered_map<const Engine::Image*, LazyImgRef*>& ReferenceMap();

protected:
    void OnDestroy() override;
};

struct LazyImage {
    // The template path of the spinner ("LazyLoadingImage"), registered on first use.
    static constexpr const char* LoadingTemplatePath = "LazyLoadingImage";
    // Starts loading the addressable sprite at location into image and returns at once. callback
    // (may be empty) gets nullptr on success or the failure ("Failed to load asset"). A newer call
    // for the same image, or the image's destruction, ends an earlier load silently; a call with
    // the location already being loaded or shown calls back with nullptr at once.
    static void LazyLoadImage(Engine::Image* image, const std::string& location, Engine::Color loadingColor,
                              std::function<void(std::exception_ptr)> callback = {});
    // Registers the spinner template (idempotent).
    static void RegisterTemplates();
};

} // namespace Addressable
