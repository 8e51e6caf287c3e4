// The developer menu and its test scenes.
#include "src/Experiments/TestScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Experiments/DebugInfo.h"
#include "src/Experiments/DeviceAndClockTests.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Experiments {

namespace {

// The callback sits in a function-local static, empty until Register fills it. Button handlers
// fetch it through this reference at click time and test it first, so a click with no callback
// does nothing.
std::function<void(const std::string&)>& RunScene() {
    static std::function<void(const std::string&)> run;
    return run;
}
std::function<void()>& Back() {
    static std::function<void()> back;
    return back;
}

// Anchors and pivot are the parent's top centre, so x is the offset from the centre line and y the
// distance down from the top edge; the sign is flipped because anchored positions grow upward. For
// example y = 300 with h = 72 covers 300 to 372 below the top.
void Place(Engine::RectTransform* rect, float x, float y, float w, float h) {
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({x, -y});
    rect->SetSizeDelta({w, h});
}

// Builds the canvas and heading shared by the scenes and returns the canvas transform, under which
// callers hang their own controls. An event system is made only when none is current, so a scene
// that brought its own keeps it.
Engine::Transform* Screen(const std::string& name, const std::string& title, bool backdrop = true) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas(name);
    if (Engine::EventSystem::Current() == nullptr) {
        Engine::UIFactory::CreateEventSystem();
    }
    Engine::Transform* root = canvas->GetGameObject()->GetTransform();
    if (backdrop) {
        // MeshExperiments and TimeUpdateTest look this child up by the name "Backdrop" and use the
        // result without a test, so a rename here has to be made there too.
        Engine::GameObject* back = Engine::GameObject::CreateUI("Backdrop", root);
        back->GetRectTransform()->SetAnchorMin({0, 0});
        back->GetRectTransform()->SetAnchorMax({1, 1});
        // With the anchors at opposite corners, a size delta of zero makes the rectangle exactly
        // as large as the canvas.
        back->GetRectTransform()->SetSizeDelta({0, 0});
        back->AddComponent<Engine::Image>()->SetColor({0.08f, 0.09f, 0.12f, 1});
    }
    Engine::Label* heading = Engine::UIFactory::CreateLabel(root, title, 48);
    Place(heading->GetGameObject()->GetRectTransform(), 0, 40, 1400, 80);
    heading->SetAlignment(Engine::TextAnchor::MiddleCenter);
    return root;
}

Engine::Button* MenuButton(Engine::Transform* root, const std::string& text, float y, std::function<void()> click) {
    Engine::Button* button = Engine::UIFactory::CreateButton(root, text);
    Place(button->GetGameObject()->GetRectTransform(), 0, y, 640, 72);
    button->OnClick().Subscribe(std::move(click));
    return button;
}

// Sits at 960 and is 72 high, so it takes 960 to 1032; a scene's own controls need to end above
// that.
void BackButton(Engine::Transform* root) {
    MenuButton(root, "Back", 960, [] {
        if (RunScene()) {
            RunScene()("DeveloperMenu");
        }
    });
}

} // namespace

// Walks the catalogue and leaves a chart with any record alone, whatever its grade, so earlier
// results are not replaced. The mark and the save are written once after the loop, even when
// nothing was added. Throws when there is no score manager, before anything is changed.
int SaveTester::Fill() {
    auto scores = PlayerFile::PlayerFileScoreManager::Instance();
    if (!scores) {
        throw std::logic_error("no save is loaded");
    }
    int added = 0;
    for (const auto& id : General::Catalogue::BeatmapUtils::BeatmapIDs()) {
        if (scores->HasRecord(id)) {
            continue;
        }
        auto record = std::make_shared<Model::SongRecord>();
        record->BeatmapID = id;
        record->BestLevel = Model::SummaryLevel::R;
        record->BestScore = 1010000;
        record->BestAccuracy = 1.0;
        record->AchievedStatus = {Model::SummaryStatus::RhythmOfRain};
        record->Version = Model::ScoreVersion::V3;
        scores->TryAddV3Record(record);
        ++added;
    }
    PlayerFile::PlayerFile::SetMark("RainCity", true);
    PlayerFile::PlayerFile::Save();
    return added;
}

// The square is a child of its own canvas, so the parent is what has to survive the load: the
// canvas carries the square along with it. Without a parent the object keeps itself.
void TestLoad::Awake() {
    Engine::Transform* parent = GetGameObject()->GetTransform()->Parent();
    Engine::GameObject::DontDestroyOnLoad(parent != nullptr ? parent->GetGameObject() : GetGameObject());
}

void TestLoad::Update() {
    const float ms = Engine::Time::DeltaTime() * 1000.0f;
    Engine::Log::Info("{}ms", ms);
    DebugInfo::Output("TestLoad", fmt::format("{:.2f}ms", ms));
    Engine::Transform* t = GetGameObject()->GetTransform();
    auto angles = t->LocalEulerAngles();
    // The step is per frame and ignores the elapsed time, so an uneven turn makes uneven frames
    // visible during a load: 60 frames a second give 300° a second, and a stalled frame shows as a
    // pause.
    angles.z += 5;
    t->SetLocalEulerAngles(angles);
    // Reacts to the release, which comes once per press, so holding the key does not start a load
    // on every frame.
    if (Engine::Input::GetKeyUp(Engine::KeyCode::Z)) {
        Engine::Log::Info("##################################");
        Engine::Log::Info("Start loading the scene...");
        Engine::Log::Info("##################################");
        Engine::SceneManager::LoadSceneAsync("TestScene2");
    }
}

namespace {

// An orthographic camera 10.8 units high for the scenes that draw in the world.
void WorldCamera() {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the view's height: 5.4 up and 5.4 down give the 10.8 units.
    camera->SetOrthographicSize(5.4f);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    // The same colour as the canvas backdrop, which the scenes with this camera switch off, so
    // they look like the others.
    camera->SetBackgroundColor({0.08f, 0.09f, 0.12f, 1});
}

// A square test picture: a colour wheel of four quarters over a grid.
std::shared_ptr<Engine::Sprite> TestPicture() {
    constexpr int size = 128;
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The grid falls on every multiple of 16, from 0 to 112, and wins over the quarter's
            // colour. Elsewhere x picks red and blue and y picks green: pixel (10, 10) is (230,
            // 200, 90) and pixel (100, 100) is (60, 80, 230), so a flipped or mirrored picture can
            // be told at once.
            const bool grid = x % 16 == 0 || y % 16 == 0;
            const auto r = static_cast<std::uint8_t>(x < size / 2 ? 230 : 60);
            const auto g = static_cast<std::uint8_t>(y < size / 2 ? 200 : 80);
            const auto b = static_cast<std::uint8_t>(x >= size / 2 ? 230 : 90);
            texture->SetPixel32(x, y, grid ? Engine::Color32{250, 250, 250, 255} : Engine::Color32{r, g, b, 255});
        }
    texture->Apply();
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, size, size), {0.5f, 0.5f}, 32);
}

// A song clock of the scene's own, over a looping song, for the drift graph to follow.
class SongClockHost : public Engine::Behaviour {
public:
    // Builds from the bottom up: the player, the song over it, then the clock, which is registered
    // with its audio before it is reset. A failure is logged and the scene still opens; if the
    // player cannot be made, clock_ stays null and LateUpdate does nothing.
    void Awake() override {
        try {
            player_ = Sonvare::Service::PlayerManager::Instance().CreateJuceAudioSourcePlayer(1.0f);
            if (const auto clip = Engine::Resources::Load<Engine::TextAsset>("Fool/Intro"))
                player_->LoadFile(clip.get());
            player_->SetLoop(true);
            song_ = std::make_unique<Audio::JuceSongPlayer>(*player_);
            clock_ = std::make_unique<Audio::AudioTimeUpdater>(time_);
            // SetAudio is static, so this raw pointer is visible beyond this object and has to be
            // withdrawn in OnDestroy before song_ is freed.
            Audio::AudioTimeUpdater::SetAudio(song_.get());
            clock_->ResetForChart(0);
        } catch (const std::exception& e) {
            Engine::Log::Error("the drift graph has no song clock: {}", e.what());
        }
    }
    void LateUpdate() override {
        if (clock_)
            clock_->LateUpdate(Engine::Time::DeltaTime(), true);
    }
    void OnDestroy() override {
        // Clears the shared pointer only while it is still this scene's song; one that somebody
        // else has set since is left in place.
        if (Audio::AudioTimeUpdater::Audio() == song_.get())
            Audio::AudioTimeUpdater::SetAudio(nullptr);
        // Taken down in the reverse of the order in Awake: the song was built over *player_, so it
        // goes before the player is disposed and freed.
        clock_.reset();
        song_.reset();
        if (player_)
            player_->Dispose();
        player_.reset();
    }

private:
    // Declared before clock_, which is constructed from it. Members are destroyed in reverse
    // order, so the time source outlasts the clock.
    Audio::EngineTimeSource time_;
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> player_;
    std::unique_ptr<Audio::JuceSongPlayer> song_;
    std::unique_ptr<Audio::AudioTimeUpdater> clock_;
};

Engine::Label* InfoLabel(Engine::Transform* root, const std::string& text, float y, float h) {
    Engine::Label* info = Engine::UIFactory::CreateLabel(root, text, 28);
    Place(info->GetGameObject()->GetRectTransform(), 0, y, 1500, h);
    info->SetAlignment(Engine::TextAnchor::MiddleCenter);
    return info;
}

} // namespace

// Only registers the builders; the objects of a scene are made when its builder runs.
void RegisterDeviceAndClockScenes() {
    Engine::SceneManager::RegisterScene("AudioDeviceSwitchTest", [](Engine::Scene) {
        Engine::Transform* root = Screen("AudioDeviceSwitchTest", "Output device switching");
        Engine::Dropdown* types = Engine::UIFactory::CreateDropdown(root, {});
        Place(types->GetGameObject()->GetRectTransform(), -330, 200, 600, 64);
        Engine::Dropdown* names = Engine::UIFactory::CreateDropdown(root, {});
        Place(names->GetGameObject()->GetRectTransform(), 330, 200, 600, 64);
        Engine::Label* info = InfoLabel(root, "", 420, 120);
        Engine::GameObject* host = Engine::GameObject::Create("[AudioDeviceSwitchTest]");
        // The host stays inactive while the component is added and its fields are set, so that
        // Awake finds them filled in. The mesh and clock scenes below follow the same pattern.
        host->SetActive(false);
        auto* test = host->AddComponent<AudioDeviceSwitchTest>();
        test->Types = types;
        test->Names = names;
        host->SetActive(true);
        // The handlers capture Refs and test Get() on each call instead of holding raw pointers,
        // so a click that comes after the component or label is gone does nothing.
        Engine::Ref<AudioDeviceSwitchTest> self = test;
        Engine::Ref<Engine::Label> shown = info;
        auto describe = [self, shown] {
            AudioDeviceSwitchTest* t = self.Get();
            Engine::Label* l = shown.Get();
            if (!t || !l)
                return;
            // An empty TargetDevice means no manual choice, and the line then gives the number of
            // device types. The text is not bound to the fields, so whatever changes them has to
            // call describe afterwards, as both buttons do.
            l->SetText(t->TargetDevice.empty()
                           ? fmt::format("{} device types; following the default device", t->TypeOrder.size())
                           : fmt::format("Chosen: {} / {}", t->TargetType, t->TargetDevice));
        };
        // Choosing a type only refills the list of names. The output is left as it is until "Use
        // this device" calls SetDevice.
        types->OnValueChanged().Subscribe([self](int) {
            if (AudioDeviceSwitchTest* t = self.Get())
                t->RefreshNameList();
        });
        MenuButton(root, "Refresh devices", 300, [self, describe] {
            if (AudioDeviceSwitchTest* t = self.Get())
                t->RefreshDeviceList();
            describe();
        });
        MenuButton(root, "Use this device", 540, [self, describe] {
            if (AudioDeviceSwitchTest* t = self.Get())
                t->SetDevice();
            describe();
        });
        // Runs once the host is active and the handlers are subscribed, and before describe, which
        // reads the type count it leaves behind.
        test->RefreshDeviceList();
        describe();
        BackButton(root);
    });

    Engine::SceneManager::RegisterScene("MeshExperiments", [](Engine::Scene) {
        WorldCamera();
        Engine::Transform* root = Screen("MeshExperiments", "Sprite on a mesh");
        // The quad is drawn in the world, where the full-screen backdrop would hide it. The canvas
        // is kept for the title and buttons, at a lower sorting order.
        root->GetGameObject()->GetComponent<Engine::Canvas>()->SetSortingOrder(-1);
        root->Find("Backdrop")->GetGameObject()->SetActive(false);
        Engine::GameObject* quad = Engine::GameObject::Create("Quad");
        quad->SetActive(false);
        auto mesh = std::make_shared<Engine::Mesh>();
        // The corners run bottom left, bottom right, top left, top right. SetVerticles moves
        // vertices 1 and 3, which are the right-hand edge, so another order here would deform a
        // different side.
        const Engine::Vector3 corners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
        const Engine::Vector2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        // Two triangles share the edge between vertices 1 and 2, and both run clockwise as the
        // camera at negative z sees them. Reversing one would turn its face away from the camera.
        const int triangles[] = {0, 2, 1, 2, 3, 1};
        mesh->SetVertices(corners);
        mesh->SetUVs(uvs);
        mesh->SetTriangles(triangles);
        auto* filter = quad->AddComponent<Engine::MeshFilter>();
        filter->SetMesh(mesh);
        auto* renderer = quad->AddComponent<Engine::MeshRenderer>();
        auto* test = quad->AddComponent<MeshExperiments>();
        test->Filter = filter;
        test->Render = renderer;
        test->Sprite = TestPicture();
        quad->SetActive(true);
        Engine::Ref<MeshExperiments> self = test;
        MenuButton(root, "Move the vertices", 860, [self] {
            if (MeshExperiments* t = self.Get())
                t->SetVerticles();
        });
        BackButton(root);
    });

    Engine::SceneManager::RegisterScene("SoftMaskTest", [](Engine::Scene) {
        Engine::Transform* root = Screen("SoftMaskTest", "Soft mask");
        Engine::GameObject* maskObject = Engine::GameObject::CreateUI("Mask", root);
        Engine::RectTransform* mask = maskObject->GetRectTransform();
        mask->SetSizeDelta({900, 500});
        mask->SetAnchoredPosition({-1000, 0});
        maskObject->AddComponent<Engine::RectMask>()->SetSoftness({80, 80});
        Engine::GameObject* picture = Engine::GameObject::CreateUI("Picture", maskObject->GetTransform());
        // The picture is 100 larger than the mask each way, so the mask's faded edges fall on the
        // picture and not on empty space beyond it.
        picture->GetRectTransform()->SetSizeDelta({1000, 600});
        auto* image = picture->AddComponent<Engine::Image>();
        image->SetSprite(TestPicture());
        auto* test = maskObject->AddComponent<SoftMaskTest>();
        test->Mask = mask;
        Engine::Ref<SoftMaskTest> self = test;
        MenuButton(root, "Move the mask", 860, [self] {
            if (SoftMaskTest* t = self.Get())
                t->TryMove();
        });
        BackButton(root);
    });

    Engine::SceneManager::RegisterScene("TimeSyncTest", [](Engine::Scene) {
        Engine::Transform* root = Screen("TimeSyncTest", "Audio clock against a stopwatch");
        Engine::InputField* input = Engine::UIFactory::CreateInputField(root, "start time (s)");
        Place(input->GetGameObject()->GetRectTransform(), -200, 160, 360, 64);
        input->SetText("0");
        Engine::Label* info = InfoLabel(root, "", 320, 480);
        info->SetAlignment(Engine::TextAnchor::UpperLeft);
        info->SetLanguage("zh-Hans");
        Engine::GameObject* host = Engine::GameObject::Create("[TimeSyncTest]");
        host->SetActive(false);
        auto* test = host->AddComponent<TimeSyncTest>();
        test->Info = info;
        test->Input = input;
        try {
            // Owned holds the player and audio is only a plain pointer to it. audio is set last,
            // so a throw while creating the player or loading the clip leaves it null, and the
            // scene opens all the same.
            test->Owned = Sonvare::Service::PlayerManager::Instance().CreateJuceAudioSourcePlayer(1.0f);
            if (const auto clip = Engine::Resources::Load<Engine::TextAsset>("Fool/Intro"))
                test->Owned->LoadFile(clip.get());
            test->audio = test->Owned.get();
        } catch (const std::exception& e) {
            Engine::Log::Error("the clock test has no player: {}", e.what());
        }
        host->SetActive(true);
        Engine::Ref<TimeSyncTest> self = test;
        Engine::Button* start = Engine::UIFactory::CreateButton(root, "Start");
        Place(start->GetGameObject()->GetRectTransform(), 220, 160, 360, 64);
        start->OnClick().Subscribe([self] {
            if (TimeSyncTest* t = self.Get())
                t->OnTouch();
        });
        BackButton(root);
    });

    Engine::SceneManager::RegisterScene("TimeUpdateTest", [](Engine::Scene) {
        WorldCamera();
        Engine::Transform* root = Screen("TimeUpdateTest", "Song clock drift graph");
        root->GetGameObject()->GetComponent<Engine::Canvas>()->SetSortingOrder(-1);
        root->Find("Backdrop")->GetGameObject()->SetActive(false);
        InfoLabel(root, "Each point: the song clock's mean drift; 10 ms plots at half the height.", 140, 60);
        Engine::GameObject* host = Engine::GameObject::Create("[TimeUpdateTest]");
        host->SetActive(false);
        auto* line = host->AddComponent<Engine::LineRenderer>();
        line->SetWidth(0.05f);
        line->SetColor({0.4f, 0.8f, 1, 1});
        // The zero line needs a renderer of its own, so it sits on a child object and goes away
        // with the host.
        Engine::GameObject* axis = Engine::GameObject::Create("Axis", host->GetTransform());
        auto* zero = axis->AddComponent<Engine::LineRenderer>();
        zero->SetWidth(0.02f);
        zero->SetColor({1, 1, 1, 0.4f});
        // Gives the scene a running song clock; without it the graph would have none of its own to
        // follow.
        host->AddComponent<SongClockHost>();
        auto* test = host->AddComponent<TimeUpdateTest>();
        test->Line = line;
        test->Line2 = zero;
        host->SetActive(true);
        BackButton(root);
    });
}

namespace {

// The one list behind Scenes and AddScene, in menu order. The first string of each pair is handed
// to runScene on a click, so it has to match the registered scene name exactly. Being built on
// first use, it can take AddScene calls made before Register.
std::vector<std::pair<std::string, std::string>>& SceneList() {
    static std::vector<std::pair<std::string, std::string>> scenes{
        {"SaveTesterScene", "Save filled with R records"},
        {"TestLoadScene", "Scene load with a kept object"},
        {"AudioDeviceSwitchTest", "Output device switching"},
        {"MeshExperiments", "Sprite on a mesh"},
        {"SoftMaskTest", "Soft mask"},
        {"TimeSyncTest", "Audio clock against a stopwatch"},
        {"TimeUpdateTest", "Song clock drift graph"},
    };
    return scenes;
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& DeveloperScenes::Scenes() { return SceneList(); }

void DeveloperScenes::AddScene(const std::string& scene, const std::string& caption, std::function<void()> build) {
    auto& scenes = SceneList();
    // A name already listed keeps its place and first caption in the menu, but the registration
    // below still runs with the new caption and build.
    if (std::none_of(scenes.begin(), scenes.end(), [&](const auto& entry) { return entry.first == scene; })) {
        scenes.emplace_back(scene, caption);
    }
    // The lambda owns copies of the strings, since the parameters are references that may end with
    // the call. An empty build leaves a scene with just a title and a Back button.
    Engine::SceneManager::RegisterScene(scene, [scene, caption, build = std::move(build)](Engine::Scene) {
        if (build) {
            build();
        }
        // Comes after build, so an event system that build created is found and not doubled.
        BackButton(Screen(scene, caption, false));
    });
}

void DeveloperScenes::Register(std::function<void(const std::string&)> runScene, std::function<void()> back) {
    RunScene() = std::move(runScene);
    Back() = std::move(back);
    Engine::SceneManager::RegisterScene("DeveloperMenu", [](Engine::Scene) {
        Engine::Transform* root = Screen("DeveloperMenu", "Developer test scenes");
        float y = 200;
        // The list is read each time the menu is built, so a scene added after Register shows up
        // the next time the menu opens.
        for (const auto& [scene, caption] : Scenes()) {
            // The click handler needs its own copy of the name, because a later AddScene can
            // reallocate the list and move its strings.
            const std::string name = scene;
            MenuButton(root, caption, y, [name] {
                if (RunScene()) {
                    RunScene()(name);
                }
            });
            // Buttons are 72 high with a gap of 12. The seven built-in scenes take 200 to 776, and
            // nine entries would end at 944, above Leave at 980.
            y += 84;
        }
        MenuButton(root, "Leave", 980, [] {
            if (Back()) {
                Back()();
            }
        });
    });
    Engine::SceneManager::RegisterScene("SaveTesterScene", [](Engine::Scene) {
        Engine::Transform* root = Screen("SaveTesterScene", "Save filled with R records");
        Engine::Label* info = Engine::UIFactory::CreateLabel(root, "", 32);
        Place(info->GetGameObject()->GetRectTransform(), 0, 300, 1400, 200);
        info->SetAlignment(Engine::TextAnchor::MiddleCenter);
        try {
            // Opening the scene is what fills and writes the save; no further click is asked for.
            // A throw, such as the one for no loaded save, ends up as text on the label, and the
            // Back button is still added.
            info->SetText(fmt::format("{} charts received an R record; the mark RainCity is set.", SaveTester::Fill()));
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
            info->SetText(std::string("The save could not be filled: ") + e.what());
        }
        BackButton(root);
    });
    Engine::SceneManager::RegisterScene("TestLoadScene", [](Engine::Scene) {
        Engine::Transform* root = Screen("TestLoadScene", "Scene load with a kept object");
        Engine::Label* info = Engine::UIFactory::CreateLabel(root, "Release Z to load the next scene.", 32);
        Place(info->GetGameObject()->GetRectTransform(), 0, 300, 1400, 80);
        info->SetAlignment(Engine::TextAnchor::MiddleCenter);
        // The kept object: a turning square under a canvas of its own.
        Engine::Canvas* kept = Engine::UIFactory::CreateCanvas("[TestLoad]");
        // A high sorting order keeps the square above the canvas of the scene loaded next.
        kept->SetSortingOrder(50);
        Engine::GameObject* square = Engine::GameObject::CreateUI("Spinner", kept->GetGameObject()->GetTransform());
        square->GetRectTransform()->SetSizeDelta({160, 160});
        square->AddComponent<Engine::Image>()->SetColor({0.4f, 0.75f, 1, 1});
        // Added last, once the square hangs under its canvas, because Awake looks for the parent
        // to keep.
        square->AddComponent<TestLoad>();
    });
    // Left out of the menu list: the way here is the Z key in TestLoad.
    Engine::SceneManager::RegisterScene("TestScene2", [](Engine::Scene) {
        Engine::Transform* root = Screen("TestScene2", "TestScene2: the kept object still turns");
        BackButton(root);
    });
    RegisterDeviceAndClockScenes();
}

void DeveloperMenuKey::Update() {
    // Tests the press, not the held state, so one press opens the menu once; an empty Open is
    // skipped.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F10) && Open) {
        Open();
    }
}

} // namespace Experiments
