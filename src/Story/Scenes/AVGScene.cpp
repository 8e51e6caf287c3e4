// The story scene's stage.
#include "src/Story/Scenes/AVGScene.h"

#include "src/AVG/Script/AVGTaskParser.h"
#include "src/AVG/Script/StoryServices.h"
#include "src/AVG/Script/StoryText.h"
#include "src/AVG/Stage/AVGCharacterLayout.h"
#include "src/Format/Localizer.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Audio/SndPlayer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Story/AVGLoader.h"

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <algorithm>
#include <fmt/format.h>

namespace Story {

// Set by Start and cleared by OnDestroy, so it is null while no stage is running.
AVGAdapter* AVGAdapter::Instance = nullptr;

namespace {

using Engine::Color;

// With both anchors at one point, size is the object's own size. With anchors apart it is added to
// the span between them: anchors (0,0) to (1,1) and size (0,0) fill the parent, and the dialogue
// panel's width of -160 leaves it 160 narrower than its parent.
void Place(Engine::GameObject* object, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax, Engine::Vector2 position,
           Engine::Vector2 size) {
    auto* rect = object->GetRectTransform();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

// Raycasts are off so that a full-screen picture, even a transparent one, does not catch the
// clicks meant for the widgets beneath it. The history sheet turns them on again.
Engine::Image* FullScreenImage(Engine::Transform* parent, const char* name, Color color) {
    Engine::GameObject* object = Engine::GameObject::CreateUI(name, parent);
    Place(object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* image = object->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// Does not clamp t; the tweens pass values from 0 to 1.
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Starts slowly: halfway through, the value is 0.25. EaseOutQuad is its mirror, with 0.75 at the
// same point.
float EaseInQuad(float t) {
    return t * t;
}

float EaseOutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}

// Seconds for opening or closing the history, counted in unscaled time.
constexpr float HistoryTransition = 0.25f;
// How far in front of the story's camera the stage lies (the distance depth of field focuses on).
constexpr float StagePlaneDistance = AVGAdapter::SharpFocusDistance;
// Where the history list starts when it slides in and ends when it slides out, relative to its
// shown place at (0, 0).
constexpr Engine::Vector2 HistoryHiddenOffset{0, -300};

// Two parabolas meeting at 0.5: t 0.25 gives 0.125 and t 0.75 gives 0.875.
float EaseInOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
}

// The characters who speak as nobody on stage: narration and the player.
bool IsNarration(const std::string& id) {
    return id == "pb" || id == "w";
}

} // namespace

// A hidden name wins over everything else. An empty alias counts as none. Speaker "w" without an
// alias takes the player's nickname, or an empty text when no nickname source is installed; with
// an alias it is looked up like other characters, under character and alias joined by a dot.
std::string AVGAdapter::GetCharacterName(const AVG::AVGDialogTask& task) {
    if (task.IsNameHidden)
        return Format::Localizer::Get("template.chara.hidden");
    if (!task.AliasID || task.AliasID->empty()) {
        if (task.Character == "w") {
            const auto& nickname = AVG::StoryServices::Current().PlayerNickname;
            return nickname ? nickname() : std::string();
        }
        return Format::Localizer::Get("template.character." + task.Character);
    }
    return Format::Localizer::Get("template.character." + task.Character + "." + *task.AliasID);
}

// Registers a builder that runs when the scene is loaded and makes all objects in code. Within a
// canvas, later siblings lie over earlier ones, so the order of creation below is also the order
// of the layers.
void AVGAdapter::RegisterScene() {
    Engine::SceneManager::RegisterScene(AVGLoader::SceneName, [](Engine::Scene) {
        if (Engine::EventSystem::Current() == nullptr)
            Engine::UIFactory::CreateEventSystem();

        // The camera that films the stage, with its post-processing.
        Engine::GameObject* cameraObject = Engine::GameObject::Create("AVGCamera");
        // The camera's offset, the layer's plane and the canvas plane use the same distance, which
        // is also the distance depth of field starts out focused on.
        cameraObject->GetTransform()->SetPosition({0, 0, -StagePlaneDistance});
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 0, 1});
        auto* layer = cameraObject->AddComponent<Engine::PostProcessLayer>();
        layer->SetPlaneDistance(StagePlaneDistance);
        Engine::GameObject* volumeObject = Engine::GameObject::Create("AVGPostProcess");
        auto* volume = volumeObject->AddComponent<Engine::PostProcessVolume>();
        volume->SetIsGlobal(true);
        auto& profile = *volume->Profile();
        auto& grading = profile.AddSettings<Engine::ColorGrading>();
        // The effects are added with neutral values. SwitchEffects relies on these values: it
        // enables an effect when its value has moved away from neutral.
        for (auto* p : {&grading.brightness, &grading.saturation})
            p->Override(0);
        grading.colorFilter.Override(Color::White());
        auto& depth = profile.AddSettings<Engine::DepthOfField>();
        // Full distance is the neutral value here: SwitchEffects turns the effect on for shorter
        // distances.
        depth.focusDistance.Override(SharpFocusDistance);
        depth.aperture.Override(4);
        depth.focalLength.Override(50);
        auto& vignette = profile.AddSettings<Engine::Vignette>();
        vignette.intensity.Override(0);
        vignette.smoothness.Override(0.4f);
        auto& bloom = profile.AddSettings<Engine::Bloom>();
        bloom.intensity.Override(0);
        bloom.threshold.Override(0.8f);
        profile.AddSettings<Engine::ChromaticAberration>().intensity.Override(0);
        // Starts with all effects off; SwitchEffects decides from the first full Update on.
        for (const auto& settings : profile.Settings())
            settings->enabled.Override(false);

        // The stage: background, the cross-fade's old background, CGs, characters, rain.
        Engine::Canvas* stageCanvas = Engine::UIFactory::CreateCanvas("AVGStage", Engine::CanvasRenderMode::ScreenSpaceCamera);
        stageCanvas->SetWorldCamera(camera);
        stageCanvas->SetPlaneDistance(StagePlaneDistance);
        Engine::Transform* st = stageCanvas->GetTransform();
        // The interface over it.
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("AVGInterface");
        Engine::GameObject* root = canvas->GetGameObject();
        // Kept inactive while it is built, so that the stage does not start or update before its
        // widgets are assigned. The last statement of the builder activates it.
        root->SetActive(false);
        auto* stage = root->AddComponent<AVGAdapter>();
        Engine::Transform* t = root->GetTransform();
        stage->StageCamera = camera;
        stage->PostProcessVolume = volume;

        // The solid dark colour is what shows until the first scene task loads a picture; Scene
        // then sets the colour to white so that the picture is not tinted.
        stage->Background = FullScreenImage(st, "Background", {0.12f, 0.13f, 0.17f, 1});
        stage->OldBackground = FullScreenImage(st, "OldBackground", {1, 1, 1, 0});
        stage->OldBackground->GetGameObject()->SetActive(false);
        stage->CGLayer = Engine::GameObject::CreateUI("CG", st);
        Place(stage->CGLayer, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        stage->CharacterLayer = Engine::GameObject::CreateUI("Characters", st);
        // A layer of no size at the bottom centre, so the x positions computed for the characters
        // are measured from the middle of the screen.
        Place(stage->CharacterLayer, {0.5f, 0}, {0.5f, 0}, {0, 0}, {0, 0});
        Engine::GameObject* rain = Engine::GameObject::CreateUI("Rain", st);
        Place(rain, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        stage->Rain = rain->AddComponent<GraphicComponents::RainController>();
        stage->Rain->SetRainIntensity(0);
        stage->Rain->SetColor({0.78f, 0.84f, 0.95f, 0.75f});

        // The dialogue box: panel, name plate and name, the text, the continue marker.
        Engine::GameObject* panel = Engine::GameObject::CreateUI("DialogPanel", t);
        Place(panel, {0, 0}, {1, 0}, {0, 170}, {-160, 300});
        panel->AddComponent<Engine::Image>()->SetColor({0.05f, 0.06f, 0.1f, 0.82f});
        stage->DialogPanel = panel;
        Engine::GameObject* nameBar = Engine::GameObject::CreateUI("NameBar", panel->GetTransform());
        Place(nameBar, {0, 1}, {0, 1}, {230, 10}, {380, 64});
        stage->NameBar = nameBar->AddComponent<Engine::Image>();
        stage->NameBar->SetColor({0.32f, 0.5f, 0.78f, 1});
        stage->Name = Engine::UIFactory::CreateLabel(nameBar->GetTransform(), "", 36);
        Place(stage->Name->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {-24, 0});
        stage->Name->SetAlignment(Engine::TextAnchor::MiddleLeft);
        stage->Text = Engine::UIFactory::CreateLabel(panel->GetTransform(), "", 40);
        Place(stage->Text->GetGameObject(), {0, 0}, {1, 1}, {0, -20}, {-120, -90});
        stage->Text->SetAlignment(Engine::TextAnchor::UpperLeft);
        stage->Text->SetRichText(true);
        stage->Text->SetWrapping(true);
        stage->Arrow = Engine::UIFactory::CreateLabel(panel->GetTransform(), "▼", 30);
        Place(stage->Arrow->GetGameObject(), {1, 0}, {1, 0}, {-60, 40}, {60, 40});
        stage->Arrow->GetGameObject()->SetActive(false);
        panel->SetActive(false);

        // The choice panel.
        Engine::GameObject* choices = Engine::GameObject::CreateUI("ChoicePanel", t);
        Place(choices, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        choices->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.7f});
        stage->Problem = Engine::UIFactory::CreateLabel(choices->GetTransform(), "", 44);
        Place(stage->Problem->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 303}, {1400, 80});
        stage->Problem->SetAlignment(Engine::TextAnchor::MiddleCenter);
        // Six buttons 110 apart, from y 160 for the first down to -390 for the sixth. Popup fills
        // them from the top and hides the rest, so this is also the largest number of answers it
        // can show.
        for (int i = 0; i < 6; ++i) {
            Engine::Button* button = Engine::UIFactory::CreateButton(choices->GetTransform(), "");
            Place(button->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 160.0f - i * 110.0f}, {900, 90});
            button->GetGameObject()->SetName(fmt::format("Choice{}", i));
            stage->ChoiceButtons.push_back(button);
        }
        choices->SetActive(false);
        stage->ChoicePanel = choices;

        // Made after the dialogue and choice panels, so a cover colour hides them too. The status
        // label, history button and history overlay come later and stay above it.
        stage->CoverImage = FullScreenImage(t, "Cover", {0, 0, 0, 0});
        stage->StatusLabel = Engine::UIFactory::CreateLabel(t, "", 28);
        Place(stage->StatusLabel->GetGameObject(), {1, 1}, {1, 1}, {-220, -40}, {400, 50});
        stage->StatusLabel->SetAlignment(Engine::TextAnchor::MiddleRight);

        // The history button and its overlay: a dimmed sheet holding the list of past lines.
        Engine::Button* historyButton = Engine::UIFactory::CreateButton(t, Format::Localizer::Get("AVG.History"));
        historyButton->GetGameObject()->SetName("HistoryButton");
        Place(historyButton->GetGameObject(), {0, 1}, {0, 1}, {130, -50}, {200, 64});
        // The raw stage pointer is fine here because the button hangs under the same root object
        // as the stage and goes away with it.
        historyButton->OnClick().Subscribe([stage] { stage->OpenHistoryView(); });
        Engine::Image* sheet = FullScreenImage(t, "HistoryOverlay", {0, 0, 0, 0.85f});
        // Catches the clicks, so that widgets under the open history do not react.
        sheet->SetRaycastTarget(true);
        Engine::GameObject* overlay = sheet->GetGameObject();
        stage->HistoryCanvas = overlay->AddComponent<Engine::CanvasGroup>();
        Engine::ScrollRect* list = Engine::UIFactory::CreateScrollView(overlay->GetTransform());
        list->GetGameObject()->SetName("HistoryList");
        Place(list->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1500, 860});
        stage->HistoryListView = list;
        Engine::Button* close = Engine::UIFactory::CreateButton(overlay->GetTransform(), "×");
        close->GetGameObject()->SetName("HistoryClose");
        Place(close->GetGameObject(), {1, 1}, {1, 1}, {-70, -50}, {80, 64});
        close->OnClick().Subscribe([stage] { stage->CloseHistoryView(); });
        overlay->SetActive(false);
        root->SetActive(true);
    });
}

std::function<Sonvare::Service::PlayerManager*()>& AVGAdapter::Players() {
    static std::function<Sonvare::Service::PlayerManager*()> players;
    return players;
}

// The default reads the asset through ResUtils for the lifetime of the scene; assigning to the
// reference replaces it. A missing asset gives no value, not an exception. The bytes are copied,
// so the result does not depend on the asset staying loaded.
std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)>& AVGAdapter::ReadAudio() {
    static std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)> read =
        [](const std::string& uri) -> std::optional<std::vector<std::uint8_t>> {
        const auto asset = General::ResUtils::LoadRes<Engine::TextAsset>(uri, Quenta::ResUsage::Scene());
        if (!asset)
            return std::nullopt;
        const auto bytes = asset->Bytes();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    return read;
}

// Runs before the first Update, which parses the script. The preload hook and the tracks must be
// ready by then.
void AVGAdapter::Start() {
    Instance = this;
    SetInstance(this);
    if (PostProcessVolume) {
        const auto& profile = *PostProcessVolume->Profile();
        // Pointers into the volume's profile. They stay null without a volume, so code that uses
        // an effect tests its pointer first.
        ColorGrading = profile.GetSetting<Engine::ColorGrading>();
        DepthOfField = profile.GetSetting<Engine::DepthOfField>();
        ChromaticAberration = profile.GetSetting<Engine::ChromaticAberration>();
        Bloom = profile.GetSetting<Engine::Bloom>();
        Vignette = profile.GetSetting<Engine::Vignette>();
    }
    CreateTracks();
    // Lets the parser load backgrounds ahead of their scene tasks; ShowPicture later finds them in
    // textures_ under the same key. A picture that fails is logged and does not stop the parsing.
    // The hook captures this, so OnDestroy has to clear it.
    AVG::AVGTaskParser::PreloadBackground() = [this](const std::string& key, const std::string& path) {
        try {
            textures_.LoadFromVeximgIfAbsent(key, path);
        } catch (const std::exception& e) {
            Engine::Log::Warning("{}  cannot be loaded: {}", path, e.what());
        }
    };
}

void AVGAdapter::OnDestroy() {
    // The time scale is global: without this, leaving during fast forward would make the next
    // scene run at that speed.
    if (fastForward_)
        SetFastForward(false);
    // Cleared only if it still points here, since another stage may have registered itself before
    // this one is destroyed.
    if (Instance == this)
        Instance = nullptr;
    if (AVGStage::Instance() == this)
        SetInstance(nullptr);
    AVG::AVGTaskParser::PreloadBackground() = nullptr;
    // Dropped without running their callbacks. It comes before DisposeTracks, whose Release would
    // otherwise run the pending callbacks of the fades on a stage that is going away.
    tweens_.clear();
    DisposeTracks();
    textures_.Dispose();
}

// Without an audio service both tracks stay null, and Music and Volume then finish at once, so the
// story goes on. The players start at volume 0 because Music fades them up after loading a file.
void AVGAdapter::CreateTracks() {
    Sonvare::Service::PlayerManager* players = Players() ? Players()() : nullptr;
    if (!players) {
        Engine::Log::Warning("[AVG] no audio service: the story plays without music");
        return;
    }
    try {
        for (auto* track : {&BGM, &BGS}) {
            *track = players->CreateJuceAudioSourcePlayer(0);
            (*track)->SetLoop(true);
            (*track)->SetVolumePreset(Sonvare::Model::VolumePreset::BGMVolume);
            (*track)->SetVolume(0);
        }
        // The level both tracks fade up to until a volume task changes it.
        CurrentBGMVolume = CurrentBGSVolume = players->GetVolume(Sonvare::Model::VolumePreset::BGMVolume);
    } catch (const std::exception& e) {
        Engine::Log::Error("[AVG] the story's music players cannot be made: {}", e.what());
        // An exception may come after the first track was made. Dropping both keeps the state
        // simple: either both exist or neither does.
        DisposeTracks();
    }
}

void AVGAdapter::DisposeTracks() {
    for (auto* track : {&BGM, &BGS})
        if (*track) {
            // The steps of a fade hold the raw player pointer, so they must be removed before the
            // player is freed.
            Release(track->get());
            (*track)->Dispose();
            track->reset();
        }
}

void AVGAdapter::Fail(const std::exception& e) {
    Engine::Log::Error("[AVG] {}", e.what());
}

void AVGAdapter::SetFastForward(bool on) {
    // Turning it on twice would store the fast scale in scaleBefore_, and the normal speed could
    // not be restored.
    if (on == fastForward_)
        return;
    fastForward_ = on;
    if (on) {
        scaleBefore_ = Engine::Time::TimeScale();
        Engine::Time::SetTimeScale(FastForwardScale);
    } else {
        Engine::Time::SetTimeScale(scaleBefore_);
    }
    if (StatusLabel)
        StatusLabel->SetText(on ? ">> x8" : "");
}

bool AVGAdapter::IsHistoryOpen() const {
    return HistoryCanvas && HistoryCanvas->GetGameObject()->ActiveSelf();
}

void AVGAdapter::AddHistoryRows() {
    Engine::RectTransform* content = HistoryListView->Content();
    // historyRows_ counts the entries that already have a label, so opening again adds rows just
    // for the lines spoken since. Entries in history_ are therefore appended, not changed or
    // removed.
    for (; historyRows_ < history_.size(); ++historyRows_) {
        const AVG::AVGHistoryItem& item = history_[historyRows_];
        // A turn's first row carries the speaker's name, the rows after it are indented under it.
        const std::string text = item.IsFirstLine && !item.Character.empty()
                                     ? fmt::format("<b><color=#8fb4ff>{}</color></b>   {}", item.Character, item.Line)
                                     : fmt::format("      {}", item.Line);
        Engine::Label* row = Engine::UIFactory::CreateLabel(content, text, 34);
        row->SetRichText(true);
        row->SetAlignment(Engine::TextAnchor::MiddleLeft);
        row->GetGameObject()->GetRectTransform()->SetSizeDelta({1440, 50});
    }
}

void AVGAdapter::OpenHistoryView() {
    if (openingHistory_ || !HistoryCanvas || IsHistoryOpen())
        return;
    // Set during both the opening and the closing slide, so that neither can start while the other
    // is moving the same list.
    openingHistory_ = true;
    AddHistoryRows();
    HistoryCanvas->GetGameObject()->SetActive(true);
    // Position 0 is the bottom of the list, where the newest lines are. The steps below set it
    // again so that the list stays there during the slide.
    HistoryListView->SetVerticalNormalizedPosition(0);
    auto* rect = HistoryListView->GetGameObject()->GetRectTransform();
    // Unscaled, so the slide takes the same time during fast forward. Halfway, the eased value is
    // 0.75: the sheet has alpha 0.75 and the list is at y -75, up from -300.
    Play(
        HistoryTransition,
        [this, rect](float p) {
            const float e = EaseOutQuad(p);
            HistoryCanvas->SetAlpha(e);
            rect->SetAnchoredPosition({HistoryHiddenOffset.x * (1 - e), HistoryHiddenOffset.y * (1 - e)});
            HistoryListView->SetVerticalNormalizedPosition(0);
        },
        [this] { openingHistory_ = false; }, true);
}

void AVGAdapter::CloseHistoryView() {
    if (openingHistory_ || !IsHistoryOpen())
        return;
    openingHistory_ = true;
    auto* rect = HistoryListView->GetGameObject()->GetRectTransform();
    Play(
        HistoryTransition,
        [this, rect](float p) {
            const float e = EaseOutQuad(p);
            HistoryCanvas->SetAlpha(1 - e);
            rect->SetAnchoredPosition({HistoryHiddenOffset.x * e, HistoryHiddenOffset.y * e});
        },
        [this] {
            openingHistory_ = false;
            // Hidden at the end of the slide, so IsHistoryOpen still answers true while it fades
            // and the story takes no press until it is gone.
            HistoryCanvas->GetGameObject()->SetActive(false);
        },
        true);
}

// Queues an animation that Update advances: step gets the progress up to 1, done runs once after
// it. An unscaled one ignores the time scale, and owner is a tag for Release. With a duration of 0
// or less, step(1) and done run before this returns, which also keeps Update from dividing by
// zero.
void AVGAdapter::Play(float duration, std::function<void(float)> step, std::function<void()> done, bool unscaled,
                      const void* owner) {
    if (duration <= 0) {
        if (step)
            step(1);
        if (done)
            done();
        return;
    }
    tweens_.push_back({duration, 0, unscaled, std::move(step), std::move(done), owner});
}

// Ends the tweens tagged with owner without jumping to their end values, but still runs their done
// callbacks, so that a task waiting for one is not left hanging.
void AVGAdapter::Release(const void* owner) {
    std::vector<std::function<void()>> finished;
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        if (it->owner == owner) {
            if (it->done)
                finished.push_back(std::move(it->done));
            it = tweens_.erase(it);
        } else {
            ++it;
        }
    }
    // Run after the loop, because a callback may call Play and grow tweens_, which would
    // invalidate the iterator.
    for (auto& done : finished)
        done();
}

// A timer is a tween without a step. Update counts it along with the animations, so it also ends
// when the stage goes.
void AVGAdapter::After(float seconds, std::function<void()> done, bool unscaled) {
    Play(seconds, {}, std::move(done), unscaled);
}

// The order within a frame is: start the story once, read keys, advance tweens, switch effects,
// type text, handle a press, then update the task machines.
void AVGAdapter::Update() {
    if (!started_) {
        // The first frame, after every object of the scene has woken.
        started_ = true;
        // started_ is already set, so a script that cannot be parsed is not tried again. The story
        // is ended through its callback instead.
        try {
            AVGLoader::StartStory(manager_);
        } catch (const std::exception& e) {
            Fail(e);
            // Taken as a copy, since the callback may lead to a new Load that replaces Callback()
            // while it is running.
            if (auto callback = AVGLoader::Callback())
                callback();
            return;
        }
    }
    const float dt = Engine::Time::DeltaTime();
    const float unscaledDt = Engine::Time::UnscaledDeltaTime();

    // While the history is shown, its keys are the only ones read and the story waits for no press.
    const bool historyOpen = IsHistoryOpen();
    // historyOpen was read before the keys, so the Escape that closes the history does not also
    // leave the story further down in the same frame.
    if (historyOpen) {
        if (Engine::Input::GetKeyDown(Engine::KeyCode::H) || Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
            CloseHistoryView();
    } else if (Engine::Input::GetKeyDown(Engine::KeyCode::H)) {
        OpenHistoryView();
    }
    // F toggles the speed; like Escape below, it has no effect while the history is shown.
    if (!historyOpen && Engine::Input::GetKeyDown(Engine::KeyCode::F))
        SetFastForward(!fastForward_);
    if (!historyOpen && Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        if (auto callback = AVGLoader::Callback())
            callback();
        return;
    }

    // Tweens and timers; finishing ones may add more, which start with the next frame (so that a
    // chain of them takes the sum of its durations).
    for (std::size_t i = 0, running = tweens_.size(); i < running && i < tweens_.size();) {
        // A reference into the vector that is used again after step has run, so a step must not
        // add or remove tweens. That is left to done callbacks.
        Tween& tween = tweens_[i];
        tween.elapsed += tween.unscaled ? unscaledDt : dt;
        // Capped at 1, so the last step lands on the end value: a 0.5 s tween that has reached
        // 0.52 s gets 1, not 1.04.
        const float p = std::min(1.0f, tween.elapsed / tween.duration);
        if (tween.step)
            tween.step(p);
        if (p >= 1) {
            // The callback is moved out and the tween erased before the call, because done may add
            // or release tweens. With three running, the first ending and adding one, running
            // drops to 2 and the new one sits at index 2, outside this frame's loop. The second
            // bound covers callbacks that shrink the vector.
            auto done = std::move(tween.done);
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
            --running;
            if (done)
                done();
            continue;
        }
        ++i;
    }
    // After the tweens, so that the switches follow this frame's values.
    SwitchEffects();

    // The typewriter: units a hundredth of a second apart, plus their pauses.
    if (playStatus_ == 0) {
        // Time left over is carried along, so the pace does not depend on the frame rate. From
        // 0.01, a frame of 0.035 s gives -0.025, and three reveals without pauses bring it to
        // 0.005: three units in that frame.
        nextRevealIn_ -= dt;
        while (playStatus_ == 0 && nextRevealIn_ <= 0)
            RevealNext();
    }
    // How long the complete line has been standing, in scaled time. It falls back to 0 whenever
    // the line is not complete.
    keepTick_ = playStatus_ == 1 ? keepTick_ + dt : 0;
    // Fast forward asks for the next line by itself as soon as the text is complete; otherwise a
    // released key or mouse button does.
    const bool request = fastForward_ ? playStatus_ == 1
                                      : Engine::Input::GetKeyUp(Engine::KeyCode::Space) ||
                                            Engine::Input::GetKeyUp(Engine::KeyCode::Return) ||
                                            Engine::Input::GetMouseButtonUp(0);
    // The line must have stood for more than a quarter of a second, so a press made while the text
    // was still appearing does not skip it. blockInput_ is set while a question is open.
    if (request && !historyOpen && interactable_ && !blockInput_ && keepTick_ > 0.25f)
        ClearLine();

    try {
        // Comes after the tweens and the typewriter, so callbacks that were due this frame have
        // already run.
        manager_.Update();
    } catch (const std::exception& e) {
        // The failing machine has moved past its task; it goes on next frame.
        Fail(e);
    }
}

void AVGAdapter::LoadDialog(AVG::AVGDialogTask& task, Done done, bool interactable) {
    // playStatus_ is 0 while the text is being revealed, 1 when the line is complete and 2 when it
    // is cleared or being cleared.
    if (playStatus_ != 2) {
        // The line still shown is cleared at once (its callback runs) before the new one.
        auto previous = std::move(lineDone_);
        // Emptied, and the status set, before the call below, so that a callback which loads a
        // line itself does not run the same callback twice.
        lineDone_ = nullptr;
        playStatus_ = 2;
        if (previous)
            previous();
    }
    lineDone_ = std::move(done);
    // Points into the task and makes no copy, so the task has to live until ClearLine has dropped
    // the pointer or another line has replaced it.
    units_ = &task.DialogData;
    interactable_ = interactable;
    speaker_ = task.Character;
    const std::string name = GetCharacterName(task);
    Name->SetText(name);
    // Narration by "pb" has no name plate. "w" is treated as narration for the focus below, but
    // keeps its plate with the player's name.
    NameBar->GetGameObject()->SetActive(task.Character != "pb");
    if (IsNarration(task.Character)) {
        ResetFocus();
    } else {
        SetFocus(task.Character);
        if (!task.Emotion.empty())
            UpdateEmotion(task.Character, task.Emotion);
    }
    // History: one row per line feed of the line.
    std::string row;
    bool first = true;
    // Appends the collected row to the history. The speaker heads a row only if it is the first of
    // this line and the speaker differs from the line before: "a", line feed, "b" from a new
    // speaker gives a headed row "a" and an indented row "b".
    auto add = [&] {
        // Narration has no name plate in the box, and none in the history.
        history_.push_back({task.Character == "pb" ? std::string() : name, row, first && task.Character != lastSpeaker_});
        first = false;
        row.clear();
    };
    for (const auto& unit : units_->Characters) {
        if (unit.Char == "\n") {
            add();
            continue;
        }
        // Each unit carries its own opening and closing tags, so a row cut at a line feed is still
        // complete rich text.
        row += *unit.RichTextParameter + unit.Char + *unit.RichTextClosure;
    }
    // The last row has no line feed after it. A line without any gives just this one.
    add();
    // Changed after the rows are added, since add compares with the previous speaker.
    lastSpeaker_ = task.Character;

    revealed_ = 0;
    nextRevealIn_ = 0;
    keepTick_ = 0;
    playStatus_ = 0;
    Arrow->GetGameObject()->SetActive(false);
    Text->SetText("");
    if (!dialogVisible_) {
        DialogPanel->SetActive(true);
        dialogVisible_ = true;
    }
    // Shows the first unit at once instead of leaving the box empty until the next Update.
    RevealNext();
}

// Reveals one unit, or marks the line complete when there are none left. A line without units is
// complete on the first call.
void AVGAdapter::RevealNext() {
    if (playStatus_ != 0 || !units_)
        return;
    if (revealed_ >= static_cast<int>(units_->Characters.size())) {
        playStatus_ = 1;
        nextRevealIn_ = 0;
        // The marker comes half a second later. The state is tested again then, because the line
        // may have been cleared in the meantime.
        if (interactable_)
            After(0.5f, [this] {
                if (playStatus_ == 1 && interactable_)
                    Arrow->GetGameObject()->SetActive(true);
            });
        return;
    }
    const auto& unit = units_->Characters[static_cast<std::size_t>(revealed_)];
    float pause = 0;
    // The first pause among the unit's actions counts. It is waited out after this unit, before
    // the next one appears.
    for (const auto& action : *unit.Parameters)
        if (action.Type == AVG::TextActionType::Pause) {
            pause = action.Value;
            break;
        }
    ++revealed_;
    // Added to the remainder, not assigned, so that Update can catch up on several units in a slow
    // frame.
    nextRevealIn_ += pause + 0.01f;
    RenderText();
}

// Rebuilds the text from the first unit. Since tags are closed per unit, the text is well-formed
// at any revealed_.
void AVGAdapter::RenderText() {
    std::string text;
    for (int i = 0; i < revealed_; ++i) {
        const auto& unit = units_->Characters[static_cast<std::size_t>(i)];
        text += *unit.RichTextParameter + unit.Char + *unit.RichTextClosure;
    }
    Text->SetText(text);
}

// Status 2 at once stops the typewriter and further presses; text and callback follow a quarter of
// a second later.
void AVGAdapter::ClearLine() {
    playStatus_ = 2;
    Arrow->GetGameObject()->SetActive(false);
    After(0.25f, [this] {
        if (playStatus_ != 2)
            return; // a new line has come meanwhile
        Text->SetText("");
        // The pointer is dropped before the callback, after which the task may no longer be there.
        units_ = nullptr;
        // Moved out before the call, because the callback may load the next line, which stores its
        // own lineDone_.
        auto done = std::move(lineDone_);
        lineDone_ = nullptr;
        if (done)
            done();
    });
}

// Hides the box at once and lights all characters again. The callback waits a quarter of a second
// of unscaled time, so fast forward does not shorten it.
void AVGAdapter::HideDialog(Done done) {
    DialogPanel->SetActive(false);
    dialogVisible_ = false;
    ResetFocus();
    if (done)
        After(0.25f, std::move(done), true);
}

// A name that is refused throws, so the task fails. A picture that is missing or broken is only
// logged, and the image keeps what it showed before.
void AVGAdapter::ShowPicture(Engine::Image* image, const std::string& key, const std::string& asset, bool nativeSize) {
    if (!AVG::StoryText::IsSafeResourceName(key))
        throw std::invalid_argument("refused picture path '" + key + "'");
    bool loaded = false;
    try {
        // The second test accepts a picture that is already held, for example from the preload
        // hook, whatever the load call answers for it.
        loaded = textures_.LoadFromVeximgIfAbsent(key, asset) || textures_.Contains(key);
    } catch (const std::exception& e) {
        Engine::Log::Warning("{}  cannot be loaded: {}", asset, e.what());
    }
    if (!loaded || !textures_.Contains(key)) {
        Engine::Log::Warning("{}  cannot be loaded.", asset);
        return;
    }
    image->SetSprite(textures_.Get(key));
    // Backgrounds pass false and keep filling the screen; characters and CGs take the size of
    // their picture.
    if (nativeSize)
        image->SetNativeSize();
}

// Several IDs may share one asset, so the picture is looked up by asset and emotion: asset "a"
// with emotion "b" is the picture "a/b". The asset's scale is set again at each change.
void AVGAdapter::ApplyEmotion(StageCharacter& character, const std::string& emotion) {
    const std::string asset = AVG::AVGCharacterLayout::GetCharaAssetID(character.ID);
    const std::string key = asset + "/" + emotion;
    const float scale = AVG::AVGCharacterLayout::AssetScale(asset);
    character.Render->GetGameObject()->GetTransform()->SetLocalScale({scale, scale, scale});
    ShowPicture(character.Render, key, "AVG/Character/" + key);
}

// Takes the complete list of who is to be on stage. New characters are made and fade in, known
// ones keep their object, and those not in the list fade out and are destroyed.
void AVGAdapter::UpdatePosition(const std::vector<std::string>& characters) {
    std::vector<StageCharacter> next;
    std::vector<bool> listed(stage_.size(), false);
    std::vector<AVG::AVGCharacterLayout::Slot> slots;
    for (const auto& entry : characters) {
        // "x/smile" is character "x" with emotion "smile"; "x" alone has the emotion "default".
        // Without a slash, substr runs to the end and gives the whole entry.
        const auto slash = entry.find('/');
        const std::string id = entry.substr(0, slash);
        const std::string emotion = slash == std::string::npos ? "default" : entry.substr(slash + 1);
        auto found = std::find_if(stage_.begin(), stage_.end(), [&](const auto& c) { return c.ID == id; });
        StageCharacter record;
        if (found == stage_.end()) {
            Engine::GameObject* object = Engine::GameObject::CreateUI("Character_" + id, CharacterLayer->GetTransform());
            auto* rect = object->GetRectTransform();
            rect->SetAnchorMin({0.5f, 0});
            rect->SetAnchorMax({0.5f, 0});
            // The pivot is the lower left corner, so the x position set below is the character's
            // left edge.
            rect->SetPivot({0, 0});
            record = {id, emotion, object->AddComponent<Engine::Image>()};
            record.Render->SetRaycastTarget(false);
            record.Render->SetColor({1, 1, 1, 0});
            ApplyEmotion(record, emotion);
            Engine::Image* image = record.Render;
            // Stays transparent for half a second and then fades in over another half. Both tweens
            // are tagged with the image, so Release can end them when the character leaves.
            Play(0.5f, {}, [this, image] {
                Play(0.5f, [image](float p) { image->SetColor({1, 1, 1, EaseInQuad(p)}); }, {}, false, image);
            }, false, image);
        } else {
            listed[static_cast<std::size_t>(found - stage_.begin())] = true;
            record = *found;
            record.Emotion = emotion;
        }
        const std::string asset = AVG::AVGCharacterLayout::GetCharaAssetID(id);
        const std::string key = asset + "/" + record.Emotion;
        // Left empty when the picture is not loaded, so the layout is told that the width is
        // unknown.
        std::optional<float> width;
        if (textures_.Contains(key))
            if (const auto sprite = textures_.Get(key))
                width = sprite->GetRect().width;
        slots.push_back({asset, width, AVG::AVGCharacterLayout::AssetScale(asset)});
        next.push_back(record);
    }
    // Computed once all slots are known, since a place depends on the whole row. Characters are
    // put there directly, without a movement.
    const auto targets = AVG::AVGCharacterLayout::Targets(slots);
    for (std::size_t i = 0; i < next.size(); ++i)
        next[i].Render->GetGameObject()->GetRectTransform()->SetAnchoredPosition({targets[i], 0});
    // listed has one flag for each entry of the old stage_, so this loop has to run before stage_
    // is replaced.
    for (std::size_t i = 0; i < stage_.size(); ++i) {
        if (listed[i])
            continue;
        Engine::Image* image = stage_[i].Render;
        Release(image);
        Play(1.0f, [image](float p) { image->SetColor({1, 1, 1, 1 - EaseInQuad(p)}); },
             [this, image] {
                 // The steps hold the raw image pointer, so tweens still tagged with it must go
                 // before the object is destroyed.
                 Release(image);
                 Engine::Object::Destroy(image->GetGameObject());
             },
             false, image);
    }
    stage_ = std::move(next);
}

void AVGAdapter::UpdateEmotion(const std::string& character, const std::string& emotion) {
    // A character that is not on stage is ignored, so a line may come from someone who is not
    // shown.
    for (auto& c : stage_)
        if (c.ID == character) {
            ApplyEmotion(c, emotion);
            return;
        }
}

// Fades the speaker to full brightness and the others to 0.7. If the speaker is not on stage, all
// of them dim. The alpha goes back to the value found at the start.
void AVGAdapter::SetFocus(const std::string& id) {
    for (auto& c : stage_) {
        Engine::Image* image = c.Render;
        const Color from = image->Color();
        const float v = c.ID == id ? 1.0f : 0.7f;
        Play(0.25f, [image, from, v](float p) { image->SetColor(Lerp(from, {v, v, v, from.a}, EaseInQuad(p))); }, {},
             false, image);
    }
}

void AVGAdapter::ResetFocus() {
    for (auto& c : stage_) {
        Engine::Image* image = c.Render;
        const Color from = image->Color();
        Play(0.25f, [image, from](float p) { image->SetColor(Lerp(from, {1, 1, 1, from.a}, EaseInQuad(p))); }, {},
             false, image);
    }
}

void AVGAdapter::Popup(const std::string& question, const std::vector<AVG::AVGChoiceItemData>& items,
                       std::function<void(const std::string&)> choose) {
    // Only the answers whose conditions are met get a button.
    const auto offered = AVG::AVGCondition::OfferedChoices(items);
    Engine::Log::Info("[AVG] the question offers {} answers", offered.size());
    Problem->SetText(question);
    // Keeps the click on an answer from also counting as the press that clears the line.
    blockInput_ = true;
    ChoicePanel->SetActive(true);
    for (std::size_t i = 0; i < ChoiceButtons.size(); ++i) {
        Engine::Button* button = ChoiceButtons[i];
        // The buttons are reused by later questions; without this, an old answer would be chosen
        // along with the new one.
        button->OnClick().Clear();
        const bool shown = i < offered.size();
        button->GetGameObject()->SetActive(shown);
        if (!shown)
            continue;
        if (auto* label = button->GetGameObject()->GetTransform()->Find("Label"))
            label->GetGameObject()->GetComponent<Engine::Label>()->SetText(offered[i].Content);
        // A copy for the click handler, which runs long after offered has gone out of scope.
        const AVG::AVGChoiceItemData item = offered[i];
        button->OnClick().Subscribe([this, item, choose] {
            // The panel is hidden by the first answer, so a second click before it disappears does
            // not choose again.
            if (!ChoicePanel->ActiveSelf())
                return;
            Engine::Log::Info("[AVG] answered '{}'", item.ChoiceID);
            // Records the answer in italics between two empty rows, none of them headed by a
            // speaker.
            history_.push_back({});
            history_.push_back({"", "<i>[" + item.Content + "]</i>", false});
            history_.push_back({});
            ChoicePanel->SetActive(false);
            // Presses stay blocked for this half second too, so that the mouse release belonging
            // to the answer does not advance the story.
            After(0.5f, [this, item, choose] {
                blockInput_ = false;
                choose(item.ChoiceID);
            }, true);
        });
    }
}

// Animation 0 changes the picture at once, 1 cross-fades and 2 goes through black. Another number
// is refused before anything on stage changes.
void AVGAdapter::Scene(const AVG::AVGSceneTask& task, Done done) {
    if (task.Animation < 0 || task.Animation > 2)
        throw std::invalid_argument(fmt::format("unknown scene animation {} for '{}'", task.Animation, task.Target));
    const std::string key = task.Target;
    auto show = [this, key] {
        ShowPicture(Background, key, "AVG/Background/" + key, false);
        // Without a sprite, the solid start colour stays, so a first picture that fails to load
        // leaves the dark background and not a white one.
        if (Background->GetSprite())
            Background->SetColor({1, 1, 1, 1});
    };
    if (task.Animation == 0) {
        show();
        done();
    } else if (task.Animation == 1) {
        // The old picture lies over the new one and fades away.
        Release(OldBackground);
        // Taken before show() replaces the picture. The Release above has ended a cross-fade still
        // under way, whose callback hides this image, so it is shown again afterwards.
        OldBackground->SetSprite(Background->GetSprite());
        // Without a picture the old look was a plain colour, which is then faded out in its place.
        OldBackground->SetColor(Background->GetSprite() ? Color{1, 1, 1, 1} : Background->Color());
        OldBackground->GetGameObject()->SetActive(true);
        show();
        const Color from = OldBackground->Color();
        Play(0.5f, [this, from](float p) { OldBackground->SetColor(Lerp(from, {from.r, from.g, from.b, 0}, EaseInQuad(p))); },
             [this, done] {
                 OldBackground->GetGameObject()->SetActive(false);
                 done();
             },
             false, OldBackground);
    } else {
        // Through black: half a second to black, half a second held (the picture changes at its
        // end), half a second back.
        const Color before = CoverImage->Color();
        // Starts from the present cover, so a coloured cover turns black without a jump. At the
        // end the cover is transparent, so an earlier cover colour is gone.
        Play(0.5f, [this, before](float p) { CoverImage->SetColor(Lerp(before, {0, 0, 0, 1}, EaseInQuad(p))); },
             [this, show, done] {
                 After(0.5f, [this, show, done] {
                     // The cover is fully black at this point, so the change of picture is not
                     // seen.
                     show();
                     Play(0.5f, [this](float p) { CoverImage->SetColor(Lerp({0, 0, 0, 1}, {0, 0, 0, 0}, EaseInQuad(p))); },
                          done);
                 });
             });
    }
}

// The target is "r,g,b" or "r,g,b,a" in steps of 0 to 255: "255,0,0" is opaque red, and a fourth
// piece of 51 gives alpha 0.2. The blend is linear, and the colour stays until another task
// changes it.
void AVGAdapter::Cover(const AVG::AVGCoverTask& task, Done done) {
    const auto pieces = AVG::StoryText::Split(task.Target, ',');
    if (pieces.size() != 3 && pieces.size() != 4)
        throw std::out_of_range("a cover colour has 3 or 4 pieces: " + task.Target);
    const float r = AVG::StoryText::ParseNumber(pieces[0]) / 255, g = AVG::StoryText::ParseNumber(pieces[1]) / 255,
                b = AVG::StoryText::ParseNumber(pieces[2]) / 255;
    const float a = pieces.size() == 4 ? AVG::StoryText::ParseNumber(pieces[3]) / 255 : 1.0f;
    const Color from = CoverImage->Color(), to{r, g, b, a};
    Play(task.Duration, [this, from, to](float p) { CoverImage->SetColor(Lerp(from, to, p)); }, done);
}

// Films by moving the background the opposite way; the camera object, the characters and the CGs
// stay where they are. A camera x of 100 puts the background at x -100.
void AVGAdapter::Camera(const AVG::AVGCameraTask& task, Done done) {
    auto* rect = Background->GetGameObject()->GetRectTransform();
    auto* transform = Background->GetGameObject()->GetTransform();
    const float value = task.Value;
    if (task.Target == "x" || task.Target == "y") {
        const Engine::Vector2 from = rect->AnchoredPosition();
        const Engine::Vector2 to = task.Target == "x" ? Engine::Vector2{-value, from.y} : Engine::Vector2{from.x, -value};
        Play(task.Duration, [rect, from, to](float p) {
            const float e = EaseInOutQuad(p);
            rect->SetAnchoredPosition({from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e});
        }, done);
    } else if (task.Target == "size") {
        // The x scale stands for all three axes, as they are set to the same value.
        const float from = transform->LocalScale().x;
        Play(task.Duration, [transform, from, value](float p) {
            const float s = from + (value - from) * EaseInOutQuad(p);
            transform->SetLocalScale({s, s, s});
        }, done);
    } else if (task.Target == "rotate") {
        // Interpolates the plain numbers and does not look for the shorter way round: from 350 to
        // 10 it turns back through 340 degrees.
        const float from = transform->LocalEulerAngles().z;
        Play(task.Duration, [transform, from, value](float p) {
            transform->SetLocalEulerAngles({0, 0, from + (value - from) * EaseInOutQuad(p)});
        }, done);
    } else {
        // An unknown target would never finish: the task fails and the story goes on.
        throw std::invalid_argument("unknown camera target '" + task.Target + "'");
    }
}

void AVGAdapter::CGLifeCycle(const AVG::AVGCGLifeCycleTask& task) {
    // "create" with an ID in use replaces that CG. Any other action removes the CG, and an ID that
    // is not there is ignored.
    if (task.Action == "create") {
        if (cgs_.contains(task.ID)) {
            // Release runs the pending callbacks, so a CG task waiting for an animation of the old
            // image finishes, and no step is left holding the destroyed image.
            Release(cgs_[task.ID]);
            Engine::Object::Destroy(cgs_[task.ID]->GetGameObject());
        }
        Engine::GameObject* object = Engine::GameObject::CreateUI("CG_" + task.ID, CGLayer->GetTransform());
        Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        auto* image = object->AddComponent<Engine::Image>();
        image->SetRaycastTarget(false);
        // The picture's own size replaces the 100 by 100 set above. If it cannot be loaded, the
        // image stays at that size, and its ID can still be used.
        ShowPicture(image, "cg/" + task.Path, "AVG/CG/" + task.Path);
        cgs_[task.ID] = image;
    } else if (const auto found = cgs_.find(task.ID); found != cgs_.end()) {
        Release(found->second);
        Engine::Object::Destroy(found->second->GetGameObject());
        cgs_.erase(found);
    }
}

// Animates one property of a CG made earlier by CGLifeCycle. The tweens are tagged with the image,
// so removing the CG ends them and lets their tasks finish.
void AVGAdapter::CG(const AVG::AVGCGTask& task, Done done) {
    const auto found = cgs_.find(task.ID);
    if (found == cgs_.end())
        throw std::invalid_argument("unknown CG '" + task.ID + "'");
    Engine::Image* image = found->second;
    auto* rect = image->GetGameObject()->GetRectTransform();
    auto* transform = image->GetGameObject()->GetTransform();
    const float value = task.Value;
    const std::string& target = task.Target;
    if (target == "x" || target == "y" || target == "linear-x" || target == "linear-y") {
        // "linear-x" moves at constant speed and plain "x" eases in and out; the last letter gives
        // the axis. As in Camera, the sign is reversed: 100 moves the image to -100.
        const bool linear = target.starts_with("linear-");
        const bool horizontal = target.ends_with("x");
        const Engine::Vector2 from = rect->AnchoredPosition();
        const Engine::Vector2 to = horizontal ? Engine::Vector2{-value, from.y} : Engine::Vector2{from.x, -value};
        Play(task.Duration, [rect, from, to, linear](float p) {
            const float e = linear ? p : EaseInOutQuad(p);
            rect->SetAnchoredPosition({from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e});
        }, done, false, image);
    } else if (target == "size") {
        const float from = transform->LocalScale().x;
        Play(task.Duration, [transform, from, value](float p) {
            const float s = from + (value - from) * EaseInOutQuad(p);
            transform->SetLocalScale({s, s, s});
        }, done, false, image);
    } else if (target == "alpha") {
        const float from = image->Color().a;
        Play(task.Duration, [image, from, value](float p) {
            image->SetColor({1, 1, 1, from + (value - from) * EaseInOutQuad(p)});
        }, done, false, image);
    } else if (target == "rotate") {
        const float from = transform->LocalEulerAngles().z;
        Play(task.Duration, [transform, from, value](float p) {
            transform->SetLocalEulerAngles({0, 0, from + (value - from) * EaseInOutQuad(p)});
        }, done, false, image);
    } else {
        throw std::invalid_argument("unknown CG target '" + target + "'");
    }
}

// Turns the name of a time of day into a colour filter and fades to it. The name is checked first,
// so an unknown one fails even without colour grading; a known one then finishes at once.
void AVGAdapter::Hue(const AVG::AVGHueTask& task, Done done) {
    Color to;
    if (task.Target == "normal" || task.Target == "day")
        to = {1, 1, 1, 1};
    else if (task.Target == "dusk")
        to = {255 / 255.0f, 233 / 255.0f, 209 / 255.0f, 1};
    else if (task.Target == "night")
        to = {123 / 255.0f, 126 / 255.0f, 204 / 255.0f, 1};
    else
        throw std::invalid_argument("Unknown hue set " + task.Target);
    if (!ColorGrading) {
        done();
        return;
    }
    const Color from = ColorGrading->colorFilter.value;
    Play(task.Duration, [this, from, to](float p) { ColorGrading->colorFilter.Override(Lerp(from, to, EaseInQuad(p))); },
         done);
}

Engine::Color AVGAdapter::HueFilter() const {
    return ColorGrading ? ColorGrading->colorFilter.value : Color{1, 1, 1, 1};
}

namespace {

// The float setting a post-processing command drives.
Engine::FloatParameter* PostProcessSetting(const AVGAdapter& stage, const std::string& command) {
    // Throws for an unknown name but answers null when the effect itself is missing, so callers
    // can tell a script error from a stage without post-processing.
    if (command == "brightness")
        return stage.ColorGrading ? &stage.ColorGrading->brightness : nullptr;
    if (command == "saturation")
        return stage.ColorGrading ? &stage.ColorGrading->saturation : nullptr;
    if (command == "depth")
        return stage.DepthOfField ? &stage.DepthOfField->focusDistance : nullptr;
    if (command == "vignette")
        return stage.Vignette ? &stage.Vignette->intensity : nullptr;
    if (command == "glitch")
        return stage.ChromaticAberration ? &stage.ChromaticAberration->intensity : nullptr;
    if (command == "bloom")
        return stage.Bloom ? &stage.Bloom->intensity : nullptr;
    throw std::invalid_argument("unknown post-processing setting '" + command + "'");
}

} // namespace

float AVGAdapter::PostProcessing(const std::string& command) const {
    const Engine::FloatParameter* setting = PostProcessSetting(*this, command);
    return setting ? setting->value : 0.0f;
}

// A missing effect finishes the task at once. The effect's switch is not touched here:
// SwitchEffects sets it each frame from the value.
void AVGAdapter::PostProcess(const AVG::AVGPostProcessTask& task, Done done) {
    Engine::FloatParameter* setting = PostProcessSetting(*this, task.Target);
    if (!setting) {
        done();
        return;
    }
    const float from = setting->value, to = task.Value;
    Play(task.Duration, [setting, from, to](float p) { setting->Override(from + (to - from) * EaseInQuad(p)); }, done);
}

void AVGAdapter::SwitchEffects() {
    if (ColorGrading) {
        const Color f = ColorGrading->colorFilter.value;
        // The squared distance of the filter from white. The limit of 1e-10 is a difference of
        // 0.00001 in one channel, so rounding left over from a fade back to white does not keep
        // the grading on.
        const float distance = (f.r - 1) * (f.r - 1) + (f.g - 1) * (f.g - 1) + (f.b - 1) * (f.b - 1) + (f.a - 1) * (f.a - 1);
        ColorGrading->enabled.Override(ColorGrading->brightness.value != 0 || ColorGrading->saturation.value != 0 ||
                                       distance >= 1e-10f);
    }
    // Only a focus nearer than the stage blurs it. A depth task that returns to
    // SharpFocusDistance, or goes beyond it, switches the effect off.
    if (DepthOfField)
        DepthOfField->enabled.Override(DepthOfField->focusDistance.value < SharpFocusDistance);
    if (Vignette)
        Vignette->enabled.Override(Vignette->intensity.value != 0);
    if (Bloom)
        Bloom->enabled.Override(Bloom->intensity.value != 0);
    if (ChromaticAberration)
        ChromaticAberration->enabled.Override(ChromaticAberration->intensity.value != 0);
}

void AVGAdapter::Weather(const AVG::AVGWeatherTask& task) {
    if (!Rain)
        return;
    // Takes effect at once, without a fade. Another weather name leaves the rain as it is.
    if (task.Weather == "rainy")
        Rain->SetRainIntensity(task.Intensity);
    else if (task.Weather == "clear")
        Rain->SetRainIntensity(0);
}

float AVGAdapter::RainIntensity() const {
    return Rain ? Rain->RainIntensity() : 0.0f;
}

// A null answer means there is no audio, while an unknown name throws. The caller passes the start
// of the message so that it names the kind of task.
Sonvare::Audio::JuceAudioSourcePlayer* AVGAdapter::Track(const std::string& target, const char* unknown) const {
    if (target == "bgm")
        return BGM.get();
    if (target == "bgs")
        return BGS.get();
    throw std::invalid_argument(unknown + target);
}

// Starts from the volume of the moment, so a fade under way is continued without a jump. The
// player is the tag by which DisposeTracks removes the fade.
void AVGAdapter::FadeTrack(Sonvare::Audio::JuceAudioSourcePlayer* player, float to, std::function<void()> done) {
    const float from = player->Volume();
    Play(MusicFade, [player, from, to](float p) { player->SetVolume(from + (to - from) * EaseInQuad(p)); },
         std::move(done), false, player);
}

// Fades the track out, then stops it or loads the new file, and fades that up. The task is done
// when the new file has been started, so the story does not wait for the fade-in.
void AVGAdapter::Music(const AVG::AVGMusicTask& task, Done done) {
    Sonvare::Audio::JuceAudioSourcePlayer* player = Track(task.Target, "未知的音乐任务目标 ");
    const std::optional<std::string> file =
        task.AudioFile && !task.AudioFile->empty() ? task.AudioFile : std::optional<std::string>();
    // Checked before the test for a player, so that a refused name fails in the same way with and
    // without audio.
    if (file && !AVG::StoryText::IsSafeResourceName(*file))
        throw std::invalid_argument("refused music path '" + *file + "'");
    if (!player) {
        Engine::Log::Info("[AVG] {} {} (no audio service)", task.Target, file.value_or("stops"));
        done();
        return;
    }
    const std::string target = task.Target;
    FadeTrack(player, 0, [this, player, file, target, done] {
        if (!file) {
            // The player is paused when it has become silent, so the stop is not heard as a cut.
            player->Pause();
            Engine::Log::Info("[AVG] {} stops: playing {}, volume {:.2f}", target, player->IsPlaying(), player->Volume());
            done();
            return;
        }
        std::string folder = target;
        std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return std::toupper(c); });
        const std::string uri = "resources:///" + folder + "/" + *file;
        try {
            std::optional<std::vector<std::uint8_t>> bytes = ReadAudio() ? ReadAudio()(uri) : std::nullopt;
            if (!bytes)
                Engine::Log::Warning("[AVG] {}  cannot be loaded.", uri);
            else
                player->LoadFile(std::span<const std::uint8_t>(*bytes));
            player->Play(false);
            // The level from the last volume task is kept per track, so a new piece comes in as
            // loud as the one before was set to be.
            const float level = target == "bgm" ? CurrentBGMVolume : CurrentBGSVolume;
            FadeTrack(player, level, [player, target, file] {
                Engine::Log::Info("[AVG] {} {}: playing {}, volume {:.2f}, {:.1f} s", target, *file, player->IsPlaying(),
                                  player->Volume(), player->Length());
            });
        } catch (const std::exception& e) {
            Engine::Log::Error("[AVG] {} {}: {}", target, *file, e.what());
        }
        // Outside the try block, so a file that cannot be played is logged and the story goes on.
        done();
    });
}

void AVGAdapter::Volume(const AVG::AVGVolumeTask& task, Done done) {
    Sonvare::Audio::JuceAudioSourcePlayer* player = Track(task.Target, "未知的音量任务目标 ");
    Sonvare::Service::PlayerManager* players = Players() ? Players()() : nullptr;
    if (!player || !players) {
        done();
        return;
    }
    // A task value is a share of the volume preset: preset 0.8 and value 0.5 give 0.4. It starts
    // from the preset each time, so repeated tasks do not add up, and it is stored for the next
    // Music task.
    const float level = players->GetVolume(player->VolumePreset()) * task.Value;
    (task.Target == "bgm" ? CurrentBGMVolume : CurrentBGSVolume) = level;
    FadeTrack(player, level, done);
}

// Answers the length of the sound in seconds, or 0 when there is no sound service. A refused name
// throws in both cases.
double AVGAdapter::Snd(const std::string& target) {
    if (!AVG::StoryText::IsSafeResourceName(target))
        throw std::invalid_argument("refused sound path '" + target + "'");
    Audio::SndPlayer* sounds = Audio::SndPlayer::Instance();
    if (!sounds) {
        Engine::Log::Info("[AVG] sound {} (no sound service)", target);
        return 0;
    }
    const float length = sounds->Play(target, Sonvare::Model::VolumePreset::SndVolume, -1);
    Engine::Log::Info("[AVG] sound {}: {:.2f} s", target, length);
    return length;
}

} // namespace Story
