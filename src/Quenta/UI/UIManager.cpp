// Dialog descriptors, registration, lookup and the opening step.
#include "src/Quenta/UI/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "src/Quenta/Infra/TemplateCopy.h"
#include "src/Quenta/UI/ManagedUI.h"

#include <stdexcept>

namespace Quenta {

namespace {

// Turns dialog templates into descriptors, keeps them in one process-wide state and opens dialogs
// from them. A descriptor is built from a throwaway copy of its template, and Setup files it by
// identifier and by typed base. Get and GetById wrap a filed descriptor in a UIContext, whose Open
// creates the object, fills in its dialog and activates it. Setup has to come first, because both
// lookups return nothing until the state is configured.
struct ManagerState {
    std::unordered_map<EnumIdentifier, std::shared_ptr<UI>> uiDict;
    std::unordered_map<std::type_index, std::shared_ptr<UI>> uiDictInternal;
    std::int32_t currentSortingOrder = 1000;
    bool configured = false;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

std::string MemberName(const EnumIdentifier& id) {
    return EnumNames::MemberName(id.Type(), id.Value()).value_or("");
}

} // namespace

QUENTA_ENUM_NAMES(Quenta::BuiltinUI, AnonymousUI);

// A path that does not exist ends in the same exception as a template without a dialog; the
// message then shows the path in place of the object's name.
std::shared_ptr<UI> UI::Build(const EnumIdentifier& identifier, const std::string& templatePath) {
    ManagedUIBase* component = nullptr;
    std::string objectName = templatePath;
    Engine::GameObject* probe = nullptr;
    if (Engine::Templates::Exists(templatePath)) {
        probe = InstantiateInactive(templatePath);
        objectName = probe->Name();
        component = probe->GetComponent<ManagedUIBase>();
    }
    auto ui = std::make_shared<UI>();
    if (component) {
        ui->TypeDefinition = component->TypedBase();
        ui->ParameterType = component->ParameterType();
        ui->ReturnValueType = component->ReturnValueType();
    }
    // The copy goes before either throw below, so a rejected template leaves no object behind.
    // What the descriptor needs has been read from the component by now.
    if (probe)
        Engine::Object::DestroyImmediate(probe);
    if (!component)
        throw std::runtime_error("UI '" + MemberName(identifier) + "'(" + objectName + ") must have a ManagedUI component.");
    const bool anonymous = identifier == EnumIdentifier::Wrap(BuiltinUI::AnonymousUI);
    if (ui->TypeDefinition == std::type_index(typeid(SimpleManagedUI)) && anonymous)
        throw std::runtime_error("SimpleManagedUI '" + MemberName(identifier) + "'(" + objectName +
                                 ") must have an identifier.");
    ui->Identifier = identifier;
    ui->Template = templatePath;
    return ui;
}

std::vector<std::shared_ptr<UI>> UI::FromUIList(const std::vector<UIConfig>& list) {
    std::vector<std::shared_ptr<UI>> out;
    for (const UIConfig& entry : list) {
        if (!entry.Template) {
            out.push_back(nullptr);
            continue;
        }
        // List entries carry no identifier, so a template whose typed base is SimpleManagedUI
        // throws here and ends the whole list.
        auto ui = FromTemplate(*entry.Template);
        ui->Mode = entry.Mode;
        out.push_back(std::move(ui));
    }
    return out;
}

Engine::GameObject* UI::Create() {
    if (Mode == UIMode::Default)
        return InstantiateInactive(Template);
    if (!Instance)
        Instance = InstantiateInactive(Template);
    Engine::GameObject::DontDestroyOnLoad(Instance.Get());
    return Instance.Get();
}

ManagedUIBase* UIContext::Open(std::function<void()> callback) {
    // Only the pairing of a plain callback with a result type is refused; without a callback such
    // a dialog opens.
    if (callback && Ui->ReturnValueType) {
        DebugLog::LogError("Specific UI '" + Ui->Identifier.ToString() + "' has return value, use Open<T>() instead.");
        return nullptr;
    }
    // An empty function becomes an empty any, so has_value() tells whether there is a callback.
    return OpenInternal(callback ? std::any(std::move(callback)) : std::any());
}

ManagedUIBase* UIContext::OpenInternal(std::any callback) {
    // A missing parameter is logged but does not stop the opening; OpenParameter then receives an
    // empty any.
    if (!Parameter.has_value() && Ui->ParameterType)
        DebugLog::LogError("UI '" + Ui->Identifier.ToString() + "' requires " + FullTypeName(*Ui->ParameterType) +
                           " parameter, but it is absent.");
    Engine::GameObject* object = Ui->Create();
    auto* dialog = object->GetComponent<ManagedUIBase>();
    // The fields are filled while a new copy is still inactive, so they are in place before
    // SetActive wakes the dialog.
    dialog->Source = Ui;
    dialog->Callback = std::move(callback);
    dialog->WithTransition = WithTransition;
    dialog->OpenParameter(Parameter);
    object->SetActive(true);
    dialog->SetSortingOrder(UIManager::CurrentSortingOrder());
    // Each opening uses up one order: from the start value the first dialog gets 1000 and the next
    // 1001.
    UIManager::SetCurrentSortingOrder(UIManager::CurrentSortingOrder() + 1);
    return dialog;
}

void UIManager::Setup(const std::vector<std::shared_ptr<UI>>& list) {
    ManagerState& s = State();
    if (s.configured)
        return;
    for (const auto& ui : list) {
        if (!ui)
            continue;
        // Anonymous descriptors share one identifier, so filing them here would make the second
        // one throw; they are reachable by type only.
        if (!(ui->Identifier == EnumIdentifier::Wrap(BuiltinUI::AnonymousUI))) {
            if (!s.uiDict.emplace(ui->Identifier, ui).second)
                throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                            ui->Identifier.ToString());
        }
        if (ui->TypeDefinition != std::type_index(typeid(SimpleManagedUI))) {
            // The first descriptor of a type stays and later ones are only logged, though they can
            // still be found by identifier.
            if (!s.uiDictInternal.emplace(ui->TypeDefinition, ui).second)
                DebugLog::Log("Duplicated UI type: " + FullTypeName(ui->TypeDefinition));
        }
    }
    s.configured = true;
}

std::optional<UIContext> UIManager::Get(std::type_index type) {
    ManagerState& s = State();
    if (!s.configured || type == std::type_index(typeid(SimpleManagedUI)))
        return std::nullopt;
    auto it = s.uiDictInternal.find(type);
    if (it == s.uiDictInternal.end()) {
        DebugLog::LogError("Specific UI '" + FullTypeName(type) +
                           "' was not registered, please configure the UI manager first.");
        throw std::out_of_range("The given key '" + FullTypeName(type) + "' was not present in the dictionary.");
    }
    // The context holds a plain pointer owned by the dictionaries, so it must not be used after
    // Reset unless something else keeps the descriptor.
    return UIContext(it->second.get());
}

std::optional<UIContext> UIManager::GetById(const EnumIdentifier& identifier) {
    ManagerState& s = State();
    if (!s.configured) {
        DebugLog::LogError("UI manager has not been setup.");
        return std::nullopt;
    }
    auto it = s.uiDict.find(identifier);
    if (it == s.uiDict.end()) {
        DebugLog::LogError("Specific UI '" + identifier.ToString() +
                           "' was not registered, please configure the UI manager first.");
        throw std::out_of_range("The given key '" + identifier.ToString() + "' was not present in the dictionary.");
    }
    return UIContext(it->second.get());
}

std::int32_t UIManager::CurrentSortingOrder() { return State().currentSortingOrder; }
void UIManager::SetCurrentSortingOrder(std::int32_t order) { State().currentSortingOrder = order; }
bool UIManager::Configured() { return State().configured; }
void UIManager::Reset() { State() = ManagerState{}; }

} // namespace Quenta
