// The menu's backdrop, rain, garden button and score-change notice; the garden's opening.
#include "src/MainScene/MenuExtras.h"

#include "src/Corvik/Images/Veximg.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Integration/Cirrova.h"
#include "src/MainScene/MainSceneUIController.h"
#include "src/MainScene/ScoreChangeTip.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Translation/LanguageManager.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

namespace MainScene {

namespace {

// Builds the main menu in code. BuildMainMenu makes the canvas, the black panel, the title and the
// controller, then AddMenuExtras adds the backdrop, two buttons and the score notice. The pieces
// meet in the controller's public pointers, which its transitions later use, so CanvasObject must
// be set before the extras are added, and Panel too if the buttons are to lie under it. Clicks go
// to the controller or to the SongListSeams callbacks.
constexpr const char* BackdropPicture = "Title/Night/Background";
// The rain of the menu: a steady shower.
constexpr float MenuRainIntensity = 0.6f;

void Stretch(Engine::GameObject* go) {
    auto* rect = go->GetRectTransform();
    // Anchors on the parent's opposite corners with a zero size delta give the rect its parent's
    // size, also after the parent is resized.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

// The picture, kept alive with the image that shows it.
class BackdropPictureHolder : public Engine::Behaviour {
public:
    std::shared_ptr<Corvik::Images::Veximg> Picture;
};

void BuildBackdrop(MainSceneUIController& menu) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("MainSceneBackground");
    // Puts this canvas behind those with a higher order.
    canvas->SetSortingOrder(-1);
    Engine::GameObject* root = canvas->GetGameObject();
    Engine::GameObject* bg = Engine::GameObject::CreateUI("Background", root->GetTransform());
    Stretch(bg);
    auto* image = bg->AddComponent<Engine::Image>();
    if (const auto asset = Engine::Resources::Load<Engine::TextAsset>(BackdropPicture)) {
        // The holder keeps the shared pointer for as long as the object exists; a local one would
        // be released at the end of this block.
        auto* holder = bg->AddComponent<BackdropPictureHolder>();
        holder->Picture = Corvik::Images::Veximg::FromTextAsset(*asset);
        image->SetSprite(holder->Picture->ToSprite(true));
    } else {
        // A missing picture is not fatal: the image becomes a flat dark colour and the menu is
        // still built.
        Engine::Log::Warning("The menu's picture {} is missing; the backdrop stays dark", BackdropPicture);
        image->SetColor({0.05f, 0.07f, 0.12f, 1});
    }
    // A sibling of the picture, not its child, so the zoom applied to BgTrans does not scale the
    // rain. Being created later, it lies above the picture.
    Engine::GameObject* rain = Engine::GameObject::CreateUI("Rain", root->GetTransform());
    Stretch(rain);
    auto* controller = rain->AddComponent<GraphicComponents::RainController>();
    controller->SetRainIntensity(MenuRainIntensity);
    // Show and PostOpenSongList switch this root on and off, which takes the picture and the rain
    // along.
    menu.BackgroundCanvas = root;
    menu.BgTrans = bg->GetTransform();
    menu.Rain = controller;
}

void AddGardenButton(MainSceneUIController& menu) {
    Engine::Transform* parent = menu.CanvasObject->GetTransform();
    Engine::Button* button =
        Engine::UIFactory::CreateButton(parent, Translation::Lang::Get("mainmenu.garden"));
    auto* rect = button->GetGameObject()->GetRectTransform();
    // Anchors and pivot share the bottom right corner, so the button's own corner stays 64 units
    // in from both edges whatever the canvas size.
    rect->SetAnchorMin({1, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetPivot({1, 0});
    rect->SetAnchoredPosition({-64, 64});
    // Under the black panel, so that it fades in and out with the rest of the menu.
    if (menu.Panel)
        button->GetGameObject()->GetTransform()->SetSiblingIndex(
            menu.Panel->GetGameObject()->GetTransform()->GetSiblingIndex());
    // The handler holds a reference to the menu, so the menu must live as long as the button can
    // be clicked.
    button->OnClick().Subscribe([&menu] { menu.OpenGarden(); });
}

// The settings entry, under the menu's play button.
void AddSettingsButton(MainSceneUIController& menu) {
    Engine::Button* button = Engine::UIFactory::CreateButton(menu.CanvasObject->GetTransform(),
                                                             Translation::Lang::Get("mainmenu.setting"));
    button->GetGameObject()->SetName(SettingsButtonName);
    auto* rect = button->GetGameObject()->GetRectTransform();
    // Both anchors are one point, so the size delta below is the button's full size. On a canvas
    // 1080 units high the point lies at 270 and the offset puts the pivot at 160.
    rect->SetAnchorMin({0.5f, 0.25f});
    rect->SetAnchorMax({0.5f, 0.25f});
    rect->SetAnchoredPosition({0, -110});
    rect->SetSizeDelta({320, 80});
    if (menu.Panel)
        button->GetGameObject()->GetTransform()->SetSiblingIndex(
            menu.Panel->GetGameObject()->GetTransform()->GetSiblingIndex());
    button->OnClick().Subscribe([] {
        // Looked up at the click, so the callback may be wired after the menu is built. While it
        // is unset, a click does nothing.
        if (const auto& open = SongListSeams::Current().OpenSettings)
            open();
    });
}

} // namespace

void AddMenuExtras(MainSceneUIController& menu) {
    // Checked before anything is created, because both button builders dereference the canvas
    // object.
    if (!menu.CanvasObject)
        throw std::logic_error("the menu's extras need its canvas object");
    // A background supplied by the caller is kept, along with whatever BgTrans and Rain it set.
    if (!menu.BackgroundCanvas)
        BuildBackdrop(menu);
    AddGardenButton(menu);
    // Reads the panel's index afresh, since the garden button has moved it. With the panel first
    // at 0, the garden button takes 0, the settings button takes 1 and the panel ends at 2, above
    // both.
    AddSettingsButton(menu);
    // On an object of its own: the menu's canvas is inactive from the start for a player back
    // from a play, and the notice must not wait until the menu shows again.
    Engine::GameObject::Create("ScoreChangeTip")->AddComponent<ScoreChangeTip>();
}

void MainSceneUIController::OpenGarden() {
    // Checked at each click, so signing in later takes effect without rebuilding the menu.
    if (Integration::Cirrova::IsEnableAndLogin(true))
        ScenesControl::Cutscene::Run("Garden", "MainScene", ScenesControl::LoadingArgs::BlackLoading());
}

MainSceneUIController* BuildMainMenu() {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("MainSceneUI");
    Engine::GameObject* root = canvas->GetGameObject();
    Engine::GameObject* panel = Engine::GameObject::CreateUI("Panel", root->GetTransform());
    panel->GetRectTransform()->SetAnchorMin({0, 0});
    panel->GetRectTransform()->SetAnchorMax({1, 1});
    panel->GetRectTransform()->SetSizeDelta({0, 0});
    auto* image = panel->AddComponent<Engine::Image>();
    image->SetColor({0, 0, 0, 0});
    // The panel covers the whole canvas above the buttons, so as a raycast target it would take
    // their clicks even while transparent.
    image->SetRaycastTarget(false);
    Engine::Label* label = Engine::UIFactory::CreateLabel(root->GetTransform(), "Orvane", 64);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    auto* menu = root->AddComponent<MainSceneUIController>();
    menu->CanvasObject = root;
    menu->Panel = image;
    AddMenuExtras(*menu);
    return menu;
}

} // namespace MainScene
