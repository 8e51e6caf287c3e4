// The scenes of the April-fools event: "DazivShop" (the eat game: its camera with the glitch and
// the love-mode bloom, the shop, the four tracks, the duck, the cake and its eat mask, the time
// bar, the panels and the news shortcut) and "News" (the event's news page), and the duck button
// that leads into the shop.
#include "src/Fool/FoolShop.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Fool/FoolBGM.h"
#include "src/Fool/FoolCameraFit.h"
#include "src/Fool/FoolEffect.h"
#include "src/Fool/FoolEvent.h"
#include "src/Fool/FoolGamePlay.h"
#include "src/Fool/FoolUIAnimation.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Translation/LanguageManager.h"

namespace Fool {

namespace {

// The visible height in world units. The backgrounds take their width from it for a 16:9 view: 10
// × 16 / 9, about 17.8.
constexpr float ViewHeight = 10;
// Both the width of a track's collider and the distance between track centres, so neighbouring
// tracks meet without a gap.
constexpr float TrackWidth = 1.5f;
constexpr float TrackLineY = -4; // where a track's notes start (world y)

// Gives back a plain white sprite when the picture is missing, after logging its path.
// SpriteObject reads the sprite's size without a null check and relies on this.
std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path) {
    if (auto sprite = Engine::Resources::Load<Engine::Sprite>(path))
        return sprite;
    Engine::Log::Error("The duck shop has no picture {}", path);
    return Engine::Sprite::Create(Engine::Texture2D::WhiteTexture());
}

// A sprite object sized to width × height world units.
Engine::SpriteRenderer* SpriteObject(const std::string& name, const std::shared_ptr<Engine::Sprite>& sprite,
                                     Engine::Vector3 at, Engine::Vector2 size, int order,
                                     Engine::Transform* parent = nullptr) {
    auto* object = Engine::GameObject::Create(name, parent);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingOrder(order);
    const Engine::Rect r = sprite->GetRect();
    const float ppu = sprite->PixelsPerUnit();
    object->GetTransform()->SetLocalPosition(at);
    // Wanted size divided by natural size, for each axis on its own. A 400 × 200 picture at 100
    // pixels per unit is 4 × 2 units, so a size of 3 × 3 gives the scale 0.75 × 1.5; the
    // proportions of the picture are not kept.
    object->GetTransform()->SetLocalScale({size.x / (r.width / ppu), size.y / (r.height / ppu), 1});
    return renderer;
}

// With the anchors on the parent's corners and no size difference, the rectangle follows its
// parent at any size. The object must come from CreateUI, since it needs a RectTransform.
void Stretch(Engine::GameObject* go) {
    auto* rect = go->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

Engine::Image* FullImage(const std::string& name, Engine::Transform* parent, Engine::Color color) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    Stretch(go);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    return image;
}

Engine::Label* Text(Engine::Transform* parent, const std::string& text, float size, Engine::Vector2 at,
                    Engine::Vector2 box, Engine::Color color = Engine::Color::White()) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, text, size);
    label->GetRectTransform()->SetSizeDelta(box);
    label->GetRectTransform()->SetAnchoredPosition(at);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetRichText(true);
    label->SetColor(color);
    // Labels lie over buttons and panels; as raycast targets they could take the clicks meant for
    // what is beneath them.
    label->SetRaycastTarget(false);
    return label;
}

// Both anchors are the same point, so the button keeps its fixed size and its position counts from
// that point of the parent. The anchor {1, 1} with {-150, -60} means 150 left of and 60 below the
// top right corner.
Engine::Button* PlaceButton(Engine::Transform* parent, const std::string& text, Engine::Vector2 anchor,
                            Engine::Vector2 at, Engine::Vector2 size) {
    Engine::Button* button = Engine::UIFactory::CreateButton(parent, text);
    auto* rect = button->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return button;
}

// A result panel: the cover, the group, its word and (for success) the band and the character.
struct Panel {
    Engine::GameObject* root = nullptr;
    FoolUIAnimation* animation = nullptr;
};

// Builds one of the two result panels and hands parts of it to the game: SuccessChara for success,
// ResultText for failure. It therefore needs the game component to exist, and must run before that
// object is activated. The panel comes back inactive; LevelCompleted or Failed turns it on.
Panel BuildPanel(Engine::Transform* canvas, FoolGame::Status status, FoolBGM* bgm, FoolGamePlay* game) {
    Panel panel;
    panel.root = Engine::GameObject::CreateUI(status == FoolGame::Status::Succeed ? "SucceedPanel" : "FailPanel", canvas);
    Stretch(panel.root);
    auto* animation = panel.root->AddComponent<FoolUIAnimation>();
    animation->BindStatus = status;
    animation->BGM = bgm;
    // Starts fully transparent and takes no raycasts, so it does not block the buttons of the
    // group while it darkens the screen.
    animation->Cover = FullImage("Cover", panel.root->GetTransform(), {0, 0, 0, 0});
    animation->Cover->SetRaycastTarget(false);
    auto* group = Engine::GameObject::CreateUI("Group", panel.root->GetTransform());
    Stretch(group);
    animation->CanvasGroup = group->AddComponent<Engine::CanvasGroup>();
    if (status == FoolGame::Status::Succeed) {
        auto* band = Engine::GameObject::CreateUI("Background", group->GetTransform());
        auto* bandRect = band->GetRectTransform();
        // Anchored across the full width at mid height: the size difference of 0 keeps the band as
        // wide as its group, while 360 is its real height.
        bandRect->SetAnchorMin({0, 0.5f});
        bandRect->SetAnchorMax({1, 0.5f});
        bandRect->SetSizeDelta({0, 360});
        bandRect->SetAnchoredPosition({0, 160});
        auto* image = band->AddComponent<Engine::Image>();
        image->SetSprite(Engine::Sprite::Create(Engine::Texture2D::WhiteTexture()));
        // Filled horizontally, so the animation can uncover the band sideways by changing its fill
        // amount.
        image->SetType(Engine::ImageType::Filled);
        image->SetFillMethod(Engine::FillMethod::Horizontal);
        image->SetColor({1.0f, 0.83f, 0.35f, 1});
        animation->Background = image;
        animation->MainWord = Text(band->GetTransform(), Translation::Lang::Get("fool2025.eat.delicious"), 150,
                                   {0, 0}, {1600, 260}, {0, 0, 0, 0});
        auto* chara = Engine::GameObject::CreateUI("Character", group->GetTransform());
        auto* charaRect = chara->GetRectTransform();
        charaRect->SetSizeDelta({620, 620});
        // The character waits out of sight. Its top edge is at -1000 + 310 = -690, below the
        // bottom edge at -540 of a 1920 × 1080 canvas.
        charaRect->SetAnchoredPosition({0, -1000});
        auto* charaImage = chara->AddComponent<Engine::Image>();
        charaImage->SetPreserveAspect(true);
        charaImage->SetRaycastTarget(false);
        animation->Character = charaRect;
        animation->CharacterImage = charaImage;
        // No sprite is set here; LevelCompleted chooses one from CharaStages before it shows the
        // panel.
        game->SuccessChara = charaImage;
        Engine::Ref<FoolGamePlay> ref = game;
        // Lets the animation give control back to the game for the next level. The Ref covers the
        // case that the game object is gone by then.
        animation->HandBack = [ref] {
            if (auto* g = ref.Get())
                g->SetPreparing();
        };
    } else {
        Text(group->GetTransform(), Translation::Lang::Get("fool2025.eat.timeout"), 130, {0, 220}, {1600, 220},
             {1.0f, 0.45f, 0.45f, 1});
        // Empty until FoolGamePlay::Failed fills in the time and the count.
        game->ResultText = Text(group->GetTransform(), "", 64, {0, 40}, {1600, 120});
        Engine::Button* retry =
            PlaceButton(group->GetTransform(), Translation::Lang::Get("General.Retry"), {0.5f, 0.5f}, {-220, -160}, {360, 90});
        retry->GetGameObject()->SetName("RetryButton");
        // Retry is static, so the handler needs no reference to the game.
        retry->OnClick().Subscribe([] { FoolGamePlay::Retry(); });
        Engine::Button* news =
            PlaceButton(group->GetTransform(), Translation::Lang::Get("fool2025.news"), {0.5f, 0.5f}, {220, -160}, {360, 90});
        auto* action = news->GetGameObject()->AddComponent<FoolSceneAction>();
        Engine::Ref<FoolSceneAction> a = action;
        news->OnClick().Subscribe([a] {
            if (auto* act = a.Get())
                act->OpenNews();
        });
    }
    panel.animation = animation;
    // Switched off after its parts are attached; from here on the active state belongs to
    // FoolGamePlay.
    panel.root->SetActive(false);
    return panel;
}

// Builds the whole eat scene in code. The order follows the references: the music before those who
// use it, the game component before the objects stored in its fields, the tracks before the camera
// fit that takes their lines. The game object stays inactive until the end.
void BuildShop() {
    // The camera, its glitch and its post-processing; the love-mode volume.
    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the visible height, so 5 shows 10 world units.
    camera->SetOrthographicSize(ViewHeight / 2);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.18f, 0.1f, 0.08f, 1});

    auto* volumeObject = Engine::GameObject::Create("LoveVolume");
    auto* volume = volumeObject->AddComponent<Engine::PostProcessVolume>();
    volume->SetIsGlobal(true);
    // Almost no bloom at rest. This has to agree with LoveWeightCalm in FoolGamePlay.cpp, which
    // the game writes back after each drop.
    volume->SetWeight(0.01f);
    auto& bloom = volume->Profile()->AddSettings<Engine::Bloom>();
    bloom.intensity.Override(10);
    bloom.threshold.Override(0.9f);
    bloom.color.Override({1.0f, 0.55f, 0.8f, 1});
    auto& grading = volume->Profile()->AddSettings<Engine::ColorGrading>();
    grading.saturation.Override(25);

    // The music first: the effect and the game read it.
    auto* musicObject = Engine::GameObject::Create("BGM");
    auto* bgm = musicObject->AddComponent<FoolBGM>();

    auto* effect = cameraObject->AddComponent<FoolEffect>();
    (void)effect;
    cameraObject->AddComponent<Engine::PostProcessLayer>();

    // The shop behind everything; love mode's hearts over it.
    SpriteObject("Shop", LoadSprite("Fool/Shop"), {0, 0, 5}, {ViewHeight * 16 / 9, ViewHeight}, -100);
    // Drawn over the shop by its higher sorting order (-90 against -100) and hidden until SetLove
    // turns it on.
    auto* loveField = SpriteObject("LoveField", LoadSprite("Fool/LoveField"), {0, 0, 4}, {ViewHeight * 16 / 9, ViewHeight}, -90);
    loveField->GetGameObject()->SetActive(false);
    auto* fire = SpriteObject("Fire", LoadSprite("Fool/Fire"), {0, -4.1f, 3}, {ViewHeight * 16 / 9, 1.8f}, -80);
    // Lit by LevelCompleted when the endless levels begin.
    fire->GetGameObject()->SetActive(false);

    auto* gameObject = Engine::GameObject::Create("FoolGamePlay");
    // An active object could run Start before its fields are set, and LoadChart dereferences the
    // four Tracks there. It is switched on as the last step of this function.
    gameObject->SetActive(false);
    auto* game = gameObject->AddComponent<FoolGamePlay>();
    game->BGM = bgm;
    game->LoveVolume = volume;
    game->LoveField = loveField->GetGameObject();
    game->Fire = fire->GetGameObject();
    game->NoteSprite = LoadSprite("Fool/Note");
    game->HitSprite = LoadSprite("Fool/Sparkle");
    game->BadSprite = LoadSprite("Fool/Bad");

    // The four tracks: a stripe with its collider; notes run up each track's line.
    const auto stripe = Engine::Sprite::Create(Engine::Texture2D::WhiteTexture());
    auto* anchor = Engine::GameObject::Create("NoteAnchor");
    // Just the x value counts: it is the distance along a track line at which the current beat
    // lies. The plate below is placed to match it.
    anchor->GetTransform()->SetLocalPosition({1.0f, 0, 0});
    game->NoteAnchor = anchor->GetTransform();
    std::vector<Engine::Transform*> anchors;
    for (int k = 0; k < FoolGame::MAX_TRACK; ++k) {
        // Centres the four tracks on x = 0: -2.25, -0.75, 0.75 and 2.25.
        const float x = (static_cast<float>(k) - 1.5f) * TrackWidth;
        auto* track = Engine::GameObject::Create("Track" + std::to_string(k));
        track->GetTransform()->SetPosition({x, 0, 0});
        auto* collider = track->AddComponent<Engine::BoxCollider2D>();
        // As tall as the view, so a tap anywhere in the column counts for the track. Track 1 spans
        // x from -1.5 to 0.
        collider->SetSize({TrackWidth, ViewHeight});
        // The stripe is drawn a little narrower than the collider (1.41 of 1.5), which shows a
        // thin line between tracks without leaving a strip that takes no taps.
        auto* look = SpriteObject("Stripe", stripe, {0, 0, 1}, {TrackWidth * 0.94f, ViewHeight}, -60, track->GetTransform());
        look->SetColor(k % 2 ? Engine::Color{0.16f, 0.08f, 0.12f, 0.55f} : Engine::Color{0.24f, 0.12f, 0.16f, 0.55f});
        auto* line = Engine::GameObject::Create("Line", track->GetTransform());
        line->GetTransform()->SetLocalPosition({0, TrackLineY, 0});
        // Turns the line's local +x to point up in the world. The notes move along x, and
        // FoolGamePlay turns them back by -90 degrees.
        line->GetTransform()->SetLocalEulerAngles({0, 0, 90});
        // The slot k must stay the same for the track, its line and its key, because a note finds
        // its line by TrackIndex and a touch reports k.
        game->Tracks[static_cast<std::size_t>(k)] = track->GetTransform();
        game->TrackLines[static_cast<std::size_t>(k)] = line->GetTransform();
        anchors.push_back(line->GetTransform());
    }
    // Where the bite in front is eaten: a plate across the tracks.
    auto* plate = SpriteObject("Plate", stripe, {0, TrackLineY + 1.0f, 2}, {TrackWidth * 4 + 0.3f, 0.12f}, -50);
    plate->SetColor({1.0f, 0.9f, 0.7f, 0.8f});

    // The duck who eats, with its eat animation.
    auto* daziv = SpriteObject("Daziv", LoadSprite("Fool/Daziv"), {-6.3f, -1.6f, 2}, {4.2f, 4.2f}, -40);
    game->Daziv = daziv;
    game->NormalHead = daziv->GetSprite();
    // SetLove swaps the sprite but not the scale, which was computed from the normal head. Both
    // pictures need the same pixel size and density to appear equally large.
    game->LoveHead = LoadSprite("Fool/DazivLove");
    auto* animator = daziv->GetGameObject()->AddComponent<Engine::Animator>();
    auto idle = std::make_shared<Engine::AnimationClip>(0.0f);
    animator->AddState("Idle", idle);
    animator->SetDefaultState("Idle");
    // Taken as the rest scale so that the squash multiplies it; writing plain factors would lose
    // the 4.2 unit size set above.
    const Engine::Vector3 dazivScale = daziv->GetTransform()->LocalScale();
    Engine::Ref<Engine::SpriteRenderer> dazivRef = daziv;
    auto eat = std::make_shared<Engine::AnimationClip>(0.18f);
    // The keys are pairs of time and squash. At 0.06 s the duck is 1.12 times as wide and 0.88
    // times as tall, and at 0.18 s the squash is 0 again, so the clip ends on the rest scale.
    eat->AddTrack<float>(
        [dazivRef, dazivScale](float squash) {
            if (auto* d = dazivRef.Get())
                d->GetTransform()->SetLocalScale({dazivScale.x * (1 + squash), dazivScale.y * (1 - squash), 1});
        },
        {{0, 0}, {0.06f, 0.12f}, {0.18f, 0}});
    animator->AddState("Eat", eat);
    game->EatAnimator = animator;

    // The cake on the right and the mask that eats it down with the level.
    SpriteObject("Cake", LoadSprite("Fool/Cake"), {6.3f, 0, 2}, {3.0f, 3.0f}, -40);
    auto* mask = Engine::GameObject::Create("EatMask");
    // The same height that SetEatMask(0) gives, near the top of the cake, which spans y from -1.5
    // to 1.5.
    mask->GetTransform()->SetPosition({6.3f, 1.44f, 1});
    // Must be the first child of the mask, since SetEatMask resizes Children().front(). Its order
    // -39 puts it just over the cake at -40, and 3.3 units cover the cake's width of 3. The height
    // of 1 is replaced when Start sets the mask.
    auto* maskLook = SpriteObject("Cover", stripe, {0, 0, 0}, {3.3f, 1.0f}, -39, mask->GetTransform());
    maskLook->SetColor({0.36f, 0.21f, 0.17f, 1});
    game->EatMask = mask->GetTransform();

    auto* fit = cameraObject->AddComponent<FoolCameraFit>();
    fit->LimitCameraWidth = true;
    // The fit gets the four track lines, so it can be set up only after the loop that makes them.
    fit->NoteAnchors = anchors;

    // The interface over the field.
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("FoolCanvas");
    Engine::Transform* root = canvas->GetTransform();
    game->LevelText = Text(root, "", 56, {-700, 470}, {480, 90});
    // The dark back keeps its full size, while the bar stretched inside it shrinks by its fill
    // amount; the uncovered part shows the time already lost.
    auto* barBack = Engine::GameObject::CreateUI("HPBack", root);
    barBack->GetRectTransform()->SetSizeDelta({900, 30});
    barBack->GetRectTransform()->SetAnchoredPosition({0, 470});
    barBack->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.5f});
    auto* bar = Engine::GameObject::CreateUI("HPBar", barBack->GetTransform());
    Stretch(bar);
    auto* barImage = bar->AddComponent<Engine::Image>();
    barImage->SetSprite(Engine::Sprite::Create(Engine::Texture2D::WhiteTexture()));
    barImage->SetType(Engine::ImageType::Filled);
    barImage->SetFillMethod(Engine::FillMethod::Horizontal);
    barImage->SetColor({1.0f, 0.62f, 0.25f, 1});
    game->HPBar = barImage;
    // Puts each key's letter under its track. One world unit is 1920 / 17.78 = 108 canvas units,
    // so D at x = -2.25 lands at -243. The letters line up with the tracks as long as the camera
    // shows that width.
    for (int k = 0; k < FoolGame::MAX_TRACK; ++k) {
        static constexpr const char* names[] = {"D", "F", "J", "K"};
        // Track k sits at world x (k - 1.5) × 1.5 of a 17.8-unit wide view.
        Text(root, names[k], 44, {(static_cast<float>(k) - 1.5f) * TrackWidth * 1920 / (ViewHeight * 16 / 9), -500},
             {120, 60}, {1, 0.9f, 0.8f, 0.7f});
    }
    // Transparent and inactive until ShowCombo wakes it; UpdateEffects then drives its scale and
    // alpha.
    game->ComboText = Text(root, "", 120, {0, 250}, {600, 160}, {1, 0, 0, 0});
    game->ComboText->GetGameObject()->SetActive(false);
    auto* loading = Engine::GameObject::CreateUI("Loading", root);
    Stretch(loading);
    loading->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.6f});
    Text(loading->GetTransform(), Translation::Lang::Get("fool2025.loading"), 64, {0, 0}, {1200, 120});
    // Start shows it and BeginAfterLoading hides it again, so a game without a playable chart
    // leaves it off.
    loading->SetActive(false);
    game->Loading = loading;

    Engine::Button* news = PlaceButton(root, Translation::Lang::Get("fool2025.news"), {1, 1}, {-150, -60}, {240, 80});
    auto* newsAction = news->GetGameObject()->AddComponent<FoolSceneAction>();
    // The click handler keeps a Ref and not the bare pointer, so a click after the component is
    // destroyed does nothing.
    Engine::Ref<FoolSceneAction> newsRef = newsAction;
    news->OnClick().Subscribe([newsRef] {
        if (auto* a = newsRef.Get())
            a->OpenNews();
    });

    const Panel succeed = BuildPanel(root, FoolGame::Status::Succeed, bgm, game);
    const Panel fail = BuildPanel(root, FoolGame::Status::Failed, bgm, game);
    game->SucceedPanel = succeed.root;
    game->FailPanel = fail.root;
    // In the order of CharaStage: index 0 is the picture for the early levels, index 1 the one
    // after a quarter of the authored levels.
    game->CharaStages = {LoadSprite("Fool/Chara1"), LoadSprite("Fool/Chara2")};

    effect->BGM = bgm;
    effect->Volume = volume;
    // The references are complete now, so the game's Start can read them.
    gameObject->SetActive(true);
}

// A still page made of interface elements alone: the camera just supplies the paper-coloured
// background, and the one way on is the button back to the main menu.
void BuildNews() {
    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.93f, 0.91f, 0.86f, 1});
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("NewsCanvas");
    Engine::Transform* root = canvas->GetTransform();
    auto* paper = Engine::GameObject::CreateUI("Paper", root);
    paper->GetRectTransform()->SetSizeDelta({1280, 720});
    paper->GetRectTransform()->SetAnchoredPosition({0, 60});
    auto* picture = paper->AddComponent<Engine::Image>();
    picture->SetSprite(LoadSprite("Fool/News"));
    // The picture is fitted into the 1280 × 720 box without distortion, whatever its own
    // proportions.
    picture->SetPreserveAspect(true);
    Text(root, Translation::Lang::Get("fool2025.news.title"), 72, {0, 460}, {1700, 110}, {0.1f, 0.1f, 0.1f, 1});
    Text(root, Translation::Lang::Get("fool2025.news.body"), 40, {0, -380}, {1500, 120}, {0.15f, 0.15f, 0.15f, 1});
    Engine::Button* back = PlaceButton(root, Translation::Lang::Get("fool2025.news.back"), {0.5f, 0}, {0, 80}, {420, 90});
    back->OnClick().Subscribe([] {
        // A scene change that throws is logged here, so the exception does not escape into the
        // button's event.
        try {
            ScenesControl::Cutscene::Run("MainScene", "", ScenesControl::LoadingArgs::Default());
        } catch (const std::exception& e) {
            Engine::Log::Error("The news page did not lead back: {}", e.what());
        }
    });
}

} // namespace

// Stores the builders under their scene names and builds nothing itself. It has to run before
// anything asks for these scenes by name, the retry button included.
void RegisterFoolScenes() {
    Engine::SceneManager::RegisterScene(FoolGamePlay::SceneName, [](Engine::Scene) { BuildShop(); });
    Engine::SceneManager::RegisterScene(FoolSceneAction::NewsScene, [](Engine::Scene) { BuildNews(); });
}

// Assembles the button while it is inactive and activates it at the end, so AFVisibility makes its
// decision with the image, the button and the click action already in place.
Engine::GameObject* AddDuckButton(Engine::Transform* parent) {
    auto* object = Engine::GameObject::CreateUI(DuckButtonName, parent);
    // Hidden from the start unless the event runs (AFVisibility decides when it wakes).
    object->SetActive(false);
    object->AddComponent<AFVisibility>();
    auto* rect = object->GetRectTransform();
    // Both anchors are on the parent's bottom left corner, so the button keeps its 200 × 200 size
    // and its distance from that corner at any screen size.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetSizeDelta({200, 200});
    rect->SetAnchoredPosition({170, 190});
    auto* image = object->AddComponent<Engine::Image>();
    image->SetSprite(LoadSprite("Fool/Duck"));
    image->SetPreserveAspect(true);
    auto* button = object->AddComponent<Engine::Button>();
    auto* duck = object->AddComponent<DazivDuckButton>();
    Engine::Ref<DazivDuckButton> ref = duck;
    // The button just passes the click on; what happens then is up to DazivDuckButton, reached
    // through a Ref in case it has been destroyed.
    button->OnClick().Subscribe([ref] {
        if (auto* d = ref.Get())
            d->OnClick();
    });
    // Ends the hidden set-up begun above. The returned object can still be inactive, so callers
    // should not take it as visible.
    object->SetActive(true);
    return object;
}

} // namespace Fool
