// Engine::PostProcessChain and Engine::ImageEffect: full-screen passes over a camera's finished image.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class RenderTexture;

// One full-screen pass: its material reads the previous image as "_MainTex".
class PostProcessPass {
public:
    PostProcessPass(std::string name, std::shared_ptr<Material> material)
        : name_(std::move(name)), material_(std::move(material)) {}
    const std::string& Name() const { return name_; }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    std::string name_;
    std::shared_ptr<Material> material_;
    bool enabled_ = true;
};

// The ordered passes of one camera. With at least one enabled pass that has a material, the
// camera draws into a temporary texture, the passes run in order between two ping-pong textures,
// and the last one writes the camera's target.
class PostProcessChain {
public:
    // Appends a pass and returns it (the reference stays valid until the pass is removed).
    PostProcessPass& Add(std::shared_ptr<Material> material, std::string name = {});
    // Removes the first pass of that name; false when there is none.
    bool Remove(std::string_view name);
    void Clear() { passes_.clear(); }
    PostProcessPass* Find(std::string_view name);
    int Count() const { return static_cast<int>(passes_.size()); }
    PostProcessPass& At(int index) { return *passes_.at(index); }
    // Passes that will run: enabled and with a material.
    int ActiveCount() const;

private:
    std::vector<std::unique_ptr<PostProcessPass>> passes_;
};

// A component on a camera's object that gets the camera's finished image: it reads source and
// must write destination (nullptr: the camera's own target), usually with Graphics::Blit. Effects
// run after the camera's PostProcessChain, by ImageEffectOrder and then in component order, each
// reading the previous one's output. Source is a temporary texture the effect may also draw into
// (a chain of filters can ping-pong between source and one temporary texture).
class ImageEffect : public Behaviour {
public:
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
    // Asked once a frame before the camera draws: false leaves the effect out of this frame, so
    // an effect with nothing to do costs no copy of the image.
    virtual bool WantsImage() { return true; }
    // Screen filters are 0 (the default); the post-processing stack is 1, so it grades what the
    // filters made.
    virtual int ImageEffectOrder() const { return 0; }
};

} // namespace Engine
