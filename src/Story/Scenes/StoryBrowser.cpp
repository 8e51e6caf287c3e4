// The story browser.
#include "src/Story/Scenes/StoryBrowser.h"

#include "src/Format/Localizer.h"
#include "src/Story/AVGLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

namespace Story {

StoryBrowser* StoryBrowser::Instance = nullptr;

namespace {

void Place(Engine::GameObject* object, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size) {
    auto* rect = object->GetRectTransform();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

} // namespace

std::string& StoryBrowser::TargetLoadEpisode() {
    static std::string key;
    return key;
}

std::function<void(const std::string&)>& StoryBrowser::ReadEpisode() {
    static std::function<void(const std::string&)> read;
    return read;
}

std::function<void()>& StoryBrowser::Back() {
    static std::function<void()> back;
    return back;
}

void StoryBrowser::RegisterScene() {
    Engine::SceneManager::RegisterScene(AVGLoader::StorySceneName, [](Engine::Scene) {
        if (Engine::EventSystem::Current() == nullptr)
            Engine::UIFactory::CreateEventSystem();
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("StoryUI");
        Engine::GameObject* root = canvas->GetGameObject();
        root->SetActive(false);
        auto* browser = root->AddComponent<StoryBrowser>();
        Engine::Transform* t = root->GetTransform();
        Engine::GameObject* back = Engine::GameObject::CreateUI("Backdrop", t);
        back->GetRectTransform()->SetAnchorMin({0, 0});
        back->GetRectTransform()->SetAnchorMax({1, 1});
        back->GetRectTransform()->SetSizeDelta({0, 0});
        back->AddComponent<Engine::Image>()->SetColor({0.07f, 0.08f, 0.11f, 1});

        browser->Heading = Engine::UIFactory::CreateLabel(t, "", 52);
        Place(browser->Heading->GetGameObject(), {0, 1}, {60, -30}, {1400, 80});
        browser->Heading->SetAlignment(Engine::TextAnchor::MiddleLeft);
        Engine::Button* close = Engine::UIFactory::CreateButton(t, Format::Localizer::Get("General.Close"));
        close->GetGameObject()->SetName("StoryBack");
        Place(close->GetGameObject(), {1, 1}, {-280, -36}, {220, 64});
        close->OnClick().Subscribe([] {
            if (Back())
                Back()();
        });
        browser->ListContent = Engine::GameObject::CreateUI("EpisodeList", t);
        Place(browser->ListContent, {0, 1}, {60, -140}, {760, 900});

        // The reading page of text episodes.
        Engine::GameObject* page = Engine::GameObject::CreateUI("ReadingPage", t);
        Place(page, {0, 1}, {880, -140}, {980, 880});
        page->AddComponent<Engine::Image>()->SetColor({0.13f, 0.15f, 0.2f, 1});
        browser->ReadingTitle = Engine::UIFactory::CreateLabel(page->GetTransform(), "", 44);
        Place(browser->ReadingTitle->GetGameObject(), {0, 1}, {40, -30}, {900, 70});
        browser->ReadingTip = Engine::UIFactory::CreateLabel(page->GetTransform(), "", 30);
        Place(browser->ReadingTip->GetGameObject(), {0, 1}, {40, -110}, {900, 50});
        browser->ReadingTip->SetRichText(true);
        browser->ReadingBody = Engine::UIFactory::CreateLabel(page->GetTransform(), "", 34);
        Place(browser->ReadingBody->GetGameObject(), {0, 1}, {40, -180}, {900, 660});
        browser->ReadingBody->SetWrapping(true);
        browser->ReadingBody->SetAlignment(Engine::TextAnchor::UpperLeft);
        page->SetActive(false);
        browser->ReadingPage = page;
        root->SetActive(true);
    });
}

std::string StoryBrowser::RowText(const Episode& episode) {
    bool unlocked = false;
    try {
        unlocked = StoryUtils::IsUnlocked(episode);
    } catch (const std::exception& e) {
        Engine::Log::Error("[Story] {}: {}", episode.Key, e.what());
    }
    if (unlocked)
        return episode.Title;
    const std::string title = episode.HideTitleBeforeUnlock ? LockedTitle : episode.Title;
    return title + "  [" + Format::Localizer::Get("Story.Locked") + "]";
}

void StoryBrowser::BuildRows() {
    for (auto* row : Rows)
        Engine::Object::Destroy(row->GetGameObject());
    Rows.clear();
    if (const auto& error = EpisodeManager::LoadError()) {
        Heading->SetText(Format::Localizer::Get("Story.CatalogueError"));
        ReadingPage->SetActive(true);
        ReadingTitle->SetText(Format::Localizer::Get("Story.CatalogueError"));
        ReadingTip->SetText("");
        ReadingBody->SetText(*error);
        return;
    }
    float y = 0;
    for (const auto& chapter : EpisodeManager::Instance().Chapters) {
        Heading->SetText(chapter->SubTitle + "  " + chapter->Title);
        for (const auto& episode : chapter->Episodes) {
            Engine::Button* row = Engine::UIFactory::CreateButton(ListContent->GetTransform(), RowText(*episode));
            row->GetGameObject()->SetName("Episode_" + episode->Key);
            Place(row->GetGameObject(), {0, 1}, {0, -y}, {760, 88});
            y += 104;
            row->OnClick().Subscribe([this, episode] { Open(episode); });
            Rows.push_back(row);
        }
    }
}

void StoryBrowser::Open(const std::shared_ptr<Episode>& episode) {
    bool unlocked = false;
    try {
        unlocked = StoryUtils::IsUnlocked(*episode);
    } catch (const std::exception& e) {
        Engine::Log::Error("[Story] {}: {}", episode->Key, e.what());
    }
    if (!unlocked)
        return;
    if (ReadEpisode())
        ReadEpisode()(episode->Key);
    if (episode->IsAVG) {
        try {
            AVGLoader::Load(episode->Key, nullptr);
        } catch (const std::exception& e) {
            Engine::Log::Error("[Story] {}", e.what());
            ReadingPage->SetActive(true);
            ReadingTitle->SetText(episode->Title);
            ReadingTip->SetText("");
            ReadingBody->SetText(e.what());
        }
        return;
    }
    ReadingPage->SetActive(true);
    ReadingTitle->SetText(episode->Title);
    ReadingTip->SetText(episode->Tip.empty() ? "" : "<i>" + Format::Localizer::Get(episode->Tip) + "</i>");
    ReadingBody->SetText(Format::Localizer::Get(episode->Key));
}

void StoryBrowser::Start() {
    Instance = this;
    BuildRows();
    if (!TargetLoadEpisode().empty()) {
        const std::string key = std::exchange(TargetLoadEpisode(), std::string());
        if (auto episode = EpisodeManager::FindEpisode(key))
            Open(episode);
    }
}

void StoryBrowser::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && Back())
        Back()();
}

void StoryBrowser::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Story
