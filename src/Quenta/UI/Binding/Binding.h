// Quenta text binding: observable fields (Binding<T>, VarBinding<T>) shown in labels through
// "{{path}}" and "{{path:format}}" placeholders, each label rebuilt at most once per frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "src/Quenta/UI/Binding/BindingFormat.h"
#include "src/Quenta/Variable/QuentaVariable.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {
class Label;
}

namespace Quenta {

class BindingBase;
using OnBindingChangedDelegate = std::function<void(BindingBase* sender)>;

class BindingBase {
public:
    virtual ~BindingBase() = default;
    // The labels that show this binding.
    std::unordered_set<Engine::Label*> Components;
    // Raised with the binding as sender after every change.
    Engine::Event<BindingBase*> OnValueChanged;

    virtual DisplayValue GetValue() const = 0;
    void RaiseUpValueChangedEvent() { OnValueChanged.Invoke(this); }
    void Do(const std::function<void(Engine::Label*)>& action) {
        for (Engine::Label* label : Components)
            action(label);
    }
};

template <typename T> using FormatterDelegate = std::function<std::string(const T& data)>;

// A value; every write raises OnValueChanged, also when the value did not change.
template <typename T> class Binding : public BindingBase {
public:
    Binding() = default;
    explicit Binding(T value) : data_(std::move(value)) {}
    explicit Binding(FormatterDelegate<T> formatter) : Formatter(std::move(formatter)) {}
    Binding(T value, FormatterDelegate<T> formatter) : Formatter(std::move(formatter)), data_(std::move(value)) {}

    FormatterDelegate<T> Formatter;

    const T& Value() const { return data_; }
    void SetValue(T value) {
        data_ = std::move(value);
        RaiseUpValueChangedEvent();
    }
    DisplayValue GetValue() const override {
        if (Formatter)
            return Formatter(data_);
        return ToDisplay(data_);
    }

private:
    T data_{};
};

// The value of a shared variable.
template <typename T> class VarBinding : public BindingBase {
public:
    VarBinding() = default;
    explicit VarBinding(QuentaVariable<T>* variable) { SetVariable(variable); }
    ~VarBinding() override {
        if (Variable)
            Variable->InternalChangedEvent.Unsubscribe(subscription_);
    }
    QuentaVariable<T>* Variable = nullptr;

    // What loading the binding from its template does: every change of the variable reaches the
    // labels.
    void SetVariable(QuentaVariable<T>* variable) {
        if (Variable)
            Variable->InternalChangedEvent.Unsubscribe(subscription_);
        Variable = variable;
        if (Variable)
            subscription_ = Variable->InternalChangedEvent.Subscribe([this] { RaiseUpValueChangedEvent(); });
    }
    T Value() const { return Variable->Value(); }
    void SetValue(T value) { Variable->SetValue(std::any(std::move(value))); }
    // The variable's value as stored (the internal event runs before the new value is stored, so
    // a rebuild after the frame's updates shows the new one).
    DisplayValue GetValue() const override { return Variable ? ToDisplay(Variable->Value()) : DisplayValue{}; }

private:
    Engine::SubscriptionId subscription_ = 0;
};

// The named binding fields of one class, walked by dotted paths.
class BindingTable {
public:
    enum class Kind { Binding, Object, Other };
    struct Field {
        std::string Name;
        Kind FieldKind = Kind::Other;
        // Binding: the field's binding, or nullptr when the field is empty.
        std::function<BindingBase*(void* owner)> Get;
        // Binding: stores a new binding in the empty field and returns it.
        std::function<BindingBase*(void* owner)> Create;
        // Object: the plain object held, or nullptr, and its table.
        std::function<void*(void* owner)> Child;
        const BindingTable* (*ChildTable)() = nullptr;
    };
    explicit BindingTable(std::vector<Field> fields) : fields_(std::move(fields)) {}
    const Field* Find(std::string_view name) const {
        for (const Field& f : fields_)
            if (f.Name == name)
                return &f;
        return nullptr;
    }

    template <typename C, typename M> static Field Of(M C::*member, std::string name);

private:
    std::vector<Field> fields_;
};

namespace Detail {
template <typename T> struct IsSharedPtr : std::false_type {};
template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
template <typename T>
concept HasBindingTable = requires { T::BindingFields(); };
} // namespace Detail

template <typename C, typename M> BindingTable::Field BindingTable::Of(M C::*member, std::string name) {
    Field field;
    field.Name = std::move(name);
    if constexpr (Detail::IsSharedPtr<M>::value) {
        using E = typename Detail::IsSharedPtr<M>::Element;
        if constexpr (std::is_base_of_v<BindingBase, E>) {
            field.FieldKind = Kind::Binding;
            field.Get = [member](void* owner) -> BindingBase* { return (static_cast<C*>(owner)->*member).get(); };
            field.Create = [member](void* owner) -> BindingBase* {
                auto& slot = static_cast<C*>(owner)->*member;
                slot = std::make_shared<E>();
                return slot.get();
            };
        } else if constexpr (Detail::HasBindingTable<E>) {
            field.FieldKind = Kind::Object;
            field.Child = [member](void* owner) -> void* { return (static_cast<C*>(owner)->*member).get(); };
            field.ChildTable = [] { return &E::BindingFields(); };
        }
    } else if constexpr (Detail::HasBindingTable<M>) {
        field.FieldKind = Kind::Object;
        field.Child = [member](void* owner) -> void* { return &(static_cast<C*>(owner)->*member); };
        field.ChildTable = [] { return &M::BindingFields(); };
    }
    return field;
}

// Inside a class: declares its table of named fields, e.g.
//   QUENTA_BINDING_FIELDS(RankingView, QUENTA_BIND(RankingView, score), QUENTA_BIND(RankingView, top1))
#define QUENTA_BIND(Class, member) ::Quenta::BindingTable::Of(&Class::member, #member)
#define QUENTA_BINDING_FIELDS(Class, ...)                                                                      \
    static const ::Quenta::BindingTable& BindingFields() {                                                   \
        static const ::Quenta::BindingTable table(std::vector<::Quenta::BindingTable::Field>{__VA_ARGS__});  \
        return table;                                                                                        \
    }

class BindingView;

// One label with at least one placeholder.
class BindingLink : public std::enable_shared_from_this<BindingLink> {
public:
    struct TextSegment {
        std::optional<std::string> Content;
        std::optional<std::string> Formatter;
        BindingBase* Binding = nullptr;
        bool IsDynamicText = false;
    };
    Engine::Ref<Engine::Label> Component;
    // The label as it was registered in the bindings' Components (also once it is gone).
    Engine::Label* ComponentKey = nullptr;
    std::string Formatter;
    std::vector<TextSegment> Segments;

    void ScheduleUpdateText(BindingBase* sender);
    // Builds the text from the segments and sets it on the label.
    void UpdateText();
    // The subscription of this link on each binding it shows.
    std::vector<std::pair<BindingBase*, Engine::SubscriptionId>> Subscriptions;
};

// The base of views whose labels show bindings. Main thread only.
class BindingView : public Engine::Behaviour {
public:
    // The culture values are written in (the invariant culture: "").
    virtual std::string Formatter() const = 0;
    // The view's table (made by QUENTA_BINDING_FIELDS in the concrete class).
    virtual const BindingTable& RuntimeBindingFields() const = 0;

    // Parses every label below the view once (inactive ones too).
    void EnsureInitialized();
    // A dotted field path resolved on the view, cached; nullptr (with a warning) when it does not
    // name a binding field.
    BindingBase* GetBinding(const std::string& path);
    // Parses one label.
    void CreateLink(Engine::Label* label);
    const std::vector<std::shared_ptr<BindingLink>>& Links() const { return links_; }

protected:
    void Awake() override { EnsureInitialized(); }
    virtual void Initialize() {}

private:
    std::unordered_map<std::string, BindingBase*> bindings_;
    std::vector<std::shared_ptr<BindingLink>> links_;
    bool initialized_ = false;
};

// Rebuilds scheduled labels after the frame's updates; lives on "[Binding View Guard]".
class BindingViewGuard : public Engine::Behaviour {
public:
    static void ScheduleUpdate(const std::shared_ptr<BindingLink>& link);
    static void EnsureCreated();
    static BindingViewGuard* Instance();
    static std::size_t Scheduled();
    // Runs the scheduled updates now (the per-frame pass); a failing update is logged and the
    // others still run.
    static void RunScheduled();

protected:
    void LateUpdate() override { RunScheduled(); }
};

} // namespace Quenta
