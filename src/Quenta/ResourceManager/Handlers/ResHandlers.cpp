// The scheme handlers over Engine::Resources, Engine::Templates and Engine::Addressables.
#include "src/Quenta/ResourceManager/Handlers/ResHandlers.h"

#include "engine/content/Resources.h"
#include "engine/core/Templates.h"
#include "src/Quenta/ResourceManager/ObjectTemplate.h"

namespace Quenta {

namespace {
// Turns a URI's location into an asset and gives it back on Release. ResFolderHandler branches on
// the requested type: an ObjectTemplate request is answered from the template registry, other
// types go to the content folder. AddressableResHandler keeps the load operation beside the asset,
// because its Release goes through that operation. Initialize has to set the location before
// either load runs, and the manager then loads and releases through the handle that owns the
// handler.
bool IsTemplate(std::type_index type) { return type == std::type_index(typeid(ObjectTemplate)); }

// An unregistered path gives nullptr, which the manager treats as a failed load.
std::shared_ptr<void> FindTemplate(const std::string& location) {
    if (!Engine::Templates::Exists(location))
        return nullptr;
    return std::make_shared<ObjectTemplate>(location);
}

Engine::Task<std::shared_ptr<void>> LoadBuiltInAsync(std::type_index type, std::string location) {
    // Started outside the try block, so only a failure while awaiting becomes nullptr; a throw
    // from this call fails the task.
    Engine::Task<std::shared_ptr<void>> load =
        Engine::Resources::Folder().LoadAsync(type, std::move(location), {});
    try {
        co_return co_await std::move(load);
    } catch (...) {
        // The request completes without an asset; the manager reports it.
        co_return nullptr;
    }
}
} // namespace

std::shared_ptr<void> ResFolderHandler::Load(std::type_index type) {
    resource_ = IsTemplate(type) ? FindTemplate(location_) : Engine::Resources::Folder().Load(type, location_);
    // Remembered because Release has only the untyped pointer and must tell templates from folder
    // assets.
    resourceType_ = type;
    return resource_;
}

Engine::Task<std::shared_ptr<void>> ResFolderHandler::LoadAsync(std::type_index type) {
    resourceType_ = type;
    if (IsTemplate(type)) {
        resource_ = FindTemplate(location_);
        return Engine::Task<std::shared_ptr<void>>::FromResult(resource_);
    }
    // The lambda takes this and the type as parameters instead of capturing them: parameters are
    // copied into the coroutine frame, while captures would die with the temporary closure at the
    // end of this statement.
    return [](ResFolderHandler* self, std::type_index t) -> Engine::Task<std::shared_ptr<void>> {
        Engine::Task<std::shared_ptr<void>> load = LoadBuiltInAsync(t, self->location_);
        std::shared_ptr<void> asset = co_await std::move(load);
        self->resource_ = asset;
        co_return asset;
    }(this, type);
}

void ResFolderHandler::Release() {
    // After a failed load or an earlier Release there is nothing to unload.
    if (!resource_)
        return;
    // Object templates are scene-object hierarchies: forgotten, never unloaded.
    if (!IsTemplate(resourceType_))
        Engine::Resources::Folder().Unload(resource_);
    resource_.reset();
}

std::shared_ptr<void> AddressableResHandler::Load(std::type_index type) {
    // Stored before the wait, so Release can give the operation back even when it yields no asset.
    addressableHandle_ = Engine::Detail::StartAddressableLoad(type, location_);
    resource_ = addressableHandle_->WaitForCompletion();
    return resource_;
}

Engine::Task<std::shared_ptr<void>> AddressableResHandler::LoadAsync(std::type_index type) {
    return [](AddressableResHandler* self, std::type_index t) -> Engine::Task<std::shared_ptr<void>> {
        auto op = Engine::Detail::StartAddressableLoad(t, self->location_);
        Engine::Task<std::shared_ptr<void>> completion = op->Completion();
        std::shared_ptr<void> asset = co_await std::move(completion);
        // The members are filled only past this check, so a failed load leaves the handler as it
        // was.
        if (op->Status() != Engine::AsyncOperationStatus::Succeeded)
            throw std::runtime_error("Resource load failed");
        self->resource_ = std::move(asset);
        self->addressableHandle_ = std::move(op);
        co_return self->resource_;
    }(this, type);
}

void AddressableResHandler::Release() {
    if (!addressableHandle_ || addressableHandle_->IsReleased())
        return;
    addressableHandle_->Release();
    resource_.reset();
    addressableHandle_.reset();
}

} // namespace Quenta
