// The story browser.
#include "src/Story/Scenes/StoryBrowser.h"

#include "src/Format/Localizer.h"
#include "src/AVG/Script/StoryText.h"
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

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Story {

// Builds the story scene's user interface in code and runs it: a column of episode rows, a reading
// page beside it and a full-screen chat of tips. The scene builder fills the widget pointers, then
// Start fills the rows from the episode and tip managers and may open a requested episode at once.
// Clicks lead to Open for episodes and to SelectTip for tips, which rebuilds the conversation
// message by message. The surrounding program connects through static accessors that return
// references to replaceable callbacks and strings; most callbacks are tested before use, so an
// unset one switches its feature off.
StoryBrowser* StoryBrowser::Instance = nullptr;

namespace {

// Both anchors are set to the same point, so the size delta is the object's actual size, and the
// top-left pivot makes the position the offset of its top-left corner, with negative y going down.
// Anchor {1, 1}, position {-280, -36} and size {220, 64} put the right edge 60 units inside the
// parent's right border.
void Place(Engine::GameObject* object, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size) {
    auto* rect = object->GetRectTransform();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

} // namespace

// An empty language keeps the chat button hidden and the tip rows unbuilt, because Start tests it.
// It has to be set before the scene starts; SelectTip also passes it on to find a tip's content.
std::string& StoryBrowser::TipsLanguage() {
    static std::string language;
    return language;
}

// While this is unset no tip counts as unread, so neither the row dots nor the button's dot
// appear.
std::function<bool(const std::string&)>& StoryBrowser::HasReadTip() {
    static std::function<bool(const std::string&)> read;
    return read;
}

std::function<void(const std::string&)>& StoryBrowser::ReadTip() {
    static std::function<void(const std::string&)> read;
    return read;
}

// Takes the location of a tip's content and returns its text. SelectTip treats an unset reader
// like a refused file: it logs an error and the conversation stays empty.
std::function<std::string(const std::string&)>& StoryBrowser::ReadTipText() {
    static std::function<std::string(const std::string&)> read;
    return read;
}

// A key set before the scene starts makes Start open that episode directly. It is consumed once,
// so a later visit shows the plain list.
std::string& StoryBrowser::TargetLoadEpisode() {
    static std::string key;
    return key;
}

// Called by Open with the key of an unlocked episode, before its content is shown or its scene
// loaded, so it is also called when that load then fails.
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
        // The root stays inactive until the last line of the builder, because Start uses the
        // widget pointers assigned in between.
        root->SetActive(false);
        auto* browser = root->AddComponent<StoryBrowser>();
        Engine::Transform* t = root->GetTransform();
        Engine::GameObject* back = Engine::GameObject::CreateUI("Backdrop", t);
        // Anchors at opposite corners with a zero size delta stretch the backdrop over the whole
        // canvas at any resolution.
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
        // The callback is looked up at the click, not when the button is built, so it may be set
        // or replaced later.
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
        // Open wraps the tip in italic tags, which need rich text to take effect.
        browser->ReadingTip->SetRichText(true);
        browser->ReadingBody = Engine::UIFactory::CreateLabel(page->GetTransform(), "", 34);
        Place(browser->ReadingBody->GetGameObject(), {0, 1}, {40, -180}, {900, 660});
        browser->ReadingBody->SetWrapping(true);
        browser->ReadingBody->SetAlignment(Engine::TextAnchor::UpperLeft);
        page->SetActive(false);
        browser->ReadingPage = page;

        // The tips chat: its button with the unread dot, and the panel with the tip list and the
        // conversation.
        browser->MurmuroButton = Engine::UIFactory::CreateButton(t, "Murmuro");
        browser->MurmuroButton->GetGameObject()->SetName("MurmuroButton");
        Place(browser->MurmuroButton->GetGameObject(), {1, 1}, {-540, -36}, {220, 64});
        browser->MurmuroButton->OnClick().Subscribe([browser] { browser->OpenMurmuro(); });
        browser->MurmuroUnread = Engine::UIFactory::CreateLabel(browser->MurmuroButton->GetGameObject()->GetTransform(), "●", 28);
        Place(browser->MurmuroUnread->GetGameObject(), {1, 1}, {-20, 14}, {36, 36});
        browser->MurmuroUnread->SetColor({0.95f, 0.3f, 0.3f, 1});
        Engine::GameObject* chat = Engine::GameObject::CreateUI("MurmuroPanel", t);
        chat->GetRectTransform()->SetAnchorMin({0, 0});
        chat->GetRectTransform()->SetAnchorMax({1, 1});
        chat->GetRectTransform()->SetSizeDelta({0, 0});
        chat->AddComponent<Engine::Image>()->SetColor({0.09f, 0.1f, 0.14f, 1});
        Engine::Label* chatTitle = Engine::UIFactory::CreateLabel(chat->GetTransform(), "Murmuro", 48);
        Place(chatTitle->GetGameObject(), {0, 1}, {60, -30}, {600, 80});
        chatTitle->SetAlignment(Engine::TextAnchor::MiddleLeft);
        Engine::Button* hide = Engine::UIFactory::CreateButton(chat->GetTransform(), Format::Localizer::Get("General.Close"));
        hide->GetGameObject()->SetName("MurmuroClose");
        Place(hide->GetGameObject(), {1, 1}, {-280, -36}, {220, 64});
        hide->OnClick().Subscribe([browser] { browser->HideMurmuro(); });
        browser->TipList = Engine::GameObject::CreateUI("TipList", chat->GetTransform());
        Place(browser->TipList, {0, 1}, {60, -140}, {620, 900});
        Engine::GameObject* conversation = Engine::GameObject::CreateUI("MurmuroConversation", chat->GetTransform());
        Place(conversation, {0, 1}, {740, -140}, {1120, 900});
        conversation->AddComponent<Engine::Image>()->SetColor({0.14f, 0.16f, 0.21f, 1});
        browser->MurmuroContainer = Engine::GameObject::CreateUI("MurmuroContainer", conversation->GetTransform());
        Place(browser->MurmuroContainer, {0, 1}, {0, 0}, {1120, 900});
        browser->MurmuroPanel = chat;
        root->SetActive(true);
    });
}

// A failing unlock check is logged and counts as locked, so one bad episode doesn't stop the list
// from being built. A locked row gets the localized mark after its title, or after LockedTitle
// when the episode hides its title until it is unlocked.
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
    // The old row objects go before the list is cleared, so a repeated call doesn't stack new rows
    // on old ones.
    for (auto* row : Rows)
        Engine::Object::Destroy(row->GetGameObject());
    Rows.clear();
    // When the catalogue failed to load, the reading page carries the error text and no rows are
    // built.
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
            // Rows are 88 high and step by 104, which leaves a gap of 16: the first three lie at
            // 0, -104 and -208. The offset runs on across chapters, so all episodes form one
            // column.
            y += 104;
            // The handler holds its own copy of the episode pointer, since the loop variable is
            // gone by the time of the click.
            row->OnClick().Subscribe([this, episode] { Open(episode); });
            Rows.push_back(row);
        }
    }
}

// The lock is checked again here because locked rows are clickable too and Start can pass in an
// episode by key. A locked episode, or one whose check throws, is ignored without any change on
// screen.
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
        // A successful load leaves the reading page alone. A failure is shown there under the
        // episode's title, so the player sees why the story didn't start.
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
    // The body of a text episode is the localized string stored under the episode's own key.
    ReadingBody->SetText(Format::Localizer::Get(episode->Key));
}

// The read state is queried on each call, so SelectTip can drop the dot by setting the text again.
// An unread tip with Important 1 gives a red dot, the title and a star, with the description
// smaller on a second line.
std::string StoryBrowser::TipRowText(const Tip& tip) const {
    const bool unread = HasReadTip() && !HasReadTip()(tip.File);
    return fmt::format("{}{}{}\n<size=24><color=#a8b0c0>{}</color></size>", unread ? "<color=#f25050>●</color> " : "",
                       tip.Title, tip.Important > 0 ? " <color=#ffd24a>★</color>" : "", tip.Description);
}

// Rows are appended in the order of the manager's tips, so a row's index in TipRows equals its
// tip's index. SelectTip relies on that match. Nothing is cleared here, so it must run once per
// browser.
void StoryBrowser::BuildTipRows() {
    float y = 0;
    const auto& tips = TipManager::Instance().Tips;
    for (std::size_t i = 0; i < tips.size(); ++i) {
        Engine::Button* row = Engine::UIFactory::CreateButton(TipList->GetTransform(), TipRowText(tips[i]));
        row->GetGameObject()->SetName("Tip_" + tips[i].File);
        Place(row->GetGameObject(), {0, 1}, {0, -y}, {620, 110});
        if (auto* label = row->GetGameObject()->GetComponentInChildren<Engine::Label>()) {
            // The row text contains colour and size tags, which would otherwise be printed
            // literally.
            label->SetRichText(true);
            label->SetFontSize(30);
        }
        y += 124;
        row->OnClick().Subscribe([this, i] { SelectTip(i); });
        TipRows.push_back(row);
    }
}

// One unread tip is enough to show the dot; with no tips, or no read-state callback, it is hidden.
void StoryBrowser::RefreshMurmuroUnread() {
    bool unread = false;
    for (const auto& tip : TipManager::Instance().Tips)
        unread = unread || (HasReadTip() && !HasReadTip()(tip.File));
    MurmuroUnread->GetGameObject()->SetActive(unread);
}

// The asset name is also the texture cache key. On success the image takes the picture's own size,
// which AddMessage then reads for its layout. On failure a warning is logged and the image keeps
// its previous sprite and size.
void StoryBrowser::ShowPicture(Engine::Image* image, const std::string& asset) {
    try {
        // A Veximg picture, else a plain sprite (the avatars are PNG pictures).
        if (textures_.LoadFromVeximgIfAbsent(asset, asset) || textures_.Contains(asset) ||
            textures_.LoadSpriteIfAbsent(asset, asset)) {
            image->SetSprite(textures_.Get(asset));
            image->SetNativeSize();
            return;
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning("{}  cannot be loaded: {}", asset, e.what());
        return;
    }
    Engine::Log::Warning("{}  cannot be loaded.", asset);
}

// Lays out one message at offset y and advances y by its height, so calling it in message order
// stacks the conversation downwards. The sender decides the side: "me" on the right, "system"
// centred without a visible bubble, others on the left.
void StoryBrowser::AddMessage(const TipMessage& message, float& y) {
    Engine::Log::Info("The sender is '{}'", message.Sender);
    const bool mine = message.Sender == "me";
    const bool system = message.Sender == "system";
    Engine::GameObject* item = Engine::GameObject::CreateUI("Message", MurmuroContainer->GetTransform());
    // The height is unknown until the content is measured, so it starts at 0 and is set at the
    // end.
    Place(item, {0, 1}, {0, -y}, {1120, 0});
    float height = 0;
    constexpr float AvatarSize = 96;
    // Messages on the left start at 40 + 96 + 24 = 160, leaving room for the avatar. The sender
    // "murmuro" keeps this indent although it gets no avatar.
    const float left = mine || system ? 40 : 40 + AvatarSize + 24;
    if (message.IsImage == 1) {
        Engine::GameObject* picture = Engine::GameObject::CreateUI("Image", item->GetTransform());
        Place(picture, {0, 1}, {left, -10}, {0, 0});
        auto* image = picture->AddComponent<Engine::Image>();
        // The name comes from the message content, so only one that passes the check becomes part
        // of an asset path. A refused name leaves the image without a picture.
        if (AVG::StoryText::IsSafeResourceName(message.Content)) {
            Engine::Log::Info("Loading {}", message.Content);
            ShowPicture(image, "Murmuro/" + message.Content);
        } else {
            Engine::Log::Warning("refused picture name '{}'", message.Content);
        }
        // Right alignment has to wait until ShowPicture has set the size: a picture 500 wide goes
        // to x = 1120 - 40 - 500 = 580.
        if (mine)
            picture->GetRectTransform()->SetAnchoredPosition({1120 - 40 - picture->GetRectTransform()->SizeDelta().x, -10});
        height = picture->GetRectTransform()->SizeDelta().y + 20;
    } else {
        Engine::GameObject* bubble = Engine::GameObject::CreateUI("TextContainer", item->GetTransform());
        auto* bar = bubble->AddComponent<Engine::Image>();
        bar->SetColor(mine ? Engine::Color{0.3f, 0.55f, 0.4f, 1} : system ? Engine::Color{0, 0, 0, 0} : Engine::Color{0.24f, 0.27f, 0.35f, 1});
        Engine::Label* text = Engine::UIFactory::CreateLabel(bubble->GetTransform(), message.Content, system ? 26 : 32);
        text->SetWrapping(true);
        text->SetAlignment(system ? Engine::TextAnchor::MiddleCenter : Engine::TextAnchor::MiddleLeft);
        if (system)
            text->SetColor({0.65f, 0.68f, 0.75f, 1});
        const float width = system ? 1040.0f : 760.0f;
        // Own bubbles, 760 wide, start at 1120 - 40 - 760 = 320, which leaves a margin of 40 on
        // the right. System text is 1040 wide from x = 40, so its margins are equal.
        const float x = system ? 40.0f : mine ? 1120.0f - 40 - width : left;
        // The bubble takes the text's height, measured at once at the bubble's width.
        Place(text->GetGameObject(), {0, 1}, {16, -12}, {width - 32, 40});
        text->CalculateLayoutInputHorizontal();
        text->CalculateLayoutInputVertical();
        const float textHeight = std::max(40.0f, std::ceil(text->PreferredHeight()));
        text->GetGameObject()->GetRectTransform()->SetSizeDelta({width - 32, textHeight});
        Place(bubble, {0, 1}, {x, -10}, {width, textHeight + 24});
        // The 44 is 24 of padding inside the bubble plus 10 above and below it. A single line at
        // the minimum height of 40 gives a bubble of 64 and a row of 84.
        height = textHeight + 44;
    }
    if (!mine && !system && message.Sender != "murmuro") {
        Engine::GameObject* avatar = Engine::GameObject::CreateUI("Avatar", item->GetTransform());
        Place(avatar, {0, 1}, {40, -10}, {AvatarSize, AvatarSize});
        auto* image = avatar->AddComponent<Engine::Image>();
        if (auto location = TipManager::AvatarLocation(message.Sender)) {
            ShowPicture(image, *location);
            // ShowPicture resizes the image to the picture's native size, so the avatar's square
            // is restored afterwards.
            avatar->GetRectTransform()->SetSizeDelta({AvatarSize, AvatarSize});
        }
        // A short text row of 84 grows to 96 + 20 = 116 here, so the next message doesn't overlap
        // the avatar.
        height = std::max(height, AvatarSize + 20);
    }
    item->GetRectTransform()->SetSizeDelta({1120, height});
    y += height;
}

void StoryBrowser::SelectTip(std::size_t index) {
    const auto& tips = TipManager::Instance().Tips;
    // This also covers an empty tip list, since Start asks for index 0 without checking.
    if (index >= tips.size())
        return;
    const Tip& tip = tips[index];
    // The tip is marked read first, because the button's dot and the row text below both query the
    // read state again.
    if (ReadTip())
        ReadTip()(tip.File);
    RefreshMurmuroUnread();
    if (index < TipRows.size())
        if (auto* label = TipRows[index]->GetGameObject()->GetComponentInChildren<Engine::Label>())
            label->SetText(TipRowText(tip));
    // Going from the last child to the first keeps the remaining indices valid even if a child
    // leaves the list as it is destroyed.
    for (int i = MurmuroContainer->GetTransform()->ChildCount() - 1; i >= 0; --i)
        Engine::Object::Destroy(MurmuroContainer->GetTransform()->GetChild(i)->GetGameObject());
    // The content is read completely before the first message is added, so a refused or unreadable
    // file leaves an empty conversation and a log entry. The tip stays marked as read in that
    // case.
    try {
        const auto location = TipManager::ContentLocation(tip.File, TipsLanguage());
        if (!location || !ReadTipText())
            throw TipFileException("refused tip file '" + tip.File + "'");
        const TipContent content = TipManager::ReadContent(ReadTipText()(*location));
        // Starts 20 below the top; AddMessage moves it on by each row's height, so after a first
        // row of 84 the second begins at 104.
        float y = 20;
        for (const auto& message : content.Msg)
            AddMessage(message, y);
    } catch (const std::exception& e) {
        Engine::Log::Error("[Tips] {}", e.what());
    }
    // Puts the container back at its origin, so a newly chosen tip is shown from its first
    // message.
    MurmuroContainer->GetRectTransform()->SetAnchoredPosition({0, 0});
}

void StoryBrowser::OpenMurmuro() {
    MurmuroPanel->SetActive(true);
}

void StoryBrowser::HideMurmuro() {
    MurmuroPanel->SetActive(false);
}

void StoryBrowser::Start() {
    Instance = this;
    BuildRows();
    // The chat: shown where its files were read; the first tip is opened (and read) every time.
    const bool tips = !TipsLanguage().empty() && !TipManager::LoadError();
    MurmuroButton->GetGameObject()->SetActive(tips);
    if (tips) {
        // The rows must exist before SelectTip, which rewrites the text of the row it opens to
        // remove the unread dot.
        BuildTipRows();
        SelectTip(0);
    }
    // Needed for the case without a chat, where SelectTip didn't refresh the dot.
    RefreshMurmuroUnread();
    MurmuroPanel->SetActive(false);
    if (!TargetLoadEpisode().empty()) {
        // The key is cleared before the episode is opened, so the request can't be repeated even
        // if the episode isn't found or fails to load.
        const std::string key = std::exchange(TargetLoadEpisode(), std::string());
        if (auto episode = EpisodeManager::FindEpisode(key))
            Open(episode);
    }
}

void StoryBrowser::Update() {
    // While the chat is open, Escape closes only the chat. The early return keeps the same key
    // press from also leaving the scene.
    if (MurmuroPanel->ActiveSelf()) {
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
            HideMurmuro();
        return;
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && Back())
        Back()();
}

void StoryBrowser::OnDestroy() {
    textures_.Dispose();
    // Cleared only if it still points here, so destroying an old browser doesn't erase a newer one
    // that has already registered itself in Start.
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Story
