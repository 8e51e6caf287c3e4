// Post-processing pass lists.
#include "engine/render/PostProcessing.h"

#include <algorithm>

namespace Engine {

// Keeps a camera's passes in the order they were added, each in its own allocation so that
// references survive the vector's growth; names may repeat, and lookups take the first match.
PostProcessPass& PostProcessChain::Add(std::shared_ptr<Material> material, std::string name) {
    passes_.push_back(std::make_unique<PostProcessPass>(std::move(name), std::move(material)));
    return *passes_.back();
}

bool PostProcessChain::Remove(std::string_view name) {
    auto it = std::find_if(passes_.begin(), passes_.end(), [&](const auto& p) { return p->Name() == name; });
    if (it == passes_.end())
        return false;
    passes_.erase(it);
    return true;
}

PostProcessPass* PostProcessChain::Find(std::string_view name) {
    for (auto& p : passes_)
        if (p->Name() == name)
            return p.get();
    return nullptr;
}

int PostProcessChain::ActiveCount() const {
    // An enabled pass whose material has no shader is not counted; the material is tested before
    // it is dereferenced.
    return static_cast<int>(std::count_if(passes_.begin(), passes_.end(), [](const auto& p) {
        return p->Enabled() && p->GetMaterial() && p->GetMaterial()->GetShader();
    }));
}

} // namespace Engine
