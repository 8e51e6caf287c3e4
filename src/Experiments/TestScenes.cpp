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
#include "src/Experiments/DebugInfo.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Experiments {

namespace {

std::function<void(const std::string&)>& RunScene() {
    static std::function<void(const std::string&)> run;
    return run;
}
std::function<void()>& Back() {
    static std::function<void()> back;
    return back;
}

void Place(Engine::RectTransform* rect, float x, float y, float w, float h) {
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({x, -y});
    rect->SetSizeDelta({w, h});
}

Engine::Transform* Screen(const std::string& name, const std::string& title, bool backdrop = true) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas(name);
    if (Engine::EventSystem::Current() == nullptr) {
        Engine::UIFactory::CreateEventSystem();
    }
    Engine::Transform* root = canvas->GetGameObject()->GetTransform();
    if (backdrop) {
        Engine::GameObject* back = Engine::GameObject::CreateUI("Backdrop", root);
        back->GetRectTransform()->SetAnchorMin({0, 0});
        back->GetRectTransform()->SetAnchorMax({1, 1});
        back->GetRectTransform()->SetSizeDelta({0, 0});
        back->AddComponent<Engine::Image>()->SetColor({0.08f, 0.09f, 0.12f, 1});
    }
    Engine::Label* heading = Engine::UIFactory::CreateLabel(root, title, 48);
    Place(heading->GetGameObject()->GetRectTransform(), 0, 60, 1400, 80);
    heading->SetAlignment(Engine::TextAnchor::MiddleCenter);
    return root;
}

Engine::Button* MenuButton(Engine::Transform* root, const std::string& text, float y, std::function<void()> click) {
    Engine::Button* button = Engine::UIFactory::CreateButton(root, text);
    Place(button->GetGameObject()->GetRectTransform(), 0, y, 640, 72);
    button->OnClick().Subscribe(std::move(click));
    return button;
}

void BackButton(Engine::Transform* root) {
    MenuButton(root, "Back", 960, [] {
        if (RunScene()) {
            RunScene()("DeveloperMenu");
        }
    });
}

} // namespace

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
    angles.z += 5;
    t->SetLocalEulerAngles(angles);
    if (Engine::Input::GetKeyUp(Engine::KeyCode::Z)) {
        Engine::Log::Info("##################################");
        Engine::Log::Info("Start loading the scene...");
        Engine::Log::Info("##################################");
        Engine::SceneManager::LoadSceneAsync("TestScene2");
    }
}

namespace {

std::vector<std::pair<std::string, std::string>>& SceneList() {
    static std::vector<std::pair<std::string, std::string>> scenes{
        {"SaveTesterScene", "Save filled with R records"},
        {"TestLoadScene", "Scene load with a kept object"},
    };
    return scenes;
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& DeveloperScenes::Scenes() { return SceneList(); }

void DeveloperScenes::AddScene(const std::string& scene, const std::string& caption, std::function<void()> build) {
    auto& scenes = SceneList();
    if (std::none_of(scenes.begin(), scenes.end(), [&](const auto& entry) { return entry.first == scene; })) {
        scenes.emplace_back(scene, caption);
    }
    Engine::SceneManager::RegisterScene(scene, [scene, caption, build = std::move(build)](Engine::Scene) {
        if (build) {
            build();
        }
        BackButton(Screen(scene, caption, false));
    });
}

void DeveloperScenes::Register(std::function<void(const std::string&)> runScene, std::function<void()> back) {
    RunScene() = std::move(runScene);
    Back() = std::move(back);
    Engine::SceneManager::RegisterScene("DeveloperMenu", [](Engine::Scene) {
        Engine::Transform* root = Screen("DeveloperMenu", "Developer test scenes");
        float y = 200;
        for (const auto& [scene, caption] : Scenes()) {
            const std::string name = scene;
            MenuButton(root, caption, y, [name] {
                if (RunScene()) {
                    RunScene()(name);
                }
            });
            y += 96;
        }
        MenuButton(root, "Leave", 960, [] {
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
        kept->SetSortingOrder(50);
        Engine::GameObject* square = Engine::GameObject::CreateUI("Spinner", kept->GetGameObject()->GetTransform());
        square->GetRectTransform()->SetSizeDelta({160, 160});
        square->AddComponent<Engine::Image>()->SetColor({0.4f, 0.75f, 1, 1});
        square->AddComponent<TestLoad>();
    });
    Engine::SceneManager::RegisterScene("TestScene2", [](Engine::Scene) {
        Engine::Transform* root = Screen("TestScene2", "TestScene2: the kept object still turns");
        BackButton(root);
    });
}

void DeveloperMenuKey::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F10) && Open) {
        Open();
    }
}

} // namespace Experiments
