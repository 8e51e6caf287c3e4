// The song-selection screen's objects.
#include "src/SongList/SongListScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/SongList/ChapterManager.h"
#include "src/SongList/SongListItems.h"
#include "src/SongList/SongListManager.h"
#include "src/SongList/SongListSortingUI.h"
#include "src/SongList/SongListView.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"

namespace SongList {

namespace {

// Equal min and max anchors pin the object to one point, and size is then its real size. Different
// anchors stretch it between them, and size is only added to that span, so the defaults {0, 0}
// make it fill the anchored area exactly.
Engine::RectTransform* Place(Engine::GameObject* go, Engine::Vector2 min, Engine::Vector2 max,
                             Engine::Vector2 pos = {0, 0}, Engine::Vector2 size = {0, 0}) {
    auto* rect = go->GetRectTransform();
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(size);
    return rect;
}

// The label starts empty and fills the rectangle between its anchors, given as fractions of the
// parent. The caller sets a fixed text itself or keeps the pointer so that it can be filled later.
Engine::Label* Text(Engine::Transform* parent, const char* name, float size, Engine::Vector2 min, Engine::Vector2 max,
                    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, "", size);
    label->GetGameObject()->SetName(name);
    Place(label->GetGameObject(), min, max);
    label->SetAlignment(anchor);
    label->SetRichText(true);
    return label;
}

// The button hangs on a single anchor point and pos is counted from there. With anchor {1, 1} and
// pos {-170, -60} it stays 170 left of and 60 below the top right corner at any screen width.
Engine::Button* ButtonAt(Engine::Transform* parent, const char* name, const std::string& text, Engine::Vector2 anchor,
                         Engine::Vector2 pos, Engine::Vector2 size) {
    Engine::Button* button = Engine::UIFactory::CreateButton(parent, text);
    button->GetGameObject()->SetName(name);
    Place(button->GetGameObject(), anchor, anchor, pos, size);
    return button;
}

// Both jacket frames use this one anchor point, so the wide and the square one can replace each
// other without moving the picture's centre. The lock is placed on the same point and has to move
// with them.
Engine::Image* Frame(Engine::Transform* parent, const char* name, Engine::Vector2 size) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    Place(go, {0.3f, 0.58f}, {0.3f, 0.58f}, {0, 0}, size);
    return go->AddComponent<Engine::Image>();
}

} // namespace

// Building twice is harmless: the canvas is looked up by name first, and Open relies on that by
// calling this each time. The item templates come before the lists that refer to them, and the
// panels are hidden only once everything is wired.
void SongListScreen::Build() {
    if (Engine::GameObject::Find(CanvasName))
        return;
    SongListItem::RegisterTemplate();
    DifficultyListItem::RegisterTemplate();
    ChapterListItem::RegisterTemplate();

    // The song list.
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas(CanvasName);
    canvas->SetSortingOrder(10);
    Engine::GameObject* root = canvas->GetGameObject();
    // The root keeps the components awake; the panels hide and show the body.
    Engine::GameObject* body = Engine::GameObject::CreateUI("Body", root->GetTransform());
    Place(body, {0, 0}, {1, 1});
    Engine::Transform* t = body->GetTransform();
    auto* view = root->AddComponent<SongListView>();
    auto* manager = root->AddComponent<SongListManager>();
    root->AddComponent<SongListRefresher>();
    view->Canvases = {body};
    view->MainBGMUri = "resources:///Music/ResultLoop";
    view->SecretIllustrationUri = "resources:///Songs/first_light/illustration";

    // Objects made later under the same parent lie over earlier ones, so the background is made
    // first and the covers last. Inserting a new object in this method also chooses its depth.
    auto* bgGo = Engine::GameObject::CreateUI("Background", t);
    Place(bgGo, {0, 0}, {1, 1});
    view->Background = bgGo->AddComponent<Engine::RawImage>();
    view->Background->SetColor({0.23f, 0.23f, 0.23f, 1});

    view->Jacket = Frame(t, "Jacket", {640, 360});
    view->SquareJacket = Frame(t, "SquareJacket", {360, 360});
    view->SquareJacket->GetGameObject()->SetActive(false);
    // A tap on the jacket starts the selected chart, as a second choice of it does.
    for (Engine::Image* frame : {view->Jacket, view->SquareJacket})
        frame->GetGameObject()->AddComponent<SongListJacketUIEventMapper>()->OnClick().Subscribe([] {
            // The manager is looked up at the moment of the tap and not captured, and a tap before
            // any song is selected does nothing.
            if (SongListManager::Instance && SongListManager::Instance->CurrentSong)
                SongListManager::Instance->StartPlay();
        });
    auto* lock = Engine::GameObject::CreateUI("Lock", t);
    // The mark covers only a 140 × 140 square in the middle of the jacket. Taps around it still
    // reach the jacket frame, which is why both handlers have to do the same.
    Place(lock, {0.3f, 0.58f}, {0.3f, 0.58f}, {0, 0}, {140, 140});
    lock->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.6f});
    Text(lock->GetTransform(), "LockText", 28, {0, 0}, {1, 1}, Engine::TextAnchor::MiddleCenter)
        ->SetText(Translation::Lang::Get("Song.Locked"));
    lock->SetActive(false);
    // The lock over the jacket takes the tap as the jacket does: the unlock tip.
    lock->AddComponent<SongListJacketUIEventMapper>()->OnClick().Subscribe([] {
        if (SongListManager::Instance && SongListManager::Instance->CurrentSong)
            SongListManager::Instance->StartPlay();
    });
    view->UnlockPanel.LockMark = lock;

    view->ChapterTitle = Text(t, "ChapterTitle", 40, {0.03f, 0.9f}, {0.5f, 0.98f});
    view->Title = Text(t, "Title", 44, {0.1f, 0.2f}, {0.55f, 0.28f});
    view->Composer = Text(t, "Composer", 28, {0.1f, 0.15f}, {0.55f, 0.2f});
    view->Detail = Text(t, "Detail", 24, {0.1f, 0.1f}, {0.55f, 0.15f});
    view->FromText = Text(t, "FromText", 22, {0.1f, 0.05f}, {0.55f, 0.1f});
    view->BestScore = Text(t, "BestScore", 40, {0.1f, 0.3f}, {0.3f, 0.36f});
    view->BestAccuracy = Text(t, "BestAccuracy", 28, {0.3f, 0.3f}, {0.45f, 0.36f});
    view->APScore = Text(t, "APScore", 40, {0.1f, 0.36f}, {0.3f, 0.4f});
    auto* grade = Engine::GameObject::CreateUI("Grade", t);
    Place(grade, {0.47f, 0.33f}, {0.47f, 0.33f}, {0, 0}, {96, 96});
    view->Grade = grade->AddComponent<Engine::Image>();
    grade->SetActive(false);
    // The chart's ranking, beside the jacket.
    Engine::Button* rank = ButtonAt(t, RankingButton, Translation::Lang::Get("SongList.Ranking"), {0, 0}, {985, 500},
                                    {160, 56});
    // The button sits at fixed units while the jacket is centred at 0.3 of the width. On a canvas
    // 1920 wide the jacket ends at 576 + 320 = 896 and the button begins at 985 − 80 = 905, so a
    // change to either can make them overlap. The view belongs to the same canvas as the button,
    // so the captured pointer lives as long as the button's object tree.
    rank->OnClick().Subscribe([view] { view->OpenRankingView(); });
    view->RankButton = rank->GetGameObject();

    // The difficulty tabs under the jacket.
    auto* tabsGo = Engine::GameObject::CreateUI("DifficultyList", t);
    Place(tabsGo, {0.08f, 0.8f}, {0.52f, 0.87f});
    auto* tabs = tabsGo->AddComponent<Tweska::Core::VexListView>();
    tabs->SetVertical(false);
    // The tabs do not scroll, so all tabs of a song have to fit into the width between the
    // anchors.
    tabs->SetScrollable(false);
    tabs->SetSpacing(8);
    tabs->SetItemTemplate(DifficultyListItem::Template);
    view->DifficultyBody = tabsGo;
    view->TipBarText = Text(t, "DifficultyTip", 24, {0.08f, 0.75f}, {0.52f, 0.8f});
    view->TipBarText->GetGameObject()->SetActive(false);

    // The song rows on the right.
    auto* listGo = Engine::GameObject::CreateUI("SongList", t);
    Place(listGo, {0.56f, 0.02f}, {0.99f, 0.86f});
    listGo->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.25f});
    auto* list = listGo->AddComponent<Tweska::Core::VexListView>();
    list->SetItemTemplate(SongListItem::Template);
    // The selected row rests at the focus 0.45 of the list's height: SlideToSong puts a row
    // 2 × (StartPadding + Spacing) below the top.
    constexpr float spacing = 6;
    // 0.84 is the span of the list's own anchors, 0.86 − 0.02, which makes 907.2 units of a 1080
    // high canvas. If those anchors change, this factor has to change too, or the focus below
    // drifts.
    SongListView::ListHeight = 1080 * 0.84f;
    list->SetSpacing(spacing);
    // This solves 2 × (StartPadding + Spacing) = focus − half a row. With rows 100 high, for
    // example, the focus is 408.24 and the padding (408.24 − 50) / 2 − 6 = 173.12; a row then
    // starts at 2 × 179.12 = 358.24 and its centre is at 408.24.
    list->SetStartPadding((0.45f * SongListView::ListHeight - SongListItem::Height / 2) / 2 - spacing);
    // The room left under the last row when it rests at the focus; with less, the last songs could
    // not be scrolled up that far. For rows 100 high it is 498.96 − 50 = 448.96, and 458.24 (the
    // row's lower edge) + 448.96 gives the full 907.2.
    list->SetEndPadding(0.55f * SongListView::ListHeight - SongListItem::Height / 2);
    view->ListView = list;
    // View and manager share this one list: the manager's rebuilds and slides must act on the same
    // object that the view shows.
    manager->ListView = list;
    manager->DifficultyListView = tabs;

    ButtonAt(t, BackButton, Translation::Lang::Get("SongList.Back"), {0, 0}, {110, 50}, {180, 64})
        ->OnClick()
        .Subscribe([view] { view->Back(); });
    ButtonAt(t, SettingsButton, Translation::Lang::Get("mainmenu.setting"), {0, 0}, {950, 50}, {180, 64})
        ->OnClick()
        .Subscribe([view] { view->OpenSettings(); });
    ButtonAt(t, ChaptersButton, Translation::Lang::Get("SongList.Chapters"), {1, 1}, {-420, -60}, {220, 64})
        ->OnClick()
        .Subscribe([view] { view->OpenChapterList(); });
    ButtonAt(t, RandomButton, Translation::Lang::Get("SongList.Random"), {1, 1}, {-170, -60}, {220, 64})
        ->OnClick()
        .Subscribe([view] { view->RandomSong(); });

    // The sort control: the mode button with its label, and the direction button with its arrow.
    auto* sorting = root->AddComponent<SongListSortingUI>();
    Engine::Button* mode = ButtonAt(t, SortModeButton, "", {1, 1}, {-670, -60}, {260, 64});
    sorting->Label = mode->GetGameObject()->GetComponentInChildren<Engine::Label>();
    mode->OnClick().Subscribe([sorting] { sorting->SwitchSortMode(); });
    Engine::Button* reverse = ButtonAt(t, SortReverseButton, "\xE2\x96\xB2", {1, 1}, {-890, -60}, {80, 64});
    // The control gets the transform of the label and not of the button, so whatever it does to
    // the arrow leaves the button's frame and tap area as they are.
    sorting->Arrow = reverse->GetGameObject()->GetComponentInChildren<Engine::Label>()->GetGameObject()->GetTransform();
    reverse->OnClick().Subscribe([sorting] { sorting->ReverseSorting(); });

    // The clock and the quit button.
    Engine::Label* clock = Text(t, "Clock", 28, {0.34f, 0.9f}, {0.44f, 0.98f}, Engine::TextAnchor::MiddleLeft);
    root->AddComponent<TimeUpdate>()->Text = clock;
    ButtonAt(t, "QuitButton", Translation::Lang::Get("SongList.Quit"), {1, 0}, {-110, 50}, {180, 64})
        ->OnClick()
        .Subscribe([] { LeaveGame::QuitGame(); });

    auto* black = Engine::GameObject::CreateUI("BlackPanel", t);
    Place(black, {0, 0}, {1, 1});
    view->BlackPanel = black->AddComponent<Engine::Image>();
    view->BlackPanel->SetColor({0, 0, 0, 0});
    // The cover is only for darkening: it starts transparent and lets taps through, unlike the
    // loading panel below, whose image is left to catch them.
    view->BlackPanel->SetRaycastTarget(false);
    black->SetActive(false);

    // The busy overlay of the redeems: it dims the screen and takes the taps while they run.
    auto* loading = Engine::GameObject::CreateUI("LoadingPanel", t);
    Place(loading, {0, 0}, {1, 1});
    loading->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.55f});
    Text(loading->GetTransform(), "LoadingText", 36, {0, 0.45f}, {1, 0.55f}, Engine::TextAnchor::MiddleCenter)
        ->SetText(Translation::Lang::Get("web.communicating"));
    loading->SetActive(false);
    view->LoadingPanel = loading;

    // The chart search and the modifier panel.
    if (AttachPanels)
        AttachPanels(*root->GetTransform(), *t);

    // The chapter carousel.
    Engine::Canvas* chapterCanvas = Engine::UIFactory::CreateCanvas(ChapterCanvasName);
    // One above the song list's 10, so the carousel covers the song list whenever both are
    // visible.
    chapterCanvas->SetSortingOrder(11);
    Engine::GameObject* chapterCanvasRoot = chapterCanvas->GetGameObject();
    // Manager and view sit on the canvas root, outside the body that is hidden at the end of this
    // method, so hiding the carousel does not disable them.
    auto* chapters = chapterCanvasRoot->AddComponent<ChapterManager>();
    auto* chapterView = chapterCanvasRoot->AddComponent<ChapterView>();
    Engine::GameObject* chapterRoot = Engine::GameObject::CreateUI("Body", chapterCanvasRoot->GetTransform());
    Place(chapterRoot, {0, 0}, {1, 1});
    chapterRoot->AddComponent<Engine::Image>()->SetColor({0.05f, 0.07f, 0.12f, 1});
    Text(chapterRoot->GetTransform(), "ChapterListTitle", 44, {0.03f, 0.88f}, {0.5f, 0.98f})
        ->SetText(Translation::Lang::Get("SongList.Chapters"));
    chapterView->Canvases = {chapterRoot};
    auto* carouselGo = Engine::GameObject::CreateUI("ChapterList", chapterRoot->GetTransform());
    Place(carouselGo, {0, 0.2f}, {1, 0.8f});
    auto* carousel = carouselGo->AddComponent<Tweska::Core::VexListView>();
    carousel->SetVertical(false);
    carousel->SetSpacing(ChapterView::CardSpacing);
    carousel->SetItemTemplate(ChapterListItem::Template);
    chapters->ListView = carousel;
    // Cards and songs are read from the catalogue once, here; a repeated Build returns before this
    // point and does not refresh them.
    chapters->Data = ChapterManager::CatalogueCards();
    chapters->AllSongs = General::Catalogue::BeatmapUtils::All();
    // The three progress lines (cleared, full combo, all perfect) with their names beside them,
    // under the difficulty they count.
    auto* icons = Engine::GameObject::CreateUI("DifficultyIcon", chapterRoot->GetTransform());
    Place(icons, {0, 0}, {0, 0}, {192, 300}, {192, 64});
    chapterView->IconBack = icons->AddComponent<Engine::Image>();
    // The icon stands at height 300, inside the carousel's strip, which begins at 0.2 × 1080 =
    // 216. Neither of its images takes the pointer, so a drag that starts on it still moves the
    // cards.
    chapterView->IconBack->SetRaycastTarget(false);
    auto* icon = Engine::GameObject::CreateUI("Icon", icons->GetTransform());
    Place(icon, {0, 0}, {1, 1});
    chapterView->Icon = icon->AddComponent<Engine::Image>();
    chapterView->Icon->SetRaycastTarget(false);
    // Names and values are two separate labels whose lines pair up only because both use size 32
    // and the same vertical anchors, 0.1 to 0.26. Change them together.
    Text(chapterRoot->GetTransform(), "ProgressLabels", 32, {0.05f, 0.1f}, {0.2f, 0.26f})
        ->SetText(Translation::Lang::Get("SongList.ProgressLabels"));
    chapterView->Progress =
        Text(chapterRoot->GetTransform(), "Progress", 32, {0.21f, 0.1f}, {0.4f, 0.26f});
    ButtonAt(chapterRoot->GetTransform(), "AllSongsButton", Translation::Lang::Get("SongList.AllSongs"), {1, 0}, {-170, 60},
             {260, 64})
        ->OnClick()
        .Subscribe([chapters] { chapters->LoadAllSongs(); });
    // Back to the song list the carousel was opened from, on its chapter.
    ButtonAt(chapterRoot->GetTransform(), "ChapterBackButton", Translation::Lang::Get("SongList.Back"), {0, 0},
             {110, 50}, {180, 64})
        ->OnClick()
        .Subscribe([chapterView] { chapterView->BeginSongListView(); });
    // The black cover, over everything of the carousel.
    auto* chapterBlack = Engine::GameObject::CreateUI("BlackPanel", chapterRoot->GetTransform());
    Place(chapterBlack, {0, 0}, {1, 1});
    chapterView->BlackPanel = chapterBlack->AddComponent<Engine::Image>();
    chapterView->BlackPanel->SetColor({0, 0, 0, 0});
    // This cover stays active the whole time, so it must not take taps: even at zero alpha it
    // would otherwise block the cards and buttons under it.
    chapterView->BlackPanel->SetRaycastTarget(false);
    chapterRoot->SetActive(false);
    // The song list's view reaches the carousel only through this callback, which keeps it
    // independent of the ChapterView type.
    view->ShowChapterList = [chapterView] { chapterView->Show(); };
    // The song list waits hidden until it is opened: the scene may be built before its objects
    // wake, while the view's Instance is still the last scene's.
    body->SetActive(false);
}

// Shows the song list on the given chapter, building the screen first when needed. The order
// matters: the canvases are fitted, the chapter is chosen, the panels are shown, and only then are
// the rows loaded.
void SongListScreen::Open(const std::optional<std::string>& chapterId) {
    Build();
    // Opened before the first frame is drawn (a player back from a play), the canvases have not
    // been fitted to the screen yet: the lists would take their measures from an empty rectangle
    // and show too few rows.
    for (const char* name : {CanvasName, ChapterCanvasName})
        if (Engine::GameObject* go = Engine::GameObject::Find(name))
            if (auto* canvas = go->GetComponent<Engine::Canvas>())
                canvas->UpdatePlacement();
    auto* chapters = ChapterManager::Instance;
    auto* view = SongListView::Instance;
    // Without all three instances nothing is opened; the objects made by Build stay in place,
    // hidden, for a later call.
    if (!chapters || !view || !SongListManager::Instance)
        return;
    std::shared_ptr<General::Catalogue::ChapterData> chapter;
    if (chapterId)
        chapter = General::Catalogue::BeatmapUtils::GetChapter(*chapterId);
    // Reached without an id and also with an id the catalogue does not know: both fall back to the
    // chapter the carousel has as its current one.
    if (!chapter)
        chapter = chapters->GetCurrentSelectChapterData();
    // The carousel's manager is told the chapter too, so that it and the song list agree on which
    // one is open.
    chapters->WillLoadChapterData = chapter;
    // Build leaves the body hidden, so the panels are shown before LoadChapter fills the lists and
    // selects the restored song; the lists are then active and already have their fitted size.
    view->ShowPanels();
    SongListManager::Instance->LoadChapter(chapter);
    view->ShowSongList();
}

} // namespace SongList
