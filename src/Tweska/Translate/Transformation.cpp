// The transformation list and the manager the expression helpers use.
#include "src/Tweska/Translate/Transformation.h"

#include "src/Tweska/Translate/ColorTransformation.h"

namespace Tweska::Translate {

void SimpleTransformationManager::Register(std::shared_ptr<ITransformation> transformation) {
    transformationList_.push_back(std::move(transformation));
}

const ITransformation* SimpleTransformationManager::Find(std::type_index valueType) const {
    for (const auto& transformation : transformationList_)
        if (transformation->CanTranslate(valueType))
            return transformation.get();
    return nullptr;
}

ITransformationManager& TransformationManagerHolder::TransformationManager() {
    static SimpleTransformationManager manager = [] {
        SimpleTransformationManager made;
        made.Register(std::make_shared<ColorTransformation>());
        return made;
    }();
    return manager;
}

} // namespace Tweska::Translate
