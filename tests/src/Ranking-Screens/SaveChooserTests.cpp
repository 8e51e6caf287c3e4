// The save chooser: summaries of a save, the dialog through the UI manager — choices ignored
// while it opens, switching sides, confirming and quitting, the cards' Reality text.
#include "src/Ranking/Screens/SaveChooser.h"

#include "src/Quenta/UI/UIManager.h"

#include "tests/src/Ranking/TestCatalogue.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace {

using namespace Ranking;
using L = Model::SummaryLevel;
using St = Model::SummaryStatus;

TEST(SaveDescription, CountsMergedBestRecords) {
    // The three ids match the records below, and the second value of each pair is the chart
    // constant, as text, that the ratings are worked out from.
    RankingTests::InstallCatalogue({{"a", "10"}, {"b", "11"}, {"c", "12"}});
    Model::PlayerFileModel save;
    save.SongRecordsV3->push_back(RankingTests::Record("a", 1000000, L::R, {St::RhythmOfRain, St::AllPerfect, St::FullCombo}));
    save.SongRecordsV3->push_back(RankingTests::Record("b", 960000, L::SS, {St::FullCombo, St::Complete}));
    save.SongRecordsV3->push_back(RankingTests::Record("c", 700000, L::C, {St::Complete}));
    save.UpdateAt = "2026-12-28T01:02:03+01:00";
    save.SaveVersionCode = 7; // grades stored as they are
    const auto d = PlayerFileDescription::CreateDescription(save);
    // The record "a" is stored with level R, yet it is the one that lands in MCount: "b" is the SS
    // and "c" the C.
    EXPECT_EQ(d.MCount, 1);
    EXPECT_EQ(d.SSCount, 1);
    EXPECT_EQ(d.CCount, 1);
    // One full-combo kind per chart, the best: "a" counts as Rhythm of Rain only.
    EXPECT_EQ(d.RrCount, 1);
    EXPECT_EQ(d.APCount, 0);
    EXPECT_EQ(d.FcCount, 1);
    // Complete is tallied apart from the full-combo kinds, so "b" counts here as well as in
    // FcCount, and "c" makes two.
    EXPECT_EQ(d.CompleteCount, 2);
    EXPECT_EQ(d.Date, "2026-12-28T01:02:03+01:00");
    EXPECT_EQ(d.Hash.size(), 40u);
    EXPECT_GT(d.RealityValue, 0);
}

class Chooser : public testing::Test {
protected:
    void SetUp() override {
        // With a virtual clock time moves only through Frames, so the waits in the tests are frame
        // counts that do not depend on the speed of the machine.
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        Quenta::UIManager::Reset();
        // The template is registered before Setup, which names it by its path.
        PlayerFileChoiceUI::RegisterTemplate();
        Quenta::UIManager::Setup({Quenta::UI::FromResources(PlayerFileChoiceUI::TemplatePath)});
    }
    // Resets the global UI manager, the application and the templates, so that the next SetUp
    // starts without leftovers.
    void TearDown() override {
        Quenta::UIManager::Reset();
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Clock::AdvanceVirtual(16'666'667);
            Engine::Application::Step();
        }
    }
    // Opens the dialog; the answer lands in result.
    PlayerFileChoiceUI* Open(double localReality = 12.345, double remoteReality = -1) {
        PlayerFileChoiceParameter p;
        // The two sides get different counts in different fields, so a label bound to the wrong
        // side would show.
        p.LocalDescription.SSCount = 4;
        p.LocalDescription.RrCount = 2;
        p.RemoteDescription.APCount = 7;
        p.LocalReality = localReality;
        p.RemoteReality = remoteReality;
        // Empties the answer of an earlier call, which could otherwise pass for the new one.
        result.reset();
        PlayerFileChoiceUI::Open(p, [this](PlayerFileChoice c) { result = c; });
        const auto open = Engine::FindObjectsOfType<PlayerFileChoiceUI>(false); // the active one
        // A fatal ASSERT cannot be used here because the function returns a value, hence the null
        // return when no dialog is found.
        EXPECT_EQ(open.size(), 1u);
        return open.empty() ? nullptr : open.back();
    }
    // Empty until the dialog answers, so a missing answer fails a comparison even with
    // PlayerFileChoice::None.
    std::optional<PlayerFileChoice> result;
};

TEST_F(Chooser, ChoicesWaitForTheOpeningAndConfirmReturnsTheLastSide) {
    auto* dialog = Open();
    EXPECT_EQ(dialog->Local->Reality->Text(), "12.35");
    // The default of -1 stands for no known Reality and shows dashes, while a true 0 shows "0.00",
    // as the next test checks.
    EXPECT_EQ(dialog->Remote->Reality->Text(), "--");
    EXPECT_EQ(dialog->Local->RhythmOfRain->Text(), "2");
    EXPECT_EQ(dialog->Remote->AllPerfect->Text(), "7");
    dialog->SwitchToLocal(); // still opening: ignored
    EXPECT_EQ(dialog->CurrentChoice(), PlayerFileChoice::None);
    ASSERT_TRUE([&] {
        // Steps one frame at a time and stops once the dialog is prepared, with 120 frames as the
        // limit.
        for (int i = 0; i < 120 && !dialog->Prepared(); ++i) Frames(1);
        return dialog->Prepared();
    }());
    EXPECT_TRUE(dialog->Title->ActiveSelf());
    dialog->SwitchToLocal();
    Frames(20);
    EXPECT_TRUE(dialog->LocalConfirmBtn->ActiveSelf());
    EXPECT_TRUE(dialog->RemoteDanger->ActiveSelf()) << "the other side is marked as lost";
    EXPECT_FALSE(dialog->Title->ActiveSelf());
    dialog->SwitchToRemote();
    Frames(20);
    EXPECT_TRUE(dialog->RemoteConfirmBtn->ActiveSelf());
    EXPECT_FALSE(dialog->LocalConfirmBtn->ActiveSelf());
    // Local was chosen first, so only the latest switch may decide the answer.
    dialog->ConfirmChoice();
    Frames(30);
    EXPECT_EQ(result, PlayerFileChoice::Remote);
}

TEST_F(Chooser, ASideTappedDuringTheOpeningIsNotChosen) {
    auto* dialog = Open(0, 3);
    EXPECT_EQ(dialog->Local->Reality->Text(), "0.00");
    Frames(10);
    dialog->SwitchToRemote(); // the cards are still coming in
    // Long enough for a tap that was merely put off to take effect; the answer below shows that it
    // was dropped.
    Frames(60);
    dialog->ConfirmChoice();
    Frames(30);
    EXPECT_EQ(result, PlayerFileChoice::None);
}

TEST_F(Chooser, QuitAfterChoosingGivesNone) {
    auto* dialog = Open();
    Frames(60);
    dialog->SwitchToLocal();
    // No frame runs between the choice and quitting, so quitting has to override a switch that has
    // only just begun.
    dialog->Quit();
    Frames(30);
    EXPECT_EQ(result, PlayerFileChoice::None);
}

} // namespace
