// The search panel headless: Enter applies a typed query and closes, an empty Enter only closes,
// the show lock, the deep-link search's selection, the current song kept, a blank query, and a
// failing search that falls back to the normal list.
#include "SearchPanelSupport.h"
#include "engine/ui/Label.h"
#include "engine/ui/Button.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

namespace SearchPanelTest {
namespace {

using SongList::SongListSearch;
using Strings = std::vector<std::string>;

// Drives the search panel against a fake song list on a virtual clock and compares what the list
// recorded. SetUp wires panel and list together, so a search applied on the panel rebuilds the
// rows, and selections, slides and list changes land in the call log as strings. Tests advance
// time themselves through Step, Frames and PressEnter, because the panel's animations and its lock
// move on only with frames. The service, the catalogue and the application are process-wide, so
// TearDown resets them after each test.
class SearchPanel : public ::testing::Test {
protected:
    // One frame is an eighth of a second, which a float holds exactly. The 0.5 s slide takes four
    // frames, so Frames(5), or 0.625 s, ends one frame past it.
    static constexpr float Frame = 0.125f;

    void SetUp() override {
        Engine::Application::Initialize(
            Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = Frame});
        Engine::TaskScheduler::Install();
        Engine::InputSystem::Install();
        UsePackCatalogueAndIndex();
        auto* canvas = Engine::UIFactory::CreateCanvas("SongList");
        panel_ = SongListSearch::Create(canvas->GetTransform());
        list_.Wire(*panel_);
        list_.Rebuild(*panel_);
        // The first song, First Light, starts as the current one; whether a test's results still
        // contain it decides which selection calls are expected.
        list_.current = list_.rows[0];
        // Cleared last, so that nothing recorded during the setup leads the call lists, which the
        // tests compare as a whole.
        list_.calls.clear();
    }
    void TearDown() override {
        // One test installs a service factory that throws; the reset keeps it from reaching the
        // next test.
        Searching::SearchingFacede::ResetService();
        General::Catalogue::BeatmapUtils::Reset();
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        Engine::Resources::SetRoot({});
    }
    // Queues the events before stepping, so all of them are handled in the same single frame.
    static void Step(std::initializer_list<Engine::InputEvent> events = {}) {
        for (const auto& e : events) {
            Engine::Input::QueueEvent(e);
        }
        Engine::Application::Step();
    }
    static void Frames(int n) { Engine::Application::RunFrames(n); }
    // Press and release go into separate frames, so a call also moves time on by 2 × 0.125 = 0.25
    // s, which counts towards a running slide.
    static void PressEnter() {
        Step({Engine::InputEvent::KeyDown(Engine::KeyCode::Return)});
        Step({Engine::InputEvent::KeyUp(Engine::KeyCode::Return)});
    }
    bool PanelShown() const { return panel_->CanvasGroup->GetGameObject()->ActiveSelf(); }
    // Compares sprite pointers: the icon must show the very sprite the panel holds as its
    // activated one.
    bool IconActivated() const { return panel_->SearchIcon->GetSprite() == panel_->SearchActivated; }

    SongListSearch* panel_ = nullptr;
    FakeSongList list_;
};

TEST_F(SearchPanel, TypingAQueryAndPressingEnterAppliesItAndCloses) {
    panel_->ShowSearchUI();
    EXPECT_TRUE(panel_->Locking());
    EXPECT_FALSE(list_.inSongList);
    Frames(5); // the 0.5 s slide
    EXPECT_FALSE(panel_->Locking());
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(panel_->CanvasGroup->Alpha(), 1);
    EXPECT_EQ(panel_->Panel->AnchoredPosition().y, 0);
    EXPECT_TRUE(panel_->SearchInput->IsFocused());
    EXPECT_TRUE(panel_->CancelButton->ActiveSelf());
    panel_->SetInputText("rain");
    // The two buttons exclude each other: text in the input shows apply, an empty input shows
    // cancel.
    EXPECT_TRUE(panel_->ApplyButton->ActiveSelf());
    EXPECT_FALSE(panel_->CancelButton->ActiveSelf());
    PressEnter();
    // Sundown's chapter is "Rain World".
    EXPECT_EQ(list_.Titles(), (Strings{"Quicksilver Rain", "Sundown"}));
    EXPECT_EQ(panel_->Query(), "rain");
    // The list shows two songs, but the search result is kept per chart, hence four chart IDs.
    EXPECT_EQ(panel_->ChartList(),
              (Strings{"5a0e9c3b-7d2f-4186-b9e4-1c8f6a2d5e70", "f8d4b1e6-3c9a-4f07-a2d5-6e0b8c4f9a31",
                       "2d9c6b41-7e3a-4f85-b0d1-9a4e6c3f8b27", "606be389-ad01-41e3-a1ba-e7b355d16948"}));
    EXPECT_TRUE(panel_->IsSearching());
    EXPECT_FALSE(list_.sortingEnabled);
    EXPECT_TRUE(IconActivated());
    // The closing slide takes the lock as well, and the list only counts as entered once that
    // slide has ended.
    EXPECT_TRUE(panel_->Locking());
    Frames(3);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(list_.inSongList);
    EXPECT_FALSE(panel_->Locking());
    // First Light was current and is gone: nothing is selected.
    EXPECT_EQ(list_.calls, (Strings{"left list", "rebuild", "in list"}));
}

// The limit counts characters, not bytes, and holds for pasted text as well as for text set by
// code.
TEST_F(SearchPanel, TheFieldTakesAtMostItsCharacterLimit) {
    panel_->ShowSearchUI();
    Frames(5);
    std::string wall;
    for (int i = 0; i < 2000; ++i) wall += "雨 ";
    panel_->SearchInput->Insert(wall); // pasted
    // The pair is 3 + 1 = 4 bytes for two characters, so on average 2 bytes each: a limit of 10
    // would keep 5 pairs, or 20 bytes. The sum is exact for an even limit; an odd one would end on
    // the three-byte character. The limit must also stay below the 4000 characters of the wall for
    // anything to be cut.
    EXPECT_EQ(panel_->InputText(), wall.substr(0, (std::string("雨 ").size() / 2) * SongListSearch::QueryCharacterLimit));
    panel_->SetInputText(wall);
    EXPECT_EQ(panel_->InputText().size(), (std::string("雨 ").size() / 2) * SongListSearch::QueryCharacterLimit);
}

// No "rebuild" may appear in the log: with no search applied and nothing typed, closing leaves the
// rows alone.
TEST_F(SearchPanel, EnterWithAnEmptyInputOnlyCloses) {
    panel_->ShowSearchUI();
    Frames(5);
    PressEnter();
    Frames(3);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(list_.calls, (Strings{"left list", "in list"}));
    EXPECT_FALSE(IconActivated());
}

TEST_F(SearchPanel, TwoShowPressesPlayTheShowOnceAndTheLockIgnoresEnter) {
    panel_->ShowSearchUI();
    panel_->ShowSearchUI();
    // Setting the text works during the slide; it is the Enter that the lock refuses. Its two
    // frames end at 0.25 s, halfway through the slide.
    panel_->SetInputText("rain");
    PressEnter(); // still sliding in: ignored
    Frames(5);
    // A second "left list" would mean the show had run twice, and a "rebuild" that the early Enter
    // had applied the query.
    EXPECT_EQ(list_.calls, Strings{"left list"});
    EXPECT_TRUE(PanelShown());
}

TEST_F(SearchPanel, DeepLinkSelectsTheFirstRowWithItsCallbackUnlessItIsCurrent) {
    // A static call, made while the panel is closed: it fills the input and applies the query
    // without opening the panel, so no "left list" is recorded.
    SongListSearch::ApplyDeepLinkSearch("quicksilver");
    EXPECT_EQ(panel_->InputText(), "quicksilver");
    EXPECT_EQ(list_.calls, (Strings{"rebuild", "select 0", "slide 0"}));
    EXPECT_EQ(list_.current->SharingMetaData.Title, "Quicksilver Rain");
    list_.calls.clear();
    // The first row is now already the current song, so it is selected again without its callback,
    // though the list is still rebuilt and slid.
    SongListSearch::ApplyDeepLinkSearch("quicksilver");
    EXPECT_EQ(list_.calls, (Strings{"rebuild", "select 0 quietly", "slide 0"}));
    // A link without a query gives the whole list back, first row selected.
    list_.calls.clear();
    SongListSearch::ApplyDeepLinkSearch("");
    EXPECT_EQ(list_.rows.size(), 29u);
    EXPECT_EQ(list_.calls, (Strings{"rebuild", "select 0", "slide 0"}));
    EXPECT_TRUE(list_.sortingEnabled);
    EXPECT_FALSE(IconActivated());
}

TEST_F(SearchPanel, ApplyingKeepsTheCurrentSongWithoutItsCallback) {
    list_.current = list_.rows[1]; // Paper Lanterns
    panel_->SetInputText("lanterns");
    panel_->ApplyAndClose();
    // "Tidewater" shares the trigram "ter" and follows, "Verdant Drift" the trigram "ant".
    EXPECT_EQ(list_.Titles(), (Strings{"Paper Lanterns", "Tidewater Signal", "Verdant Drift"}));
    EXPECT_EQ(list_.calls, (Strings{"rebuild", "select 0 quietly", "slide current"}));
    // Taken from the catalogue and not from the filtered rows, so the indexes below are catalogue
    // positions and hidden songs can be asked about too.
    const auto songs = General::Catalogue::BeatmapUtils::GetSongs();
    EXPECT_FALSE(panel_->IsVisibleBySearch(*songs[0])); // First Light
    EXPECT_TRUE(panel_->IsVisibleBySearch(*songs[1]));  // Paper Lanterns
    EXPECT_TRUE(panel_->IsVisibleBySearch(*songs[3]));  // Tidewater Signal
    // A query without matches leaves the list empty and selects nothing.
    Frames(3);
    list_.calls.clear();
    panel_->SetInputText("zzqx");
    panel_->ApplySearch();
    EXPECT_TRUE(list_.rows.empty());
    EXPECT_EQ(list_.calls, Strings{"rebuild"});
    // The controller resets the search and rebuilds when a chapter's list comes out empty.
    panel_->ResetSearch();
    // The reset gives back the sort control at once, but the rows only return with the rebuild
    // that follows.
    EXPECT_TRUE(list_.sortingEnabled);
    list_.Rebuild(*panel_);
    EXPECT_EQ(list_.rows.size(), 29u);
}

// The icon and the sort control follow whether the input holds any text, while IsSearching follows
// whether something remains once white space is ignored. Three spaces therefore light the icon yet
// filter nothing.
TEST_F(SearchPanel, AQueryOfSpacesIsNoQueryButKeepsTheIconAndTheSortControlOff) {
    panel_->SetInputText("   ");
    panel_->ApplySearch();
    EXPECT_FALSE(panel_->IsSearching());
    EXPECT_EQ(list_.rows.size(), 29u);
    EXPECT_TRUE(IconActivated());
    EXPECT_FALSE(list_.sortingEnabled);
    EXPECT_TRUE(panel_->IsVisibleBySearch(*list_.rows[0]));
}

// White space the chart search treats as blank, ASCII or not, is no query for the list either.
TEST_F(SearchPanel, ABlankQueryOfAnyWhiteSpaceIsNoQuery) {
    // Besides ASCII blanks these are the ideographic space, the no-break space and the em space,
    // which take several bytes in UTF-8 and are missed by a byte-wise check for white space.
    for (const char* blank : {"   ", "\u3000", "\u00a0\u00a0", " \u3000\t\u2003"}) {
        panel_->SetInputText(blank);
        panel_->ApplySearch();
        EXPECT_FALSE(panel_->IsSearching()) << blank;
        EXPECT_EQ(list_.rows.size(), 29u) << blank;
    }
    // Wide spaces around a word are ignored: the result is the same as for plain "rain".
    panel_->SetInputText("\u3000rain\u3000");
    panel_->ApplySearch();
    EXPECT_TRUE(panel_->IsSearching());
    EXPECT_EQ(list_.Titles(), (Strings{"Quicksilver Rain", "Sundown"}));
}

// An applied search is cleared by emptying the input and closing the panel, with Enter or with
// the cancel control: the normal list, the sort control and the plain icon come back.
TEST_F(SearchPanel, EmptyingTheInputOfAnAppliedSearchClearsIt) {
    // The second pass starts from what the first one left, so the first must really have restored
    // the whole list.
    for (const bool withEnter : {true, false}) {
        panel_->SetInputText("rain");
        panel_->ApplySearch();
        ASSERT_EQ(list_.rows.size(), 2u); // Quicksilver Rain, and Sundown of "Rain World"
        panel_->ShowSearchUI();
        Frames(5);
        panel_->SetInputText("");
        ASSERT_TRUE(panel_->CancelButton->ActiveSelf());
        if (withEnter)
            PressEnter();
        else
            panel_->CancelButton->GetComponent<Engine::Button>()->Click();
        // After the click these three frames, 0.375 s, are all the time the close gets; after
        // Enter two more have already run.
        Frames(3);
        EXPECT_FALSE(PanelShown()) << withEnter;
        EXPECT_EQ(panel_->Query(), "") << withEnter;
        EXPECT_EQ(list_.rows.size(), 29u) << withEnter;
        EXPECT_TRUE(list_.sortingEnabled) << withEnter;
        EXPECT_FALSE(IconActivated()) << withEnter;
    }
}

TEST_F(SearchPanel, ASearchThatFindsNothingSaysSo) {
    ASSERT_NE(panel_->NoResults, nullptr);
    // The label is read after a frame each time, which gives the panel an update in which to
    // switch it.
    Frames(1);
    EXPECT_FALSE(panel_->NoResults->ActiveSelf());
    panel_->SetInputText("chartid=nothing");
    panel_->ApplySearch();
    ASSERT_TRUE(list_.rows.empty());
    Frames(1);
    EXPECT_TRUE(panel_->NoResults->ActiveSelf());
    EXPECT_EQ(panel_->NoResults->GetComponent<Engine::Label>()->Text(), "No chart matches this search.");
    panel_->SetInputText("");
    panel_->ApplySearch();
    Frames(1);
    EXPECT_FALSE(panel_->NoResults->ActiveSelf());
}

TEST_F(SearchPanel, AFailingSearchIsLoggedAndTheNormalListShows) {
    panel_->SetInputText("rain");
    panel_->ApplySearch();
    // A copy, so it still holds the charts matching "rain" after the failed search and can be
    // compared with what the panel kept.
    const auto matched = panel_->ChartList();
    // The service is dropped and its factory replaced, so the exception comes out of creating the
    // service during the next search.
    Searching::SearchingFacede::ResetService([]() -> std::unique_ptr<Searching::SongsSearchingService> {
        throw std::runtime_error("index damaged");
    });
    TestSupport::LogCapture log;
    panel_->SetInputText("light");
    panel_->ApplySearch();
    EXPECT_NE(log.Messages().find("index damaged"), std::string::npos);
    EXPECT_EQ(panel_->Query(), "");
    // The old result survives the failure although the query is empty and all rows show, so
    // ChartList alone does not tell whether a search is active.
    EXPECT_EQ(panel_->ChartList(), matched);
    EXPECT_EQ(list_.rows.size(), 29u);
    // The input still holds "light", and the icon and the sort control follow that text, not the
    // outcome of the search.
    EXPECT_TRUE(IconActivated());
    EXPECT_FALSE(list_.sortingEnabled);
}

} // namespace
} // namespace SearchPanelTest
