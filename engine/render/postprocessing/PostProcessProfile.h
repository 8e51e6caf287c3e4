// Engine::PostProcessProfile: a set of effect settings, read from and written to our JSON profile
// format (docs/formats/postprocessing.md) and loaded as a resource ("Shaders/Bloom").
#pragma once

#include "engine/render/postprocessing/PostProcessEffects.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Raised for profile text that is not a valid profile.
class PostProcessProfileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// At most one settings object per effect kind, in the order added. Main thread only once a volume
// uses it.
class PostProcessProfile {
public:
    PostProcessProfile() = default;
    // A deep copy (settings are copied, textures shared).
    PostProcessProfile(const PostProcessProfile& other);
    PostProcessProfile& operator=(const PostProcessProfile&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The settings of T, or nullptr.
    template <typename T> T* GetSetting() const { return static_cast<T*>(Find(T::StaticKind)); }
    template <typename T> bool TryGetSettings(T*& out) const {
        out = GetSetting<T>();
        return out != nullptr;
    }
    template <typename T> bool HasSettings() const { return Find(T::StaticKind) != nullptr; }
    // Adds settings of T with neutral values (or returns the existing ones).
    template <typename T> T& AddSettings() { return static_cast<T&>(Add(T::StaticKind)); }
    template <typename T> bool RemoveSettings() { return Remove(T::StaticKind); }
    PostProcessEffectSettings* Find(PostProcessEffectKind kind) const;
    PostProcessEffectSettings& Add(PostProcessEffectKind kind);
    bool Remove(PostProcessEffectKind kind);
    const std::vector<std::unique_ptr<PostProcessEffectSettings>>& Settings() const { return settings_; }
    // Bumped by Add and Remove (values are read every frame, so changing them needs no bump).
    std::uint64_t Version() const { return version_; }

    // Parses the JSON profile format; name is used in messages. Throws PostProcessProfileException.
    static std::shared_ptr<PostProcessProfile> Parse(std::string name, std::string_view json);
    // The profile as JSON text in the same format (texture parameters written as null).
    std::string ToJson() const;

private:
    std::string name_;
    std::vector<std::unique_ptr<PostProcessEffectSettings>> settings_;
    std::uint64_t version_ = 1;
};

// Registers the content loader of PostProcessProfile (".json" files). Idempotent; the render
// library calls it itself.
void RegisterPostProcessContentLoader();

} // namespace Engine
