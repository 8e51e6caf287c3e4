// The song-selection screen drawn through OpenGL at 1280 × 720 and saved as a PNG: the jacket and
// background of the selected song, its difficulty tabs, the rows with their level labels, and a
// locked row with its lock mark. Skipped when no OpenGL context can be made.
#include "src/SongList/ChapterManager.h"
#include "src/SongList/Panels/SongListPanels.h"
#include "src/SongList/Search/SongListSearch.h"
#include "src/SongList/SongListItems.h"
#include "src/SongList/SongListManager.h"
#include "src/SongList/SongListScreen.h"
#include "src/SongList/SongListView.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Image.h"
#include "engine/tasks/TaskScheduler.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Translation/LocalizerBackend.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Storage/VexStore.h"
#include "src/Tweska/Core/VexListView.h"
#include "tests/support/GlSupport.h"
#include "tests/support/TestSupport.h"

#include "LocalisationSupport.h"
#include "ScreenSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

namespace {

using namespace SongListTestSupport;
using Engine::PixelImage;
using General::Catalogue::ChapterData;

// Runs the whole song-selection screen against a hidden OpenGL window, saves what it draws and
// checks both pixels and object state. Each test fills the catalogue first, then builds and opens
// the screen and steps the application until its animations have played. A capture is requested
// just before the last step of a loop, so that this step delivers it. Images are stored bottom row
// first, so heights measured from the top are flipped before a pixel is read.
void Art(BeatmapObject& song, const std::string& slug) {
    auto set = [&](General::Catalogue::BeatmapMetaData& m) {
        m.IllustrationUri = "resources:///Songs/" + slug + "/illustration";
        m.SquareArtworkUri = "resources:///Songs/" + slug + "/jacket";
        m.AudioUri = "resources:///Songs/" + slug + "/audio";
    };
    set(song.SharingMetaData);
    // The charts carry their own copies of the metadata, so setting the song's alone would leave
    // them without artwork.
    for (auto& chart : song.Levels)
        set(chart.MetaData);
}

class SongListPicture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SdlDriverOptions options;
        options.Width = 1280;
        options.Height = 720;
        options.Resizable = false;
        std::string reason;
        auto driver = TestSupport::CreateHiddenGlDriver(options, reason);
        if (!driver)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason << "); run under xvfb-run";
        // Set only once a driver exists. GoogleTest calls TearDown after a skipped SetUp too, and
        // nothing has been started then.
        started_ = true;
        // Points storage at the temporary folder before the application starts, so the test does
        // not touch a player's real files.
        Storage::VexStore::SetFoldersForTesting({folder_.Path().string(), folder_.Path().string()});
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}, std::move(driver));
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        UseEnglish();
        Translation::InstallLocalizer();
        // Rows with a chart of the difficulty first.
        Configurations::VexCfg::Config().GameplaySetting.NonexistentDifficultyEntryPriority =
            Configurations::NonexistentDifficultyEntryPriorityEnum::LessThanAllValid;
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        General::RegisterVexImgLoader();
        // An empty player file, so that no saved chapter or selection from elsewhere affects the
        // screen.
        PlayerFile::PlayerFile::SetInstance(Model::PlayerFileModel{});
        // The screen as the game builds it: with the search and modifier panels.
        SongList::SongListScreen::AttachPanels = SongList::SongListPanels::Attach;
    }
    void TearDown() override {
        if (!started_)
            return;
        // The hook, the settings and the catalogue are static and outlive the fixture, so each is
        // put back for tests that follow in the same process.
        SongList::SongListScreen::AttachPanels = {};
        Configurations::VexCfg::Config().GameplaySetting = {};
        Engine::Templates::Clear();
        Engine::Application::Shutdown();
        General::Catalogue::BeatmapUtils::Reset();
        PlayerFile::PlayerFile::ResetForTesting();
        // The store is closed here while its folder still exists; folder_ is a member and is only
        // destroyed after TearDown.
        Storage::VexStore::Dispose();
    }
    TestSupport::TempFolder folder_{"songlist-picture"};
    bool started_ = false;
};

TEST_F(SongListPicture, JacketTabsRowsAndALockedRow) {
    auto first = MakeSong("first", "First Light", {{"Drizzle", "1"}, {"Sprinkle", "3.2"}, {"Cloudburst", "7.6"}});
    auto lanterns = MakeSong("lanterns", "Paper Lanterns", {{"Sprinkle", "5.5"}, {"Cloudburst", "9.1"}});
    // Drizzle is locked and Clear is open, so the row is locked only while the screen shows
    // Drizzle, as it does here.
    auto rain = MakeSong("rain", "Quicksilver Rain", {{"Drizzle", "4", false, true}, {"Clear", "11.6"}});
    auto tide = MakeSong("tide", "Tidewater Signal", {{"Drizzle", "2"}, {"Clear", "10.3"}});
    Art(*first, "first_light");
    Art(*lanterns, "paper_lanterns");
    Art(*rain, "quicksilver_rain");
    Art(*tide, "tidewater_signal");
    auto all = std::make_shared<ChapterData>(ChapterData{"chapter.all.title", "", "All", {first, lanterns, rain, tide}});
    General::Catalogue::BeatmapUtils::Initialize({all});

    // A record on the first song: its grade shows on the row and beside the score.
    auto record = std::make_shared<Model::SongRecord>();
    // Must equal the ID MakeSong joins from song and difficulty, or the record belongs to no
    // chart.
    record->BeatmapID = "first-Drizzle";
    record->BestScore = 1004321;
    record->BestAccuracy = 0.9876;
    record->BestLevel = Model::SummaryLevel::SS;
    record->AchievedStatus = {Model::SummaryStatus::Complete, Model::SummaryStatus::FullCombo};
    record->Version = Model::ScoreVersion::V3;
    PlayerFile::PlayerFileScoreManager::Initialize(std::make_shared<Model::SongRecordList>(),
                                                   std::make_shared<Model::SongRecordList>(Model::SongRecordList{record}));

    // Built only after the catalogue and the records are in place, since the rows and their grades
    // come from them.
    SongList::SongListScreen::Build();
    Engine::Application::Step(); // the lists measure themselves once laid out
    SongList::SongListScreen::Open("All");
    PixelImage captured;
    for (int i = 0; i < 90; ++i) {
        // The request goes in before step 90, the last one. The callback writes to a local by
        // reference, so it has to run before the test returns.
        if (i == 89)
            Engine::Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
        Engine::Application::Step();
    }
    // A width of 0 would mean that the callback never ran.
    ASSERT_GT(captured.width, 0);
    captured.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "song-list.png");
    {
        // The selected (first) row's plate is the accent blue; the next row's is dark, not grey.
        // Sampled at the right of the rows, past the texts (the picture's rows run bottom-up).
        const int w = captured.width, h = captured.height;
        // Takes fractions of the width and of the height from the top. At 1280 × 720, (0.80, 0.32)
        // is column 1024 and row 230 from the top, which is stored as row 719 - 230 = 489.
        const auto at = [&](float fx, float fy) {
            return captured.At(static_cast<int>(fx * w), h - 1 - static_cast<int>(fy * h));
        };
        const Engine::Color32 selected = at(0.80f, 0.32f), next = at(0.80f, 0.43f);
        EXPECT_GT(selected.b, selected.r + 60) << "blue selected row";
        // Bounds the brightest channel, so a light or mid-grey plate fails whatever its tint.
        EXPECT_LT(std::max({next.r, next.g, next.b}), 110) << "a dark plate under the next row";
    }

    // The search panel open over the list, a query typed.
    auto* search = SongList::SongListSearch::Instance();
    search->ShowSearchUI();
    // Set while the panel is still sliding in; the 40 steps below let the slide end before the
    // capture.
    search->SetInputText("rain");
    PixelImage searching;
    for (int i = 0; i < 40; ++i) {
        if (i == 39)
            Engine::Screenshot::RequestWindowCapture([&](const PixelImage& image) { searching = image; });
        Engine::Application::Step();
    }
    ASSERT_GT(searching.width, 0);
    searching.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "song-list-search.png");
    // Closed without applying the query. "rain" would filter out First Light, which the checks
    // below still expect to be selected.
    search->CloseSearchUI();
    for (int i = 0; i < 40; ++i)
        Engine::Application::Step();

    auto* manager = SongList::SongListManager::Instance;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->CurrentChart.BeatmapID, "first-Drizzle");
    // Looks for the song by pointer, because sorting decides the row's position. It works since
    // the catalogue holds the same shared object as rain.
    const int lockedIndex = manager->ListView->FindItemIndex(
        [&](const Tweska::Core::VexListItemData& item) { return item.Get<SongList::SongListData>()->Info == rain; });
    auto* lockedRow = dynamic_cast<SongList::SongListItem*>(manager->ListView->RowOf(lockedIndex));
    // Null if the row is of another type, so this guards the access to its grade below.
    ASSERT_NE(lockedRow, nullptr);
    EXPECT_TRUE(lockedRow->Grade->GetGameObject()->ActiveSelf()) << "the lock mark in place of a grade";
    // The artwork change has played: the background's grey tint, the jacket at full colour.
    auto* view = SongList::SongListView::Instance;
    EXPECT_NEAR(view->Background->Color().r, 58.0f / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(view->Background->Color().a, 1);
    // Another song: its jacket and background fade in over 0.5 s.
    const auto tideChart = tide->Levels[0];
    manager->UpdateSelection(SongList::SongListData::FromBeatmapObjectAllLevels(tide), tideChart);
    // Read before any further step, so the fade must have started from transparent as soon as the
    // selection changed.
    EXPECT_LT(view->Background->Color().a, 0.01f);
    // The first 15 of the 31 steps given to the fade. The bounds of 0.1 and 0.9 only ask that it
    // is under way, not which curve it follows.
    for (int i = 0; i < 15; ++i)
        Engine::Application::Step();
    EXPECT_GT(view->Background->Color().a, 0.1f);
    EXPECT_LT(view->Background->Color().a, 0.9f);
    // Together 31 steps, enough for the fade to end; both images must then be exactly opaque, with
    // no remainder left.
    for (int i = 0; i < 16; ++i)
        Engine::Application::Step();
    EXPECT_FLOAT_EQ(view->Background->Color().a, 1);
    EXPECT_FLOAT_EQ(view->SquareJacket->Color().a, 1);
    // The jacket (not the grey background) at the jacket frame's centre: 30 % across, 42 % down.
    const auto jacket = captured.At(static_cast<int>(captured.width * 0.3), static_cast<int>(captured.height * 0.58));
    EXPECT_FALSE(TestSupport::Near(jacket, {59, 59, 59, 255}, 4)) << "artwork, not the bare background";
}

// Opens the screen on one chapter while the player file names another, to show that the carousel
// centres on the saved one and that going back keeps the one that was open.
TEST_F(SongListPicture, ChapterCarouselWithTheSavedChapterInTheMiddle) {
    auto first = MakeSong("first", "First Light", {{"Drizzle", "1"}});
    Art(*first, "first_light");
    // All three chapters share the one song, as only the chapters themselves matter here.
    auto chapter = [&](const char* id, const char* title, const char* sub) {
        return std::make_shared<ChapterData>(ChapterData{title, sub, id, {first}});
    };
    General::Catalogue::BeatmapUtils::Initialize({chapter("All", "chapter.all.title", "chapter.all.subtitle"),
                                                  chapter("Single", "chapter.single.title", "chapter.single.subtitle"),
                                                  chapter("Garden", "chapter.garden.title", "chapter.garden.subtitle")});
    // Written before the screen is built, so it is there whenever the carousel asks for the saved
    // chapter.
    PlayerFile::PlayerFile::Instance()->LastSelectChapterID = "Single";
    SongList::SongListScreen::Build();
    Engine::Application::Step();
    SongList::SongListScreen::Open("All");
    for (int i = 0; i < 40; ++i)
        Engine::Application::Step();
    // Called once the song list has had 40 steps to open, so the two transitions do not overlap.
    SongList::SongListView::Instance->OpenChapterList();
    PixelImage captured;
    for (int i = 0; i < 60; ++i) {
        if (i == 59)
            Engine::Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
        Engine::Application::Step();
    }
    ASSERT_GT(captured.width, 0);
    captured.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "chapter-carousel.png");
    auto* chapters = SongList::ChapterManager::Instance;
    ASSERT_NE(chapters, nullptr);
    // Chapters keep the order given to Initialize, so index 1 is "Single".
    ASSERT_EQ(chapters->ListView->SelectedIndex(), 1) << "the saved chapter";
    EXPECT_FALSE(SongList::SongListView::Instance->IsInSongList);
    // Each progress line is named: the names stand left of the counts, one per line.
    Engine::GameObject* names = Engine::GameObject::Find("ProgressLabels");
    ASSERT_NE(names, nullptr);
    const std::string text = names->GetComponent<Engine::Label>()->Text();
    // Two line breaks make three names, one for each progress line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find("Full combo"), std::string::npos) << text;
    const auto bright = [&captured](int x0, int x1) {
        int n = 0;
        // Row 0 is the bottom of the picture, so this covers the lowest fifth without a flip: rows
        // 0 to 143 of 720.
        for (int y = 0; y < captured.height / 5; ++y)
            for (int x = x0; x < x1; ++x) n += captured.At(x, y).r > 170 ? 1 : 0;
        return n;
    };
    EXPECT_GT(bright(captured.width / 20, captured.width / 6), 300) << "the names drawn at the bottom left";
    // The selected card shows its lit picture (the singles' violet), the others their unlit ones:
    // darker, not flat grey boxes.
    const auto mean = [&captured](int cx, int cy) {
        // Sums over 40 × 40 = 1600 pixels reach 1600 × 255 = 408000, far more than a colour byte
        // holds; only the averages are narrowed back.
        int r = 0, g = 0, b = 0, n = 0;
        for (int y = cy - 20; y < cy + 20; ++y)
            for (int x = cx - 20; x < cx + 20; ++x) {
                const auto c = captured.At(x, captured.height - 1 - y);
                r += c.r, g += c.g, b += c.b, ++n;
            }
        return Engine::Color32{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                               static_cast<std::uint8_t>(b / n), 255};
    };
    const int w = captured.width, h = captured.height;
    // Multiplied before dividing, as 62 / 100 alone is 0 in integers. At 1280 × 720 the samples
    // centre on (640, 446) for the middle card and (371, 396) for the one to its left.
    const Engine::Color32 lit = mean(w / 2, h * 62 / 100), side = mean(w * 29 / 100, h * 55 / 100);
    // The channels are bytes, which a stream would print as characters, hence the int in the
    // message.
    EXPECT_GT(lit.b, lit.g + 30) << "violet, not grey: " << int(lit.r) << " " << int(lit.g) << " " << int(lit.b);
    EXPECT_GT(lit.r, lit.g + 10);
    EXPECT_LT(side.r + side.g + side.b, lit.r + lit.g + lit.b) << "the unlit cards are darker";
    // The difficulty the counts are for, beside them.
    auto* view = SongList::ChapterView::Instance;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Icon, nullptr);
    EXPECT_NE(view->Icon->GetSprite(), nullptr) << "the current difficulty's picture";

    // Back leads to the song list again, on the chapter it showed.
    Engine::GameObject* back = Engine::GameObject::Find("ChapterBackButton");
    ASSERT_NE(back, nullptr);
    // A copy taken before the click, so it cannot change along with the manager's field.
    const std::string before = SongList::SongListManager::Instance->CurrentChapterID;
    // Click reports whether the button took the press, so a disabled button fails here and not in
    // the checks after the fade.
    ASSERT_TRUE(back->GetComponent<Engine::Button>()->Click());
    for (int i = 0; i < 60; ++i) // the song list's fade in
        Engine::Application::Step();
    EXPECT_TRUE(SongList::SongListView::Instance->IsInSongList);
    EXPECT_FALSE(view->Canvases[0]->ActiveSelf()) << "the carousel is closed";
    // Going back must not switch to the chapter selected in the carousel.
    EXPECT_EQ(SongList::SongListManager::Instance->CurrentChapterID, before);
}

} // namespace
