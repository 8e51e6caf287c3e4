// The two scheme handlers: "resources" (the built-in resources) and "addressable" (addressable
// content), both over the engine's content loader.
#pragma once

#include "engine/content/Addressables.h"
#include "src/Quenta/ResourceManager/ResManager.h"

namespace Quenta {

// Loads from Engine::Resources at the URI's location; object templates come from
// Engine::Templates as ObjectTemplate and are never unloaded.
class ResFolderHandler final : public IResHandler {
public:
    static constexpr const char* Scheme = "resources";
    void Initialize(const ResUri& uri) override { location_ = uri.Location(); }
    Engine::Task<std::shared_ptr<void>> LoadAsync(std::type_index type) override;
    std::shared_ptr<void> Load(std::type_index type) override;
    void Release() override;
    const std::string& Location() const { return location_; }

private:
    std::string location_;
    std::shared_ptr<void> resource_;
    std::type_index resourceType_ = typeid(void);
};

// Loads from Engine::Addressables through an operation handle, given back on release.
class AddressableResHandler final : public IResHandler {
public:
    static constexpr const char* Scheme = "addressable";
    void Initialize(const ResUri& uri) override { location_ = uri.Location(); }
    // Fails with "Resource load failed" when the load does not succeed.
    Engine::Task<std::shared_ptr<void>> LoadAsync(std::type_index type) override;
    // Blocks until the load completes; checks no status (a failed load yields nothing).
    std::shared_ptr<void> Load(std::type_index type) override;
    void Release() override;

private:
    std::string location_;
    std::shared_ptr<void> resource_;
    std::shared_ptr<Engine::Detail::AsyncOperation> addressableHandle_;
};

} // namespace Quenta
