// The play-loading screen: the launched chart shown while the play scene loads, its animations and the template.
#include "src/Play/PlayLoadScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIFactory.h"
#include "src/Audio/SndPlayer.h"
#include "src/Charts/BeatmapModelExtension.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/Charts/GameSettings.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/Integration/Cirrova.h"
#include "src/PlatformControl/Window/WindowTitleManager.h"
#include "src/Play/ThemeControllers.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/SongList/SongDifficultyUtil.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/UIMembers.h"
#include "src/Tweska/Core/VexInstantAnimatorExtension.h"
#include "src/Tweska/DSL/DSL.h"
#include "src/Tweska/DSL/VAni.h"
#include "src/UI/FontControl/FontReplacer.h"
#include "src/Util/InputUtils.h"
#include "src/Util/GameRules/ImageExtension.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Play {

namespace {

namespace DSL = Tweska::DSL;
using Tweska::Core::VexInstantAnimator;
namespace Members = Tweska::Members;

// White with no alpha, not black, so a fade to or from white text changes only the opacity.
constexpr Engine::Color kClearWhite{1, 1, 1, 0};
constexpr Engine::Color kWhite{1, 1, 1, 1};
constexpr Engine::Color kA180{1, 1, 1, 180.0f / 255.0f};
constexpr Engine::Color kBackgroundShown{58.0f / 255.0f, 58.0f / 255.0f, 58.0f / 255.0f, 1};
constexpr Engine::Color kBackgroundHidden{0, 0, 0, 0};
// At this scale the 1960 by 1120 frame shows as 882 by 504 design units.
constexpr float kJacketScale = 0.45f;
// Between the widest credit title and the values' column.
constexpr float kCreditGap = 28;

// True for an empty string too. The characters are taken as unsigned char because isspace is
// undefined for negative values, which UTF-8 bytes can be where char is signed.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// A picture of the catalogue as a sprite, or none when it cannot be loaded.
std::shared_ptr<Engine::Sprite> LoadPicture(const std::string& uri) {
    // No picture named is an ordinary case and gives none without the warning below.
    if (uri.empty()) {
        return nullptr;
    }
    try {
        auto texture = General::ResUtils::LoadVeximg(uri)->ToTexture2D();
        return texture ? Engine::Sprite::Create(texture) : nullptr;
    } catch (const std::exception& e) {
        Engine::Log::Warning("play loading: no picture at {}: {}", uri, e.what());
        return nullptr;
    }
}

// A failure in reading the value or in the catalogue lookup leads to the fallback: difficulty
// "Hard" with value "7" gives "Hard 7", and with no value just "Hard".
std::string DifficultyText(const Charts::LaunchChart& level) {
    try {
        const double value = Charts::BeatmapMetaExtension::DifficultyValueF64(level.DifficultyValue);
        return SongList::SongDifficultyUtil::GetFullSongDifficultyText(level.BeatmapID, level.Difficulty, value,
                                                                       false);
    } catch (const std::exception&) {
        // A chart outside the catalogue (a test launch): its own names.
        return level.DifficultyValue.empty() ? level.Difficulty : level.Difficulty + " " + level.DifficultyValue;
    }
}

// Prefers the catalogue's composer; when the lookup throws, the chart's own metadata is used, so
// the screen still opens for a chart that is not catalogued.
std::string ComposerOf(const Charts::LaunchChart& level) {
    try {
        const auto& info = General::Catalogue::BeatmapUtils::GetChartInfo(level.BeatmapID);
        return General::Catalogue::BeatmapUtils::GetComposer(info.ChartInfo);
    } catch (const std::exception&) {
    }
    return level.MetaData.Composer;
}

// The title service is optional: an empty function means the plain title from the metadata.
std::string SongTitleOf(const Charts::LaunchChart& level) {
    const auto& title = Charts::LaunchServices::Current().SongTitle;
    return title ? title(level.MetaData) : level.MetaData.Title;
}

// Shifts a label's anchored x, keeping y.
void SetX(Engine::Label* label, float x) {
    auto* rect = label->GetRectTransform();
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

} // namespace

// Stamps the click on the same unscaled clock that Update compares with, so the time scale does
// not alter the window. Clearing DontSkipChart keeps a second press from an earlier launch from
// counting for this one.
void PlayLoadScreen::MarkStartClick() {
    StartPlayClickTime = Engine::Time::UnscaledTimeAsDouble();
    Charts::GameSettings::DontSkipChart = false;
}

// Appear comes first because it picks the frame and places the titles that the animation then
// moves. The upload runs beside the animation, and Update waits for both before the scene is
// loaded.
void PlayLoadScreen::Awake() {
    Appear();
    StartUpload();
    PlayShowAnimation();
    if (CutScene != nullptr) {
        // The returned id is kept for OnDestroy, since the handler holds this.
        sceneLoaded_ = CutScene->WhenSceneLoaded.Subscribe([this] { FinishAnimation(); });
    }
}

// Without this a later scene event would call into a destroyed screen. An id of 0 stands for no
// subscription.
void PlayLoadScreen::OnDestroy() {
    if (CutScene != nullptr && sceneLoaded_ != 0) {
        CutScene->WhenSceneLoaded.Unsubscribe(sceneLoaded_);
        sceneLoaded_ = 0;
    }
}

// Fills the screen from the launched chart. With none launched it logs and leaves the template's
// empty labels; Awake still goes on to the upload and the animation.
void PlayLoadScreen::Appear() {
    UI::FontReplacer::ReplaceFontsInChild(GetTransform());
    PlatformControl::WindowTitleManager::Instance().SetTitleState(
        PlatformControl::WindowTitleState::StartPlayLoading);
    const auto pack = Charts::BeatmapLauncher::CurrentResPack;
    if (!pack) {
        Engine::Log::Error("the play-loading screen shows no chart: none was launched");
        return;
    }
    const Charts::LaunchChart& level = pack->BindingLevel;
    const std::string jacketUri =
        level.MetaData.SquareArtworkUri.empty() ? level.MetaData.IllustrationUri : level.MetaData.SquareArtworkUri;
    const auto jacket = LoadPicture(jacketUri);
    // When the illustration doubles as the jacket, the sprite already loaded is shared and not
    // loaded a second time.
    const auto illustration =
        jacketUri == level.MetaData.IllustrationUri ? jacket : LoadPicture(level.MetaData.IllustrationUri);
    // Decided by the loaded picture's size, not by which address it came from: a 1920 by 1080
    // picture given as square artwork still gets the wide frame. A jacket that did not load counts
    // as not square.
    square_ = jacket && jacket->GetRect().width == jacket->GetRect().height;
    JacketBack->GetGameObject()->SetActive(!square_);
    SquareJacketBack->GetGameObject()->SetActive(square_);
    if (square_) {
        SquareJacket->SetSprite(jacket);
    } else if (jacket) {
        Jacket->SetSprite(jacket);
        Util::GameRules::ImageExtension::SetNativeSizeWithOriginRatio(*Jacket, 1920, 1080);
    }
    Background->SetSprite(illustration);

    SongTitle->SetText(SongTitleOf(level));
    Difficulty->SetText(DifficultyText(level));
    Composer->SetText(ComposerOf(level));
    Charter->SetText(level.Beatmapper);
    Illustrator->SetText(level.MetaData.Illustrator);
    ComposerTitle->SetText(Translation::Lang::Get("LoadScreen.Composor"));
    CharterTitle->SetText(Translation::Lang::Get("LoadScreen.ChartDesigner"));
    IllustratorTitle->SetText(Translation::Lang::Get("LoadScreen.Illustrator"));
    // With no illustrator the charter moves up into the middle row, so no gap is left between the
    // credits. The texts have to be copied before the charter's own row is emptied.
    if (level.MetaData.Illustrator.empty()) {
        IllustratorTitle->SetText(CharterTitle->Text());
        Illustrator->SetText(Charter->Text());
        CharterTitle->SetText("");
        Charter->SetText("");
    }
    // The column starts where the chosen frame allows. Start reads this x back to place the
    // values, so it has to be set by then.
    const float x = square_ ? SquarePadding : Padding;
    for (Engine::Label* title : {ComposerTitle, IllustratorTitle, CharterTitle}) {
        SetX(title, x);
    }
    // Unlike the illustrator test above, a name made only of spaces also counts as missing here.
    if (IsBlank(level.Beatmapper)) {
        CharterTitle->SetText("");
    }
    BaseThemeController::Current = level.UITheme;
}

// Sets the flag that Update waits for. With no login or no uploader it is set at once; otherwise
// the screen would never move on.
void PlayLoadScreen::StartUpload() {
    if (!Integration::Cirrova::IsEnableAndLogin() || !UploadDeviceInfo) {
        deviceInfoUploaded_->store(true);
        return;
    }
    // The job holds its own copies of the flag pointer and the function, not this, because the
    // pool thread may still be running when the screen is destroyed.
    Engine::ThreadPool::Instance().Post([done = deviceInfoUploaded_, upload = UploadDeviceInfo] {
        try {
            upload(std::chrono::milliseconds(1500));
        } catch (const std::exception& e) {
            Engine::Log::Error("uploading the device information failed: {}", e.what());
        }
        // Reached after a caught failure as well, so a failed upload delays the play but does not
        // block it.
        done->store(true);
    });
}

// Runs in two stages: the background, jacket and song title come in, then the credits replace the
// title and difficulty. A closing event sets animationDone_, which Update polls.
void PlayLoadScreen::PlayShowAnimation() {
    auto* jacketBack = JacketBack->GetRectTransform();
    auto* squareBack = SquareJacketBack->GetRectTransform();
    const Engine::Vector3 hidden{0, 0, 0};
    const Engine::Vector3 shown{kJacketScale, kJacketScale, kJacketScale};
    // Both frames are animated although Appear left only one active, so the sequence needs no case
    // for square_.
    const VexInstantAnimator first = DSL::VAni::Make(
        0.25f / DSL::VQuad(Background, Members::Image::Color, kBackgroundHidden, kBackgroundShown),
        0.5f / DSL::VBackOut(jacketBack, Members::RectTransform::LocalScale, hidden, shown),
        0.5f / DSL::VBackOut(squareBack, Members::RectTransform::LocalScale, hidden, shown),
        0.5f / DSL::VQuad(SongTitle, Members::Label::Color, kClearWhite, kWhite),
        0.5f / DSL::VQuad(Difficulty, Members::Label::Color, kClearWhite, kA180),
        (0.5f / DSL::VCircOut(SongTitle->GetRectTransform(), Members::RectTransform::AnchoredPosition,
                              Engine::Vector2{0, 250}, Engine::Vector2{0, 0})) -
            Tweska::Core::BlendingMode::Additive);
    std::vector<VexInstantAnimator> second;
    for (Engine::Label* title : {ComposerTitle, IllustratorTitle, CharterTitle}) {
        second.push_back(0.5f / DSL::VQuad(title, Members::Label::Color, kClearWhite, kA180));
        // The titles slide in from 250 to the left of the x given by Appear, again as an offset.
        second.push_back((0.5f / DSL::VQuadOut(title->GetRectTransform(), Members::RectTransform::AnchoredPosition,
                                               Engine::Vector2{-250, 0}, Engine::Vector2{0, 0})) -
                         Tweska::Core::BlendingMode::Additive);
    }
    // The values only fade. Start sets their x after this sequence has been set up, so nothing
    // here depends on their position.
    for (Engine::Label* value : {Composer, Illustrator, Charter}) {
        second.push_back(0.5f / DSL::VQuad(value, Members::Label::Color, kClearWhite, kWhite));
    }
    second.push_back(0.5f / DSL::VQuad(SongTitle, Members::Label::Color, kWhite, kClearWhite));
    second.push_back(0.5f / DSL::VQuad(Difficulty, Members::Label::Color, kA180, kClearWhite));
    second.push_back((0.5f / DSL::VQuadOut(SongTitle->GetRectTransform(), Members::RectTransform::AnchoredPosition,
                                           Engine::Vector2{0, 0}, Engine::Vector2{250, 0})) -
                     Tweska::Core::BlendingMode::Additive);
    // The delay holds the song title on screen for a second before the credits take its place.
    const VexInstantAnimator group2 = DSL::VAni::Make(second).Delayed(1.0f);
    const VexInstantAnimator done = Tweska::Core::AsTweskaKeyEvent([this] { animationDone_ = true; }, 0.05f);
    // The closing event captures this, so the sequence is tied to the object's life, while
    // DontStopOnLoad keeps a scene load from cutting it short.
    first.Then(group2)
        .Then(done)
        .UsingResetMode(Tweska::Core::AnimationResetMode::ResetToInitialState)
        .DontStopOnLoad()
        .BindLifeCycle(GetGameObject())
        .PlayImmediately();
}

// Puts the three values in one column. It relies on Awake having set the titles' texts and x: with
// titles at x = 100 and the widest 180 wide, each value goes to 100 + 180 + 28 = 308.
void PlayLoadScreen::Start() {
    std::array<Engine::Label*, 3> titles{ComposerTitle, CharterTitle, IllustratorTitle};
    std::array<Engine::Label*, 3> values{Composer, Charter, Illustrator};
    float widest = 0;
    for (Engine::Label* title : titles) {
        // The layout is rebuilt first so that the width is measured on the text just set, not on
        // the template's empty one.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(title->GetRectTransform());
        widest = std::max(widest, title->PreferredWidth());
    }
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto* rect = values[i]->GetRectTransform();
        const float titleX = titles[i]->GetRectTransform()->AnchoredPosition().x;
        rect->SetAnchoredPosition({titleX + widest + kCreditGap, rect->AnchoredPosition().y});
    }
}

void PlayLoadScreen::Update() {
    // A second press within 0.25 s of the start click sets DontSkipChart: after a click at 10.00 s
    // a press at 10.20 counts and one at 10.30 does not. Testing the flag first keeps further
    // presses from repeating the sound.
    if (Util::InputUtils::IsAnyProducedThisFrame() && !Charts::GameSettings::DontSkipChart &&
        Engine::Time::UnscaledTimeAsDouble() - StartPlayClickTime <= 0.25) {
        if (auto* snd = Audio::SndPlayer::Instance()) {
            snd->Play(SecondPressSound, Sonvare::Model::VolumePreset::UIVolume, -1.0f);
        }
        // Outside the sound check, so the press counts even when there is no sound player.
        Charts::GameSettings::DontSkipChart = true;
    }
    // Both conditions stay true on later frames, so loaderCalled_ is what limits the load to one
    // call. It is set before the call, which also covers a call that leads back here.
    if (animationDone_ && DeviceInfoUploaded() && !loaderCalled_) {
        loaderCalled_ = true;
        if (CutScene != nullptr) {
            CutScene->LoadTargetScene();
        }
    }
}

// Runs when the cutscene reports the scene loaded. SongTitle and Difficulty are left out, as the
// show animation has already faded them.
void PlayLoadScreen::FinishAnimation() {
    std::vector<VexInstantAnimator> parts;
    parts.push_back(0.5f / DSL::VQuad(Background, Members::Image::Color, kBackgroundShown, kBackgroundHidden));
    const Engine::Vector3 shown{kJacketScale, kJacketScale, kJacketScale};
    for (Engine::Image* back : {JacketBack, SquareJacketBack}) {
        parts.push_back(0.25f / DSL::VQuad(back->GetRectTransform(), Members::RectTransform::LocalScale, shown,
                                             Engine::Vector3{0, 0, 0}));
    }
    for (Engine::Label* label : {ComposerTitle, Composer, IllustratorTitle, Illustrator, CharterTitle, Charter}) {
        // Starts from the label's present colour, because titles rest at alpha 180/255 and values
        // at full white; a fixed start would make one group jump.
        parts.push_back(0.25f / DSL::VQuad(label, Members::Label::Color, label->Color(), kClearWhite));
    }
    // The final callback captures this pointer and not the component. Destroying the object at the
    // end also brings OnDestroy, which drops the subscription.
    Engine::GameObject* object = GetGameObject();
    DSL::VAni::Make(parts)
        .Delayed(0.5f)
        .DontStopOnLoad()
        .BindLifeCycle(object)
        .Play([object] { Engine::Object::Destroy(object); });
}

namespace {

// With the pivot at the left edge, at is where the text begins, measured from the parent's centre,
// and a longer text grows to the right; the credit columns depend on that. Labels start
// transparent and become visible through the show animation.
Engine::Label* AddLabel(Engine::Transform* parent, const std::string& name, float size, Engine::Vector2 at,
                        Engine::Vector2 box, Engine::TextAnchor alignment) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, "", size);
    label->GetGameObject()->SetName(name);
    label->SetRichText(true);
    label->SetAlignment(alignment);
    label->SetColor(kClearWhite);
    auto* rect = label->GetRectTransform();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0, 0.5f});
    rect->SetSizeDelta(box);
    rect->SetAnchoredPosition(at);
    return label;
}

// Here at places the panel relative to the parent's centre, so {0, 0} centres a picture in its
// frame.
Engine::Image* AddImage(Engine::Transform* parent, const std::string& name, Engine::Color color, Engine::Vector2 at,
                        Engine::Vector2 size) {
    Engine::Image* image = Engine::UIFactory::CreatePanel(parent, color);
    image->GetGameObject()->SetName(name);
    auto* rect = image->GetRectTransform();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return image;
}

// Builds the whole screen in code. The order of creation matters: the cover, the background, the
// frames and the labels are added from back to front.
void BuildPlayLoading(Engine::GameObject& root) {
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
    // A very high order, so canvases with lower ones stay beneath the loading screen.
    canvas->SetSortingOrder(32000);
    auto* scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    root.AddComponent<Engine::GraphicRaycaster>();
    Engine::Transform* t = root.GetTransform();

    // Black behind everything, so the old scene never shows through the fading illustration.
    Engine::Image* cover = Engine::UIFactory::CreatePanel(t, {0, 0, 0, 1});
    auto* coverRect = cover->GetRectTransform();
    coverRect->SetAnchorMin({0, 0});
    coverRect->SetAnchorMax({1, 1});
    coverRect->SetOffsetMin({0, 0});
    coverRect->SetOffsetMax({0, 0});
    Engine::Image* background = Engine::UIFactory::CreatePanel(t, kBackgroundHidden);
    background->GetGameObject()->SetName("Background");
    auto* backgroundRect = background->GetRectTransform();
    // Anchors at opposite corners with zero offsets stretch the picture over the whole canvas at
    // any aspect ratio.
    backgroundRect->SetAnchorMin({0, 0});
    backgroundRect->SetAnchorMax({1, 1});
    backgroundRect->SetOffsetMin({0, 0});
    backgroundRect->SetOffsetMax({0, 0});

    // The frames are drawn at full design size and scaled to 0.45 by the show animation.
    Engine::Image* jacketBack = AddImage(t, "JacketBack", {1, 1, 1, 0.9f}, {-420, 0}, {1960, 1120});
    jacketBack->GetRectTransform()->SetLocalScale({0, 0, 0});
    // A child of the frame, so it scales and is switched on or off with it. The frame is 40 larger
    // each way, a border of 20 per side that shows as 9 at the final scale.
    Engine::Image* jacket = AddImage(jacketBack->GetTransform(), "Jacket", kWhite, {0, 0}, {1920, 1080});
    Engine::Image* squareBack = AddImage(t, "SquareJacketBack", {1, 1, 1, 0.9f}, {-420, 0}, {1120, 1120});
    squareBack->GetRectTransform()->SetLocalScale({0, 0, 0});
    Engine::Image* square = AddImage(squareBack->GetTransform(), "SquareJacket", kWhite, {0, 0}, {1080, 1080});

    // Appear, PlayShowAnimation and Start use these pointers without testing them, so a new label
    // or image must be assigned here as well. Only CutScene may be null.
    auto* screen = root.AddComponent<PlayLoadScreen>();
    screen->CutScene = root.AddComponent<ScenesControl::Cutscene>();
    screen->Background = background;
    screen->JacketBack = jacketBack;
    screen->Jacket = jacket;
    screen->SquareJacketBack = squareBack;
    screen->SquareJacket = square;
    const auto left = Engine::TextAnchor::MiddleLeft;
    screen->SongTitle = AddLabel(t, "SongTitle", 76, {120, 70}, {900, 110}, left);
    screen->Difficulty = AddLabel(t, "Difficulty", 40, {124, -20}, {900, 60}, left);
    // Holds the addresses of the screen's fields, so the loop fills the members themselves. The
    // order is the order on screen, with the illustrator in the middle, where Appear puts the
    // charter when there is no illustrator.
    const std::pair<Engine::Label**, Engine::Label**> rows[] = {{&screen->ComposerTitle, &screen->Composer},
                                                               {&screen->IllustratorTitle, &screen->Illustrator},
                                                               {&screen->CharterTitle, &screen->Charter}};
    // The values' x is set when the screen starts, one column after the widest title.
    float y = 90;
    for (const auto& [title, value] : rows) {
        *title = AddLabel(t, "Title", 34, {120, y}, {520, 56}, left);
        (*title)->SetWrapping(false);
        *value = AddLabel(t, "Value", 40, {560, y}, {760, 56}, left);
        // Gives rows at y = 90, 10 and -70.
        y -= 80;
    }
}

} // namespace

// The Exists test makes a repeated call do nothing, so the template is registered once.
void RegisterPlayLoadingTemplate() {
    if (!Engine::Templates::Exists(PlayLoadScreen::TemplateName)) {
        Engine::Templates::Register(PlayLoadScreen::TemplateName, BuildPlayLoading, true);
    }
}

} // namespace Play
