// Localised labels and the registry of live views.
#include "src/Translation/Components/TextView.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "src/Translation/LanguageManager.h"

#include <algorithm>

namespace Translation {

// Turns texts that begin with '@' into localised ones and refreshes them when the language
// changes. Start registers the view, then collects its bindings and applies them once. A language
// change only sets the dirty flag of the registered views; the next Update translates again and
// clears it, so several changes between two updates cost one pass. OnDestroy takes the view off
// the manager's list, which holds plain pointers.
void I18NView::Start() {
    LanguageViewManager::Instance().RegisterView(this);
    Initialize();
}

void I18NView::Update() {
    if (isDirty_)
        ApplyTranslations();
}

void I18NView::OnDestroy() {
    LanguageViewManager::Instance().RemoveView(this);
}

void TextView::Initialize() {
    RebindTexts();
    ApplyTranslations();
}

// The key is read from the shown text itself: "@General.Confirm" binds "General.Confirm".
// ApplyTranslations then overwrites that text, so a later call binds only what starts with '@' at
// that time.
void TextView::RebindTexts() {
    bindings_.clear();
    for (Engine::Label* label : GetGameObject()->GetComponentsInChildren<Engine::Label>(true))
        if (label->GetGameObject()->CompareTag(Tag) && !label->Text().empty() && label->Text()[0] == '@')
            bindings_.push_back({label, nullptr, 0, BindType::Text, label->Text().substr(1)});
    for (Engine::Dropdown* dropdown : GetGameObject()->GetComponentsInChildren<Engine::Dropdown>(true)) {
        if (!dropdown->GetGameObject()->CompareTag(Tag))
            continue;
        const auto& options = dropdown->Options();
        for (std::size_t i = 0; i < options.size(); ++i)
            if (!options[i].text.empty() && options[i].text[0] == '@')
                bindings_.push_back(
                    {nullptr, dropdown, i, BindType::DropdownOption, options[i].text.substr(1)});
    }
}

void TextView::ApplyTranslations() {
    for (const Binding& binding : bindings_) {
        const std::string text = Lang::Get(binding.LanguageKey);
        if (binding.Type == BindType::DropdownOption) {
            // Edits a copy of the option list and hands it back whole. The stored index is used
            // unchecked, so the list must not have become shorter since RebindTexts.
            auto options = binding.Dropdown->Options();
            options[binding.Option].text = text;
            binding.Dropdown->SetOptions(std::move(options));
        } else {
            binding.Label->SetText(text);
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(binding.Label->GetRectTransform());
        }
    }
    isDirty_ = false;
}

LanguageViewManager::LanguageViewManager() {
    subscription_ =
        LanguageManager::Instance().OnLanguageChangedEvent().Subscribe([this] { OnLanguageChanged(); });
}

LanguageViewManager& LanguageViewManager::Instance() {
    static LanguageViewManager manager;
    return manager;
}

void LanguageViewManager::RemoveView(I18NView* view) {
    const auto found = std::find(views_.begin(), views_.end(), view);
    // A view that is not in the list is ignored, so removal without a registration does no harm.
    if (found != views_.end())
        views_.erase(found);
}

void LanguageViewManager::OnLanguageChanged() {
    for (I18NView* view : views_)
        view->SetDirty();
}

} // namespace Translation
