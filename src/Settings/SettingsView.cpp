// The settings screen's layout, tabs, page fade, keyboard focus and closing.
#include "src/Settings/SettingsView.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "src/Settings/Pages/SettingsPages.h"
#include "src/Settings/SettingsBoostrapper.h"
#include "src/Settings/SettingsServices.h"

#include <algorithm>

namespace Settings {

namespace {

// Builds the settings screen in code and runs its fade, focus and closing. Build wires the scene
// objects to a SettingsBoostrapper, which creates the pages and calls back to redraw tabs, move
// focus or start a fade. Those callbacks mostly store state or refresh looks, while Update
// advances the fade frame by frame, redraws the tabs when focus moves and keeps the focused row in
// view. Build must finish its wiring before it activates the root, because the pages start from
// there. Quit unloads the shown page and then either destroys the screen or hands over to
// SettingsServices.
void PlaceTopLeft(Engine::RectTransform* rect, float x, float y, float w, float h) {
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    // Callers count y downwards from the parent's top edge, while anchored positions grow upwards,
    // so y = 130 is stored as -130. With both anchors on one point, the size delta is the real
    // width and height.
    rect->SetAnchoredPosition({x, -y});
    rect->SetSizeDelta({w, h});
}

const Engine::Color TabIdle{0.16f, 0.18f, 0.23f, 1};
const Engine::Color TabSelected{0.26f, 0.45f, 0.75f, 1};
const Engine::Color TabFocused{0.3f, 0.36f, 0.48f, 1};
const Engine::Color RowFocused{0.2f, 0.3f, 0.46f, 0.45f};

} // namespace

SettingsView* SettingsView::Popup(const std::string& pageID) {
    // An empty ID leaves any PreSelectPage set earlier in place, so that page is still the one
    // shown first.
    if (!pageID.empty()) {
        SettingsBoostrapper::PreSelectPage = pageID;
    }
    return Build(false);
}

SettingsView* SettingsView::Build(bool isolated) {
    // Page makers have to be registered before the root is activated below, since IDs without a
    // maker are not created.
    RegisterBuiltInPages();
    if (Engine::EventSystem::Current() == nullptr) {
        Engine::UIFactory::CreateEventSystem();
    }
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("SettingsUI");
    canvas->SetSortingOrder(1000);
    Engine::GameObject* root = canvas->GetGameObject();
    // Kept inactive while it is assembled, so that the bootstrapper's Awake does not run before
    // its title, container and callbacks are set.
    root->SetActive(false);
    auto* view = root->AddComponent<SettingsView>();
    view->IsolatedSceneMode = isolated;
    Engine::Transform* t = root->GetTransform();

    // The backdrop and the panel.
    Engine::GameObject* mask = Engine::GameObject::CreateUI("Mask", t);
    mask->GetRectTransform()->SetAnchorMin({0, 0});
    mask->GetRectTransform()->SetAnchorMax({1, 1});
    mask->GetRectTransform()->SetSizeDelta({0, 0});
    // The stand-alone scene gets an opaque backdrop; the popup's 0.85 lets the scene behind it
    // show faintly.
    mask->AddComponent<Engine::Image>()->SetColor({0.06f, 0.07f, 0.09f, isolated ? 1.0f : 0.85f});

    // The header and the close button.
    Engine::Label* title = Engine::UIFactory::CreateLabel(t, "", 44);
    PlaceTopLeft(title->GetGameObject()->GetRectTransform(), 40, 24, 1400, 80);
    title->SetAlignment(Engine::TextAnchor::MiddleLeft);
    Engine::Button* quit = Engine::UIFactory::CreateButton(t, Translation::Lang::Get("General.Close"));
    PlaceTopLeft(quit->GetGameObject()->GetRectTransform(), 1660, 32, 220, 64);
    quit->OnClick().Subscribe([view] { view->Quit(); });
    view->QuitButton = quit;

    // The tab column.
    Engine::GameObject* tabs = Engine::GameObject::CreateUI("PageList", t);
    PlaceTopLeft(tabs->GetRectTransform(), 40, 130, 300, 900);
    view->TabColumn = tabs;

    // The page: a scroll view whose content holds the rows.
    Engine::ScrollRect* scroll = Engine::UIFactory::CreateScrollView(t);
    PlaceTopLeft(scroll->GetGameObject()->GetRectTransform(), 370, 130, 1520, 920);
    view->ScrollView = scroll;
    // The group sits on the scroll view alone, so a page fade leaves the header and the tab column
    // fully visible.
    view->PageGroup = scroll->GetGameObject()->AddComponent<Engine::CanvasGroup>();
    if (auto* viewportImage = scroll->GetGameObject()->GetComponent<Engine::Image>()) {
        viewportImage->SetColor({0.1f, 0.11f, 0.14f, 1});
    }

    // The loading overlay.
    Engine::GameObject* loading = Engine::GameObject::CreateUI("Loading", t);
    // Anchors at opposite corners with a zero size delta stretch the overlay over the whole
    // parent. It is created after the other widgets so that it covers them.
    loading->GetRectTransform()->SetAnchorMin({0, 0});
    loading->GetRectTransform()->SetAnchorMax({1, 1});
    loading->GetRectTransform()->SetSizeDelta({0, 0});
    loading->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.7f});
    view->LoadingTitle = Engine::UIFactory::CreateLabel(loading->GetTransform(), "", 40);
    view->LoadingTitle->SetAlignment(Engine::TextAnchor::MiddleCenter);
    loading->SetActive(false);
    view->LoadingScreen = loading;

    auto* bootstrapper = root->AddComponent<SettingsBoostrapper>();
    bootstrapper->TitleText = title;
    bootstrapper->Container = scroll->Content()->GetGameObject()->GetTransform();
    bootstrapper->OnTabsChanged = [view] { view->RebuildTabs(); };
    bootstrapper->OnPageRendered = [view] { view->SelectFirstElement(); };
    // Starting a fade only records the work and resets the clock; Update runs the middle once the
    // page has faded out.
    bootstrapper->PageFade = [view](std::function<void()> middle) {
        view->fadeTime_ = 0;
        view->fadeMiddle_ = std::move(middle);
        view->fadeMiddleDone_ = false;
    };
    view->Bootstrapper = bootstrapper;
    // Set before activation, so code that runs while the pages start can already reach the screen
    // through Instance.
    Instance = view;
    root->SetActive(true);
    return view;
}

void SettingsView::RegisterScene() {
    Engine::SceneManager::RegisterScene("Settings", [](Engine::Scene) { Build(true); });
}

// Brings the tab column in line with the bootstrapper's Tabs and recolours it. Runs when the list
// or selection changes and, from Update, whenever focus moves.
void SettingsView::RebuildTabs() {
    if (Bootstrapper == nullptr || TabColumn == nullptr) {
        return;
    }
    // Rows are kept while the list stays the same length; only their looks change.
    if (TabButtons.size() != Bootstrapper->Tabs.size()) {
        for (auto* button : TabButtons) {
            // Hidden first, so the old tabs are gone from view whenever the destruction takes
            // effect.
            button->GetGameObject()->SetActive(false);
            Engine::Object::Destroy(button->GetGameObject());
        }
        TabButtons.clear();
        for (std::size_t i = 0; i < Bootstrapper->Tabs.size(); ++i) {
            Engine::Button* button = Engine::UIFactory::CreateButton(TabColumn->GetTransform(), "");
            // Tabs are 72 high with a gap of 12, hence the step of 84: the third one (i = 2)
            // starts at 168.
            PlaceTopLeft(button->GetGameObject()->GetRectTransform(), 0, static_cast<float>(i) * 84.0f, 300,
                         72);
            // The handler captures the index and not the page, because buttons outlive a list
            // change of equal length and must open whatever page now holds that place. The bounds
            // check covers a list that has shrunk since.
            button->OnClick().Subscribe([this, i] {
                if (Bootstrapper != nullptr && i < Bootstrapper->Tabs.size()) {
                    Bootstrapper->RenderPage(*Bootstrapper->Tabs[i]);
                }
            });
            TabButtons.push_back(button);
        }
    }
    for (std::size_t i = 0; i < TabButtons.size(); ++i) {
        SettingPage* page = Bootstrapper->Tabs[i];
        Engine::Button* button = TabButtons[i];
        if (auto* label = button->GetGameObject()->GetTransform()->Find("Label")) {
            label->GetGameObject()->GetComponent<Engine::Label>()->SetText(
                LocalizeOption(page->Controller->Title));
        }
        // Compared as int so that a SelectedTab of -1 matches no button.
        const bool selected = static_cast<int>(i) == Bootstrapper->SelectedTab;
        auto* events = Engine::EventSystem::Current();
        const bool focused =
            events != nullptr && events->CurrentSelectedGameObject() == button->GetGameObject();
        if (auto* image = button->GetGameObject()->GetComponent<Engine::Image>()) {
            // Selection outranks focus: a tab that is both keeps the selected colour.
            image->SetColor(selected ? TabSelected : focused ? TabFocused : TabIdle);
        }
    }
}

// Puts the focus on the selected page's tab button, not on a row of the page, and scrolls the page
// back to its top. Without a matching button the focus is cleared.
void SettingsView::SelectFirstElement() {
    auto* events = Engine::EventSystem::Current();
    if (events == nullptr) {
        return;
    }
    Engine::GameObject* tab = nullptr;
    if (Bootstrapper->SelectedTab >= 0 && Bootstrapper->SelectedTab < static_cast<int>(TabButtons.size())) {
        tab = TabButtons[static_cast<std::size_t>(Bootstrapper->SelectedTab)]->GetGameObject();
    }
    events->SetFirstSelectedGameObject(tab);
    // Guards against changing the selection from inside a selection change that is still in
    // progress.
    if (!events->AlreadySelecting()) {
        events->SetSelectedGameObject(tab);
    }
    if (ScrollView != nullptr) {
        ScrollView->SetVerticalNormalizedPosition(1);
    }
}

// Lights the row that holds the focus and scrolls just far enough to show all of it. Update calls
// it each frame, so it writes only when something differs.
void SettingsView::KeepSelectionVisible() {
    auto* events = Engine::EventSystem::Current();
    if (events == nullptr || ScrollView == nullptr || Bootstrapper == nullptr) {
        return;
    }
    Engine::GameObject* selected = events->CurrentSelectedGameObject();
    if (selected == nullptr) {
        return;
    }
    // The row of the selected widget: the child of the content it lies under.
    Engine::Transform* row = selected->GetTransform();
    // The climb ends at null when the focus lies outside the page, such as on a tab; the previous
    // row is then still cleared below before returning.
    while (row != nullptr && row->Parent() != Bootstrapper->Container) {
        row = row->Parent();
    }
    // The focused row is lit, the one before goes clear.
    Engine::GameObject* rowObject = row != nullptr ? row->GetGameObject() : nullptr;
    if (rowObject != focusedRow_.Get()) {
        if (auto* old = focusedRow_.Get()) {
            if (auto* image = old->GetComponent<Engine::Image>()) {
                image->SetColor({0, 0, 0, 0});
            }
        }
        focusedRow_ = rowObject;
        if (rowObject != nullptr) {
            if (auto* image = rowObject->GetComponent<Engine::Image>()) {
                image->SetColor(RowFocused);
            }
        }
    }
    if (row == nullptr) {
        return;
    }
    auto* content = Bootstrapper->Container->GetGameObject()->GetRectTransform();
    auto* rowRect = row->GetGameObject()->GetRectTransform();
    const float viewport = ScrollView->GetGameObject()->GetRectTransform()->SizeDelta().y;
    // Rows lie below the content's top edge: their top at -y from it.
    const float top = -(rowRect->AnchoredPosition().y + rowRect->SizeDelta().y * (1 - rowRect->Pivot().y));
    const float bottom = top + rowRect->SizeDelta().y;
    float scroll = content->AnchoredPosition().y;
    if (top < scroll) {
        scroll = top;
    } else if (bottom > scroll + viewport) {
        // Aligns the row's bottom with the viewport's: with a viewport of 920 and a row from 900
        // to 1000, scroll goes from 0 to 80.
        scroll = bottom - viewport;
    }
    // Content shorter than the viewport gives a limit of 0, which also keeps the clamp's bounds in
    // order.
    const float maxScroll = std::max(0.0f, content->SizeDelta().y - viewport);
    scroll = std::clamp(scroll, 0.0f, maxScroll);
    if (scroll != content->AnchoredPosition().y) {
        content->SetAnchoredPosition({content->AnchoredPosition().x, scroll});
    }
}

void SettingsView::Update() {
    // A negative time means no fade is running. Unscaled time keeps the fade going when the game's
    // time scale is 0.
    if (fadeTime_ >= 0) {
        fadeTime_ += Engine::Time::UnscaledDeltaTime();
        if (fadeTime_ < FadeSeconds) {
            // Falls from 1 to 0 over the first 0.25 seconds: at 0.1 the alpha is 0.6.
            PageGroup->SetAlpha(1 - fadeTime_ / FadeSeconds);
        } else if (!fadeMiddleDone_) {
            fadeMiddleDone_ = true;
            PageGroup->SetAlpha(0);
            if (fadeMiddle_) {
                fadeMiddle_();
            }
        } else if (fadeTime_ < 2 * FadeSeconds) {
            // The second half mirrors the first: at 0.35 seconds the alpha is 0.4.
            PageGroup->SetAlpha((fadeTime_ - FadeSeconds) / FadeSeconds);
        } else {
            PageGroup->SetAlpha(1);
            fadeTime_ = -1;
            Bootstrapper->TabsInteractable = true;
        }
    }
    auto* events = Engine::EventSystem::Current();
    Engine::GameObject* focus = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    if (focus != lastFocus_.Get()) {
        lastFocus_ = focus;
        RebuildTabs();
    }
    KeepSelectionVisible();
}

void SettingsView::ShowLoading(const std::string& title) {
    LoadingScreen->SetActive(true);
    LoadingTitle->SetText(title);
}

void SettingsView::HideLoading() {
    LoadingScreen->SetActive(false);
}

void SettingsView::Quit() {
    if (quiting) {
        return;
    }
    // Set before any work, so a second press or a call made during unloading returns at once.
    quiting = true;
    if (Bootstrapper != nullptr) {
        Bootstrapper->UnloadCurrentPage();
    }
    if (IsolatedSceneMode) {
        // The stand-alone screen's quit button: a player who has not completed the tutorial chart
        // is led into it; any other goes back.
        auto& services = SettingsServices::Instance();
        if (services.IsTutorialPending && services.IsTutorialPending() && services.StartTutorial) {
            services.StartTutorial();
        } else if (services.LeaveScene) {
            services.LeaveScene();
        }
        return;
    }
    Engine::Object::Destroy(GetGameObject());
}

void SettingsView::OnDestroy() {
    // A newer screen may have taken over Instance, and destroying the older one must not clear it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

} // namespace Settings
