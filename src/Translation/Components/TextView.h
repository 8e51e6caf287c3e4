// Translation::TextView and LanguageViewManager: labels (and dropdown options) tagged "i18nText"
// whose text is "@" and a localisation key show the key's text, and show it anew one frame after
// each language change.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace Engine {
class Label;
class Dropdown;
} // namespace Engine

namespace Translation {

class I18NView : public Engine::Behaviour {
public:
    bool IsDirty() const { return isDirty_; }
    void SetDirty() { isDirty_ = true; }

protected:
    virtual void Initialize() = 0;
    virtual void ApplyTranslations() = 0;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool isDirty_ = false;
};

class TextView : public I18NView {
public:
    enum class BindType { Text = 0, DropdownOption = 1 };
    struct Binding {
        Engine::Label* Label = nullptr;
        Engine::Dropdown* Dropdown = nullptr;
        std::size_t Option = 0;
        BindType Type = BindType::Text;
        std::string LanguageKey;
    };
    static constexpr const char* Tag = "i18nText";

    // Rebuilds the bindings from the texts under this object, inactive ones included.
    void RebindTexts();
    const std::vector<Binding>& Bindings() const { return bindings_; }

protected:
    void Initialize() override;
    void ApplyTranslations() override;

private:
    std::vector<Binding> bindings_;
};

class LanguageViewManager {
public:
    static LanguageViewManager& Instance();
    void RegisterView(I18NView* view) { views_.push_back(view); }
    void RemoveView(I18NView* view);
    void OnLanguageChanged();

private:
    LanguageViewManager();
    std::vector<I18NView*> views_;
    Engine::SubscriptionId subscription_ = 0;
};

} // namespace Translation
