// The hint song's riddle: which plays earn it (the song played, the gate song open) and which texts
// it tells (the first boss route still closed at the difficulty played), over a small catalogue and
// a save of marks; then the view it opens and the way it hands back.
#include "src/GameLockViews/RiddleHint.h"
#include "src/GameLockViews/SongReveal.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "src/GameLock/GameLockSources.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Translation/LanguageManager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace GameLockViews;
using General::Catalogue::BeatmapObject;
using General::Catalogue::BeatmapUtils;
using General::Catalogue::ChapterData;

// Only marks matter for the riddle, so GetRecord keeps the behaviour of the base class.
class Marks : public GameLock::SaveSource {
public:
    std::set<std::string, std::less<>> marks;
    bool HasMark(std::string_view mark) const override { return marks.contains(mark); }
};

constexpr const char* HintChart = "hint-sprinkle";
constexpr const char* OtherChart = "other-sprinkle";
constexpr const char* GateOpenMark = "gate-open";

// Makes a song with exactly one chart, on Sprinkle. The chart id is what the riddle code receives,
// and its difficulty decides which boss marks count. A null unlock group means the song has no
// lock.
std::shared_ptr<BeatmapObject> Song(std::string id, std::string chart, std::shared_ptr<GameLock::GameLockConfigGroup> unlock = nullptr) {
    auto song = std::make_shared<BeatmapObject>();
    song->SongID = std::move(id);
    BeatmapObject::DifficultyObject level;
    level.BeatmapID = std::move(chart);
    level.Difficulty = "Sprinkle";
    level.DifficultyValue = "4";
    song->Levels.push_back(level);
    song->UnlockConfig = std::move(unlock);
    return song;
}

class RiddleHintTest : public ::testing::Test {
protected:
    // The language manager is a singleton shared by the whole test program and may already be
    // initialised by another suite, so it is set up only when needed. English is selected in
    // either case, because the other suite may have left a different language.
    static void SetUpTestSuite() {
        auto& manager = Translation::LanguageManager::Instance();
        if (!manager.Initialized()) {
            Engine::Resources::SetRoot(ORVANE_CONTENT_SOURCE_DIR);
            manager.Initialize(Translation::LanguageType::English);
        }
        manager.SetLanguage(Translation::LanguageType::English);
    }
    void SetUp() override {
        // The gate song opens with a mark of the save.
        auto gate = std::make_shared<GameLock::GameLockConfigGroup>();
        // From outside to inside the braces are an alternative, its condition list, the condition
        // with its type, and the data with a single mark parameter. The gate song is open exactly
        // when the save holds GateOpenMark.
        gate->Configs.push_back({{{GameLock::UnlockConditionType::PlayOnce, {{{GameLock::GameLockParameterType::Mark, GateOpenMark}}}}}});
        auto all = std::make_shared<ChapterData>();
        all->ChapterID = "All";
        // The hint and gate songs take their ids from RiddleHints itself, since the code under
        // test recognises them by id. The third song is there to be played without earning
        // anything.
        all->Songs = {Song(RiddleHints::HintSong, HintChart), Song("a0000000-0000-4000-8000-000000000001", OtherChart),
                      Song(RiddleHints::GateSong, "gate-sprinkle", gate)};
        BeatmapUtils::Initialize({all});
        GameLock::InstallSave(save);
    }
    void TearDown() override {
        // Covers a test that failed before closing its view; the next test expects Current to be
        // null.
        if (SomniloquyView::Current)
            Engine::GameObject::DestroyImmediate(SomniloquyView::Current->GetGameObject());
        BeatmapUtils::Reset();
        GameLock::InstallSave(nullptr);
        GameLock::InstallCatalogue(nullptr);
    }
    std::shared_ptr<Marks> save = std::make_shared<Marks>();
};

TEST_F(RiddleHintTest, ThePlayedSongTheGateAndTheBossRoutesChooseTheHint) {
    const RiddleHint zidazodaveve{Translation::Lang::Get("unlock.condition.zidazodaveve"),
                                  Translation::Lang::Get("unlock.condition.zidazodaveve.decoded")};
    const RiddleHint angels{Translation::Lang::Get("unlock.condition.contrasty_angels"),
                            Translation::Lang::Get("unlock.condition.contrasty_angels.decoded")};
    // A missing text would come back as its own key. Expected and actual hints would then still
    // agree, and the test would pass without any real text.
    ASSERT_NE(zidazodaveve.Origin, "unlock.condition.zidazodaveve") << "the texts are not in the language file";
    struct Case {
        const char* name;
        const char* chart;
        std::set<std::string, std::less<>> marks;
        bool earned;
        std::vector<RiddleHint> hints;
    };
    // Earning and collecting are independent: with the gate closed the hint list is filled though
    // nothing is earned, and with both bosses beaten the play is earned though no hint is left.
    // Every known chart is on Sprinkle, so a Cloudburst mark closes the zidazodaveve hint and a
    // Drizzle mark does not. That route is told first, even if contrasty_angels alone is beaten,
    // so a list has at most one hint here. An unknown chart gives neither.
    const Case cases[] = {
        {"both routes closed", HintChart, {GateOpenMark}, true, {zidazodaveve}},
        {"zidazodaveve beaten here", HintChart, {GateOpenMark, "zidazodaveve-Sprinkle"}, true, {angels}},
        {"zidazodaveve beaten harder", HintChart, {GateOpenMark, "zidazodaveve-Cloudburst"}, true, {angels}},
        {"zidazodaveve beaten easier only", HintChart, {GateOpenMark, "zidazodaveve-Drizzle"}, true, {zidazodaveve}},
        {"contrasty_angels beaten alone", HintChart, {GateOpenMark, "contrasty_angels-Sprinkle"}, true, {zidazodaveve}},
        {"both beaten", HintChart, {GateOpenMark, "zidazodaveve-Clear", "contrasty_angels-Special"}, true, {}},
        {"gate closed", HintChart, {}, false, {zidazodaveve}},
        {"another song", OtherChart, {GateOpenMark}, false, {zidazodaveve}},
        {"another song, both beaten", OtherChart, {GateOpenMark, "zidazodaveve-Sprinkle", "contrasty_angels-Sprinkle"}, false, {}},
        {"unknown chart", "no-such-chart", {GateOpenMark}, false, {}},
    };
    for (const Case& c : cases) {
        // The fake is already installed, so exchanging its marks is enough for both calls to see
        // the new case.
        save->marks = c.marks;
        EXPECT_EQ(RiddleHints::Earned(c.chart), c.earned) << c.name;
        EXPECT_EQ(RiddleHints::Collect(c.chart), c.hints) << c.name;
    }
}

TEST_F(RiddleHintTest, TheViewTellsTheHintAndHandsBackOnceClosed) {
    save->marks = {GateOpenMark, "zidazodaveve-Sprinkle", "contrasty_angels-Sprinkle"};
    int done = 0;
    // With both routes beaten there is nothing to tell. The callback must then run before Show
    // returns, otherwise the caller would wait for a view that never appears.
    RiddleHints::Show(HintChart, [&done] { ++done; });
    EXPECT_EQ(SomniloquyView::Current, nullptr) << "no hint, no view";
    EXPECT_EQ(done, 1) << "the result screen goes on at once";

    save->marks = {GateOpenMark};
    RiddleHints::Show(HintChart, [&done] { ++done; });
    SomniloquyView* view = SomniloquyView::Current;
    // Fatal, because the steps below call through the pointer.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(done, 1) << "the result screen waits for the view";
    // The test drives the view through its stages by hand, in the order they follow each other.
    // The count goes from 1 to 2, so the callback ran exactly once for this view.
    view->Ready();
    view->Close();
    view->FinishClose();
    EXPECT_EQ(done, 2);
}

} // namespace
