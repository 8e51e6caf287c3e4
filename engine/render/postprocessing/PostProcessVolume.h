// Engine::PostProcessVolume: a component that lays a profile's settings over the cameras'
// post-processing, globally, weighted and by priority.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/postprocessing/PostProcessProfile.h"

#include <memory>
#include <vector>

namespace Engine {

// A volume on a scene object. Every enabled, global volume on an active object whose object
// layer is in a PostProcessLayer's volume mask applies to that layer's camera: volumes are
// applied in ascending priority (equal priorities in the order they were enabled), each moving the
// overridden parameters of its profile's active settings from what lies below towards its own
// values by its weight. A volume that is not global applies nowhere (we have no volume shapes).
class PostProcessVolume final : public Behaviour {
public:
    ~PostProcessVolume() override;
    bool IsGlobal() const { return isGlobal_; }
    void SetIsGlobal(bool global) { isGlobal_ = global; }
    // 0..1 (clamped when applied).
    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    float Priority() const { return priority_; }
    void SetPriority(float priority) { priority_ = priority; }

    // The volume's own profile: made on first ask as a copy of the shared profile (or empty), so
    // changing it leaves the shared one alone.
    const std::shared_ptr<PostProcessProfile>& Profile();
    void SetProfile(std::shared_ptr<PostProcessProfile> profile) { profile_ = std::move(profile); }
    // A profile several volumes may use (a loaded resource); used while there is no own profile.
    const std::shared_ptr<PostProcessProfile>& SharedProfile() const { return sharedProfile_; }
    void SetSharedProfile(std::shared_ptr<PostProcessProfile> profile) {
        sharedProfile_ = std::move(profile);
    }
    // The profile blending reads: the own one, else the shared one (may be null).
    PostProcessProfile* ProfileInUse() const { return profile_ ? profile_.get() : sharedProfile_.get(); }

    // Enabled volumes, in the order they were enabled.
    static const std::vector<PostProcessVolume*>& ActiveVolumes();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool isGlobal_ = false;
    float weight_ = 1;
    float priority_ = 0;
    std::shared_ptr<PostProcessProfile> profile_;
    std::shared_ptr<PostProcessProfile> sharedProfile_;
};

} // namespace Engine
