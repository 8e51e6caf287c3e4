// Tweska::Translate: transformations that blend a value type in its own way, and their manager.
#pragma once

#include "src/Tweska/Core/AnimationTypes.h"
#include "src/Tweska/Core/RuntimeAnimationPart.h"

#include <any>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Tweska::Translate {

// How a transformation blends values of E: (start, to, value before the part
// first applied, eased progress) to the value to write.
template <typename E>
using ValueBlend = E (*)(const E& start, const E& to, const E& original, float progress);

// A way of blending some value types that replaces their calculation functions.
class ITransformation {
public:
    virtual ~ITransformation() = default;
    // True when the transformation blends values of this type.
    virtual bool CanTranslate(std::type_index valueType) const = 0;
    // A ValueBlend<E> (in the any) for a type CanTranslate accepted.
    virtual std::any MakeBlend(std::type_index valueType, Core::BlendingMode blendingMode) const = 0;
};

// A handle function that writes the blend of each progress through the part's setter.
template <typename T, typename E> Core::TweskaHandleFunction<T, E> MakeHandleFunction(ValueBlend<E> blend) {
    return [blend](const Core::VexHandleFunctionArgs<T, E>& e) {
        Core::RuntimeAnimationPart<T, E>& part = *e.Animation;
        part.ValueSetter(*e.Target, blend(part.StartValue, part.ToValue, part.OriginalValue, e.Progress));
    };
}

// The registered transformations, asked in registration order.
class ITransformationManager {
public:
    virtual ~ITransformationManager() = default;
    virtual void Register(std::shared_ptr<ITransformation> transformation) = 0;
    // The first transformation that can translate valueType, or nullptr.
    virtual const ITransformation* Find(std::type_index valueType) const = 0;

    // The handle function of the first transformation that can translate E,
    // or an empty function when none can.
    template <typename T, typename E>
    Core::TweskaHandleFunction<T, E> GetTransformation(Core::BlendingMode blendingMode) const {
        const ITransformation* transformation = Find(typeid(E));
        if (transformation == nullptr)
            return {};
        return MakeHandleFunction<T, E>(
            std::any_cast<ValueBlend<E>>(transformation->MakeBlend(typeid(E), blendingMode)));
    }
};

// The manager: a plain list.
class SimpleTransformationManager final : public ITransformationManager {
public:
    void Register(std::shared_ptr<ITransformation> transformation) override;
    const ITransformation* Find(std::type_index valueType) const override;

private:
    std::vector<std::shared_ptr<ITransformation>> transformationList_;
};

// The manager the expression helpers ask: a SimpleTransformationManager with
// the colour transformation registered, made on first use.
class TransformationManagerHolder {
public:
    static ITransformationManager& TransformationManager();
};

} // namespace Tweska::Translate
