// The debug overlay's lines and counters, driven frame by frame on a virtual clock, its error boxes,
// and the save tester.
#include "src/Experiments/DebugInfo.h"
#include "src/Experiments/TestScenes.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Storage/VexStore.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Templates/UITemplates.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Experiments::DebugInfo;

// Ticks counters and publishes lines by hand, closes frames on a virtual clock, and compares the
// resulting overlay text. DebugInfo keeps its lines and counters in static state, so the fixture
// resets it on both sides of a test. One test attaches the overlay to real labels and follows a
// logged error into a message box. The save tester's fixture extends the same one with a temporary
// store, a player file and the chapter catalogue.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        // A quarter of a second per frame means that RunFrames(2) advances the virtual clock by
        // half a second.
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 0.25f});
        Engine::TaskScheduler::Install();
        DebugInfo::ResetForTesting();
    }
    void TearDown() override {
        DebugInfo::ResetForTesting();
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        Engine::Log::SetStderrEnabled(true);
    }
    // One second of frames, key ticked count times in it (the first frames).
    static void Second(const std::string& key, int count, int frames = 4) {
        for (int f = 0; f < frames; ++f) {
            // The f == 0 condition puts all the ticks into the first frame; the remaining frames
            // just let time pass.
            for (int i = 0; f == 0 && i < count; ++i) {
                DebugInfo::Tick(key);
            }
            // With four frames each step is 0.25, which a float holds exactly, so the steps add up
            // to one whole second and the count closes on the last frame.
            DebugInfo::Step(1.0f / static_cast<float>(frames));
            DebugInfo::EndFrame();
        }
    }
};

TEST_F(OverlayTest, PerSecondLinesKeepAColouredHistoryNewestFirst) {
    // The second 60 equals the count before it and stays plain, 58 is below 60 and turns yellow,
    // and 61 is above 58 and turns green.
    for (int count : {60, 60, 58, 61}) {
        Second("Notes", count);
    }
    // The first second sets the plain count; each later one puts its count in front.
    EXPECT_EQ(DebugInfo::Line("Notes"), "<color=green>61</color> <color=yellow>58</color> 60 60");
    // Frames are counted as "FPS": four a second.
    EXPECT_EQ(DebugInfo::Line("FPS"), "4 4 4 4");
}

TEST_F(OverlayTest, AHistoryStaysNearTwoHundredCharactersByDroppingTheOldest) {
    // Each second past 200 characters drops the oldest count, so the line stops growing.
    std::size_t longest = 0;
    for (int i = 0; i < 80; ++i) {
        // Counts alternate between 1000 and 1001, so each second after the first differs from the
        // one before and adds a coloured, longer entry.
        Second("Hits", 1000 + i % 2);
        longest = std::max(longest, DebugInfo::Line("Hits").size());
    }
    const std::string line = DebugInfo::Line("Hits");
    // The allowance is one coloured entry of 26 characters, which makes the bound 226.
    EXPECT_LE(longest, 200u + std::string("<color=green>1001</color> ").size());
    // The last second is i = 79, an odd number, so the newest count is 1001. Searching backwards
    // from position 0 matches at the very start of the line or not at all.
    EXPECT_EQ(line.rfind("1001 ", 0) == 0 || line.rfind("<color=green>1001</color> ", 0) == 0, true) << line;
    // In the last row the old text has 202 characters and 204 with "7 " in front, so it is cut at
    // its last blank: "oldest" goes and 197 characters remain.
    const struct {
        int current, last;
        std::string old;
        std::string expected;
    } cases[] = {
        {5, 5, "5", "5 5"},
        {6, 5, "5", "<color=green>6</color> 5"},
        {4, 5, "5", "<color=yellow>4</color> 5"},
        {7, 7, std::string(197, 'x'), "7 " + std::string(197, 'x')}, // 199 characters: kept whole
        {7, 7, std::string(199, 'x'), "7"},                         // the cut falls on the only blank
        {7, 7, std::string(195, 'x') + " oldest", "7 " + std::string(195, 'x')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DebugInfo::HistoryLine(c.current, c.last, c.old), c.expected) << c.expected.size();
    }
}

TEST_F(OverlayTest, OutputLinesAndPerFrameCounters) {
    DebugInfo::Output("Wave", "1.5 ms");
    DebugInfo::Output("Chart", "rain");
    DebugInfo::Output("Wave", "1.7 ms");
    DebugInfo::FrameTick("Judged");
    DebugInfo::FrameTick("Judged");
    DebugInfo::EndFrame();
    // The second output for "Wave" replaces its value but keeps its place as the first line.
    // "Judged" gets its line when the frame ends, with both ticks counted.
    EXPECT_EQ(DebugInfo::Text(), "<b>Wave</b>   1.7 ms\n<b>Chart</b>   rain\n<b>Judged</b>   2\n");
    // Published over a per-frame key: overwritten by the next frame that counts it, kept until then.
    DebugInfo::Output("Judged", "by hand");
    DebugInfo::EndFrame();
    EXPECT_EQ(DebugInfo::Line("Judged"), "by hand");
    DebugInfo::FrameTick("Judged");
    DebugInfo::EndFrame();
    EXPECT_EQ(DebugInfo::Line("Judged"), "1");
    // Published over a per-second key: it becomes the oldest part of the history.
    DebugInfo::Output("Taps", "published");
    Second("Taps", 3);
    EXPECT_EQ(DebugInfo::Line("Taps"), "3 published");
}

TEST_F(OverlayTest, TheOverlayShowsItsLinesAndTurnsErrorsIntoBoxes) {
    UI::RegisterUITemplates();
    Engine::UIFactory::CreateEventSystem();
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Overlay");
    Engine::Label* first = Engine::UIFactory::CreateLabel(canvas->GetGameObject()->GetTransform(), "", 20);
    first->GetGameObject()->AddComponent<DebugInfo>();
    Engine::Label* second = Engine::UIFactory::CreateLabel(canvas->GetGameObject()->GetTransform(), "", 20);
    second->GetGameObject()->AddComponent<DebugInfo>();
    // Waking the second overlay moves Instance away from the first, whose label therefore stays
    // empty through the frames below.
    EXPECT_EQ(DebugInfo::Instance->text, second) << "the overlay that woke last shows the lines";
    DebugInfo::Output("Song", "Dawn");
    Engine::Application::RunFrames(2);
    EXPECT_NE(second->Text().find("<b>Song</b>   Dawn"), std::string::npos);
    EXPECT_NE(second->Text().find("<b>Frame</b>"), std::string::npos);
    EXPECT_EQ(first->Text(), "");

    // The same two frames are run after the warning as after the error, so the missing box here is
    // not a matter of too little time.
    Engine::Log::Warning("only a warning");
    Engine::Application::RunFrames(2);
    EXPECT_EQ(UI::MessageBox::Topmost(), nullptr);
    Engine::Log::Error("the chart is broken");
    Engine::Application::RunFrames(2);
    auto* box = UI::MessageBox::Topmost();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Title->Text(), DebugInfo::ErrorTitle);
    const std::string content = box->Content->Text();
    // The message and a line break must open the box's text; the size check then proves that
    // something follows them.
    EXPECT_EQ(content.rfind("the chart is broken\n", 0), 0u);
    EXPECT_GT(content.size(), std::string("the chart is broken\n").size()) << "with the stack captured";
    // Closing the box uncovers any other one beneath it, so a second subscriber would show up as a
    // new topmost box.
    box->Cancel();
    Engine::Application::RunFrames(2);
    // Only the first overlay subscribed: one error, one box.
    EXPECT_EQ(UI::MessageBox::Topmost(), nullptr);
}

class SaveTesterTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // The store's folders are redirected before the player file is initialised, so that the
        // test works on the temporary folder and not on a real save.
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        PlayerFile::PlayerFile::ResetForTesting();
        PlayerFile::PlayerFile::Initialize();
        const auto json = TestSupport::ReadFile(std::filesystem::path(ORVANE_TEST_CONTENT_DIR) / "Catalogue" /
                                                "Chapters.json");
        General::Catalogue::BeatmapUtils::Initialize(General::Catalogue::ReadChapterData(json));
    }
    // Taken down in the opposite order to SetUp: the users of the store go before the store, and
    // the engine goes last.
    void TearDown() override {
        General::Catalogue::BeatmapUtils::Reset();
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
        OverlayTest::TearDown();
    }
    // As a member, the folder is removed when the fixture is destroyed, which is after TearDown
    // has disposed of the store.
    TestSupport::TempFolder folder_{"save-tester"};
};

TEST_F(SaveTesterTest, FillsChartsWithoutARecordAndLeavesTheOthers) {
    const auto ids = General::Catalogue::BeatmapUtils::BeatmapIDs();
    // One chart gets a record in advance and at least one more must be left to fill, or the loop
    // below would check nothing.
    ASSERT_GE(ids.size(), 2u);
    auto scores = PlayerFile::PlayerFileScoreManager::Instance();
    auto kept = std::make_shared<Model::SongRecord>();
    kept->BeatmapID = ids.front();
    kept->BestScore = 812345;
    kept->BestLevel = Model::SummaryLevel::A;
    kept->Version = Model::ScoreVersion::V3;
    scores->TryAddV3Record(kept);
    // Fill returns how many records it added: one fewer than the number of charts, because the
    // first already has its own.
    EXPECT_EQ(Experiments::SaveTester::Fill(), static_cast<int>(ids.size()) - 1);
    EXPECT_EQ(scores->GetRecord(ids.front())->BestScore, 812345);
    for (std::size_t i = 1; i < ids.size(); ++i) {
        const auto record = scores->GetRecord(ids[i]);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->BestLevel, Model::SummaryLevel::R);
        EXPECT_EQ(record->BestScore, 1010000);
        EXPECT_EQ(record->AchievedStatus, std::vector<Model::SummaryStatus>{Model::SummaryStatus::RhythmOfRain});
    }
    EXPECT_TRUE(PlayerFile::PlayerFile::HasMark("RainCity"));
    // After the first run no chart is without a record, so a repeated run adds none.
    EXPECT_EQ(Experiments::SaveTester::Fill(), 0);
}

} // namespace
