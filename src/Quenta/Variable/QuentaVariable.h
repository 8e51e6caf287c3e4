// Quenta::QuentaVariable: typed values shared between objects, with change events and per-frame and
// per-physics-step "changed" flags that QuentaVariableGuard clears.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Transform;
class RectTransform;
class Material;
class Mesh;
class Sprite;
class Texture;
class Texture2D;
class Collider2D;
} // namespace Engine

namespace Quenta {

// The type-erased base of a shared variable. Main thread only.
class QuentaVariableBase {
public:
    QuentaVariableBase() = default;
    QuentaVariableBase(const QuentaVariableBase&) = delete;
    QuentaVariableBase& operator=(const QuentaVariableBase&) = delete;
    // Leaves the guard's stacks.
    virtual ~QuentaVariableBase();

    bool ChangedSinceLastUpdate() const { return changedSinceLastUpdate_; }
    bool ChangedSinceLastFixedUpdate() const { return changedSinceLastFixedUpdate_; }
    // The current value, type-erased.
    const std::any& GetValue() const { return value_; }
    // Raised on every assignment (the text binding's hook).
    Engine::Event<> InternalChangedEvent;
    void RaiseInternalChangedEvent() {
        if (!InternalChangedEvent.Empty())
            InternalChangedEvent.Invoke();
    }

    // Each throws std::bad_any_cast for a value or listener of another type and changes nothing.
    virtual void SetValue(const std::any& value) = 0;
    virtual void SetInspectorValue(const std::any& value) = 0;
    virtual void RegisterOnChangedListener(const std::any& listener) = 0;
    virtual void ResetToInitial() = 0;

protected:
    friend class QuentaVariableGuard;
    // Sets both flags and pushes this variable on both of the guard's stacks.
    void MarkChanged();
    std::any value_;
    bool changedSinceLastUpdate_ = false;
    bool changedSinceLastFixedUpdate_ = false;
};

template <typename T> using VariableChangedEvent = std::function<void(const T& lastValue, const T& newValue)>;

template <typename T> class QuentaVariable : public QuentaVariableBase {
public:
    // inspectorValue is the stored start value of every run (the asset being enabled).
    explicit QuentaVariable(T inspectorValue = T{}) : InspectorValue(std::move(inspectorValue)) { OnEnable(); }

    T InspectorValue;
    Engine::Event<const T&, const T&> OnChanged;

    T Value() const { return std::any_cast<T>(value_); }
    // Calls OnChanged with (old, new) while Value still reads the old value, raises the internal
    // event, stores the value (and InspectorValue) and marks the variable changed. No comparison.
    void SetValueTyped(T value) {
        if (!OnChanged.Empty())
            OnChanged.Invoke(Value(), value);
        RaiseInternalChangedEvent();
        value_ = value;
        muteValidate_ = true;
        InspectorValue = std::move(value);
        muteValidate_ = false;
        MarkChanged();
    }
    void SetValue(const std::any& value) override { SetValueTyped(std::any_cast<T>(value)); }
    void SetInspectorValue(const std::any& value) override {
        T typed = std::any_cast<T>(value);
        muteValidate_ = true;
        InspectorValue = std::move(typed);
        muteValidate_ = false;
    }
    void RegisterOnChangedListener(const std::any& listener) override {
        auto handler = std::any_cast<VariableChangedEvent<T>>(listener);
        OnChanged.Subscribe([handler](const T& a, const T& b) { handler(a, b); });
    }
    void ResetToInitial() override { InspectorValue = initialValue_; }
    // After an edit of InspectorValue in an editor: a full assignment unless muted.
    void OnValidate() {
        if (!muteValidate_)
            SetValueTyped(InspectorValue);
    }
    // The asset being enabled: the value starts from InspectorValue.
    void OnEnable() {
        value_ = InspectorValue;
        initialValue_ = InspectorValue;
    }

private:
    T initialValue_{};
    bool muteValidate_ = false;
};

// The typed variables.
class ComponentVar : public QuentaVariable<Engine::Component*> { using QuentaVariable::QuentaVariable; };
class SceneObjectVar : public QuentaVariable<Engine::GameObject*> { using QuentaVariable::QuentaVariable; };
class RectTransformVar : public QuentaVariable<Engine::RectTransform*> { using QuentaVariable::QuentaVariable; };
class TransformVar : public QuentaVariable<Engine::Transform*> { using QuentaVariable::QuentaVariable; };
class MaterialVar : public QuentaVariable<std::shared_ptr<Engine::Material>> { using QuentaVariable::QuentaVariable; };
class MeshVar : public QuentaVariable<std::shared_ptr<Engine::Mesh>> { using QuentaVariable::QuentaVariable; };
class SpriteVar : public QuentaVariable<std::shared_ptr<Engine::Sprite>> { using QuentaVariable::QuentaVariable; };
class Texture2DVar : public QuentaVariable<std::shared_ptr<Engine::Texture2D>> { using QuentaVariable::QuentaVariable; };
class TextureVar : public QuentaVariable<std::shared_ptr<Engine::Texture>> { using QuentaVariable::QuentaVariable; };
class Collider2DVar : public QuentaVariable<Engine::Collider2D*> { using QuentaVariable::QuentaVariable; };
class BoolVar : public QuentaVariable<bool> { using QuentaVariable::QuentaVariable; };
class DoubleVar : public QuentaVariable<double> { using QuentaVariable::QuentaVariable; };
class FloatVar : public QuentaVariable<float> { using QuentaVariable::QuentaVariable; };
class IntVar : public QuentaVariable<std::int32_t> { using QuentaVariable::QuentaVariable; };
class StringVar : public QuentaVariable<std::string> { using QuentaVariable::QuentaVariable; };
class ColorVar : public QuentaVariable<Engine::Color> { using QuentaVariable::QuentaVariable; };
class RectVar : public QuentaVariable<Engine::Rect> { using QuentaVariable::QuentaVariable; };
class Vector2Var : public QuentaVariable<Engine::Vector2> { using QuentaVariable::QuentaVariable; };
class Vector3Var : public QuentaVariable<Engine::Vector3> { using QuentaVariable::QuentaVariable; };

// Clears the variables' "changed" flags after each frame's updates and at each physics step. Lives
// on the hidden "[Quenta Variable Guard]" kept across scene loads.
class QuentaVariableGuard : public Engine::Behaviour {
public:
    // Makes the guard when none is alive (before the first scene loads).
    static void EnsureInitialized();
    static QuentaVariableGuard* Instance();
    // Variables assigned since the last clearing (duplicates included), for inspection.
    static std::size_t PendingUpdateClears();
    static std::size_t PendingFixedUpdateClears();

protected:
    void LateUpdate() override;
    void FixedUpdate() override;
};

} // namespace Quenta
