// Volumes: the list of enabled volumes and the own-profile copy.
#include "engine/render/postprocessing/PostProcessVolume.h"

#include <algorithm>

namespace Engine {

namespace {
// Keeps one process-wide list of raw volume pointers, which OnEnable adds to at most once per
// volume and which OnDisable, OnDestroy and the destructor all erase from, so a destroyed volume
// is never left in it.
std::vector<PostProcessVolume*>& Volumes() {
    static std::vector<PostProcessVolume*> volumes;
    return volumes;
}
} // namespace

const std::shared_ptr<PostProcessProfile>& PostProcessVolume::Profile() {
    // From this call on ProfileInUse returns the own profile, so a later SetSharedProfile has no
    // visible effect until SetProfile clears it.
    if (!profile_)
        profile_ = sharedProfile_ ? std::make_shared<PostProcessProfile>(*sharedProfile_)
                                  : std::make_shared<PostProcessProfile>();
    return profile_;
}

const std::vector<PostProcessVolume*>& PostProcessVolume::ActiveVolumes() {
    return Volumes();
}

void PostProcessVolume::OnEnable() {
    auto& volumes = Volumes();
    if (std::find(volumes.begin(), volumes.end(), this) == volumes.end())
        volumes.push_back(this);
}

void PostProcessVolume::OnDisable() {
    std::erase(Volumes(), this);
}

void PostProcessVolume::OnDestroy() {
    std::erase(Volumes(), this);
}

PostProcessVolume::~PostProcessVolume() {
    std::erase(Volumes(), this);
}

} // namespace Engine
