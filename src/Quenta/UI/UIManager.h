// Quenta::UIManager, UI and UIContext: dialog descriptors registered once, looked up by typed base
// or by identifier, and opened through a context that gives each dialog the next sorting order.
#pragma once

#include "src/Quenta/Infra/DebugLog.h"
#include "src/Quenta/Infra/EnumIdentifier.h"
#include "src/Quenta/Infra/TypeName.h"

#include "engine/core/Object.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Quenta {

class ManagedUIBase;

enum class UIMode : std::int32_t {
    Default = 0,   // a new copy per opening, destroyed after its close
    Singleton = 1, // one copy, reused, kept across scene loads, deactivated after its close
};

enum class BuiltinUI : std::int32_t { AnonymousUI = 0 };

// One registered dialog template (an Engine::Templates path whose root carries the dialog).
class UI : public std::enable_shared_from_this<UI> {
public:
    EnumIdentifier Identifier;
    std::optional<std::type_index> ParameterType;
    std::optional<std::type_index> ReturnValueType;
    std::type_index TypeDefinition = typeid(void);
    std::string Template;
    UIMode Mode = UIMode::Default;
    // The reused copy in Singleton mode.
    Engine::Ref<Engine::GameObject> Instance;

    // Reads the dialog component of the template (from an inactive copy that never wakes). Throws
    // std::runtime_error "UI '{0}'({1}) must have a ManagedUI component." or "SimpleManagedUI
    // '{0}'({1}) must have an identifier.".
    template <typename E> static std::shared_ptr<UI> FromTemplate(E identifier, const std::string& templatePath) {
        return Build(EnumIdentifier::Wrap(identifier), templatePath);
    }
    static std::shared_ptr<UI> FromTemplate(const std::string& templatePath) {
        return Build(EnumIdentifier::Wrap(BuiltinUI::AnonymousUI), templatePath);
    }
    // The built-in resources hold the templates as Engine::Templates paths.
    static std::shared_ptr<UI> FromResources(const std::string& path) { return FromTemplate(path); }
    template <typename E> static std::shared_ptr<UI> FromResources(E identifier, const std::string& path) {
        return FromTemplate(identifier, path);
    }

    // A list of (template, mode) entries; an entry without a template gives an absent element.
    struct UIConfig {
        std::optional<std::string> Template;
        UIMode Mode = UIMode::Default;
    };
    static std::vector<std::shared_ptr<UI>> FromUIList(const std::vector<UIConfig>& list);

    std::shared_ptr<UI> SingletonMode() {
        Mode = UIMode::Singleton;
        return shared_from_this();
    }
    // The inactive object to show for one opening.
    Engine::GameObject* Create();

private:
    static std::shared_ptr<UI> Build(const EnumIdentifier& identifier, const std::string& templatePath);
};

// One opening request. Main thread only.
class UIContext {
public:
    explicit UIContext(UI* ui) : Ui(ui) {}
    UI* Ui;
    std::any Parameter;
    bool WithTransition = true;

    // Stores the parameter when T is exactly the dialog's parameter type; otherwise logs.
    template <typename T> UIContext& SetParameter(T parameter) {
        if (!Ui->ParameterType)
            DebugLog::LogError("UI '" + Ui->Identifier.ToString() + "' does not need a parameter.");
        else if (*Ui->ParameterType == std::type_index(typeid(T)))
            Parameter = std::move(parameter);
        else
            DebugLog::LogError("Parameter for UI '" + Ui->Identifier.ToString() + "' is incorrect, expected type: " +
                               FullTypeName(*Ui->ParameterType) + ", actual: " + FullTypeName<T>());
        return *this;
    }
    UIContext& WithoutTransition() {
        WithTransition = false;
        return *this;
    }
    // Opens a dialog without a result type (refused, logged, when a callback is given to one with
    // a result). Returns the dialog, or nullptr when refused.
    ManagedUIBase* Open(std::function<void()> callback = {});
    // Opens any dialog with the callback stored as it is.
    template <typename T> ManagedUIBase* Open(std::function<void(T)> callback) {
        return OpenInternal(callback ? std::any(std::move(callback)) : std::any());
    }
    ManagedUIBase* OpenInternal(std::any callback);
};

class UIManager {
public:
    // Registers the descriptors once; absent elements are skipped. A duplicated identifier throws
    // std::invalid_argument and leaves the manager unconfigured.
    static void Setup(const std::vector<std::shared_ptr<UI>>& list);
    // A context for the dialog registered under its typed base; nothing before Setup or for
    // SimpleManagedUI. Throws std::out_of_range for an unregistered type.
    static std::optional<UIContext> Get(std::type_index type);
    template <typename E>
        requires std::is_enum_v<E>
    static std::optional<UIContext> Get(E identifier) {
        return GetById(EnumIdentifier::Wrap(identifier));
    }
    static std::optional<UIContext> GetById(const EnumIdentifier& identifier);

    static std::int32_t CurrentSortingOrder();
    static void SetCurrentSortingOrder(std::int32_t order);
    static bool Configured();
    // Back to the start-up state (the end of a run, tests).
    static void Reset();
};

} // namespace Quenta
