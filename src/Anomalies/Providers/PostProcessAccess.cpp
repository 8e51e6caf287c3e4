/*
 * Gathers the camera's post-processing layer and the scene's volume into one value for a provider.
 * A missing piece throws before anything is returned, so Layer, VolumeObject and Volume are all
 * set in a result of From.
 */
#include "src/Anomalies/Providers/PostProcessAccess.h"

#include "engine/core/GameObject.h"

#include <stdexcept>
#include <string>

namespace Anomalies {

namespace {

// An entry that exists but holds null counts as missing too.
Engine::GameObject* Find(const AnomalyResources& resources, const std::string& name) {
    const auto it = resources.find(name);
    if (it == resources.end() || it->second == nullptr) {
        throw std::out_of_range("anomaly resource not found: " + name);
    }
    return it->second;
}

} // namespace

PostProcessAccess PostProcessAccess::From(const AnomalyResources& resources) {
    PostProcessAccess access;
    auto* camera = Find(resources, "Camera");
    access.Layer = camera->GetComponent<Engine::PostProcessLayer>();
    if (access.Layer == nullptr) {
        throw std::out_of_range("the camera has no post-processing layer");
    }
    access.VolumeObject = Find(resources, "PostProcess");
    access.Volume = access.VolumeObject->GetComponent<Engine::PostProcessVolume>();
    // Only a volume added here is made global; one already on the object keeps its own setting.
    if (access.Volume == nullptr) {
        access.Volume = access.VolumeObject->AddComponent<Engine::PostProcessVolume>();
        access.Volume->SetIsGlobal(true);
    }
    return access;
}

} // namespace Anomalies
