// Anomalies::PostProcessAccess: the play camera's post-processing layer and the settings of the
// "PostProcess" volume that song providers drive. The volume object is the scene's; it gets a global
// volume the first time a provider asks.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"

#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"

namespace Anomalies {

struct PostProcessAccess {
    Engine::PostProcessLayer* Layer = nullptr;
    Engine::GameObject* VolumeObject = nullptr;
    Engine::PostProcessVolume* Volume = nullptr;

    // Looks up "Camera" (its layer) and "PostProcess"; std::out_of_range when either is missing.
    static PostProcessAccess From(const AnomalyResources& resources);
    // The volume profile's settings of an effect (added when the profile has none).
    template <typename T> T& Settings() const {
        auto& profile = *Volume->Profile();
        T* settings = nullptr;
        return profile.TryGetSettings(settings) ? *settings : profile.AddSettings<T>();
    }
};

} // namespace Anomalies
