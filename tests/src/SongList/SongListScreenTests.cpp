// The song-selection screen built in a headless engine over a small catalogue: chapter preferences,
// selection and tabs, the veiled and locked looks, the start of play with its guard and redeem
// gate, the rows, and the chapter carousel's cards and progress.
#include "src/SongList/ChapterManager.h"
#include "src/SongList/SongListItems.h"
#include "src/SongList/SongListManager.h"
#include "src/SongList/SongListScreen.h"
#include "src/SongList/SongListSortingUI.h"
#include "src/SongList/SongListView.h"

#include "LocalisationSupport.h"
#include "ScreenSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"
#include "tests/support/TestSupport.h"

#include "src/Audio/AudioSelectors.h"
#include "src/Util/GameRules/DovezevureUtils.h"
#include "src/Util/GameRules/GameRuleServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace SongListTestSupport;
using General::Catalogue::BeatmapObject;
using General::Catalogue::BeatmapUtils;
using General::Catalogue::ChapterData;
using SongList::DifficultyListItem;
using SongList::DifficultyTabData;
using SongList::SongListData;
using SongList::SongListHooks;
using SongList::SongListManager;
using SongList::SongListView;

struct Launch {
    std::string Chart;
    bool WithPlayer = false;
    std::optional<std::string> AudioState;
};

class SongListScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Storage::VexStore::SetFoldersForTesting({folder_.Path().string(), folder_.Path().string()});
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        SongListTestSupport::UseEnglish();
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR); // the generated pack: icons and pictures
        PlayerFile::PlayerFile::SetInstance(Model::PlayerFileModel{});
        // Rows with a chart of the difficulty first, in chapter order.
        Configurations::VexCfg::Config().GameplaySetting.NonexistentDifficultyEntryPriority =
            Configurations::NonexistentDifficultyEntryPriorityEnum::LessThanAllValid;

        alpha_ = MakeSong("alpha", "Alpha", {{"Drizzle", "2"}, {"Sprinkle", "5.5"}, {"Cloudburst", "9"}});
        beta_ = MakeSong("beta", "Beta", {{"Drizzle", "3"}, {"Clear", "11", true}});
        gamma_ = MakeSong("gamma", "Gamma", {{"Sprinkle", "6"}, {"Clear", "12"}});
        locked_ = MakeSong("locked", "Locked", {{"Drizzle", "4", false, true}});
        veiled_ = MakeSong("veiled", "Veiled", {{"Drizzle", "4"}});
        veiled_->UnlockConfig = Never();
        veiled_->HideInfoBeforeUnlock = true;
        redeem_ = MakeSong("redeem", "Redeem", {{"Drizzle", "1", false, false, true}});
        auto all = std::make_shared<ChapterData>(ChapterData{"All", "", "All", {alpha_, beta_, gamma_, locked_, veiled_, redeem_}});
        auto single = std::make_shared<ChapterData>(ChapterData{"Single", "", "Single", {gamma_, alpha_}});
        BeatmapUtils::Initialize({all, single});

        auto& hooks = SongListHooks::Current();
        hooks = {};
        hooks.LaunchGameplay = [this](const SongListHooks::Chart& chart,
                                      std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player,
                                      const std::optional<std::string>& audioState) {
            if (failLaunch_)
                throw std::runtime_error("launcher failed");
            launches_.push_back({chart.BeatmapID, player != nullptr, audioState});
        };
        hooks.ShowMessage = [this](const std::string&, const std::string& content, std::function<void()>) {
            messages_.push_back(content);
        };
        hooks.SelectionChanged = [this](const SongListHooks::Chart& chart) { selections_.push_back(chart.BeatmapID); };

        SongList::SongListScreen::Build();
        Engine::Application::Step();
        manager_ = SongListManager::Instance;
        view_ = SongListView::Instance;
        ASSERT_NE(manager_, nullptr);
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        SongListHooks::Current() = {};
        Configurations::VexCfg::Config().GameplaySetting = {};
        Engine::Templates::Clear();
        Engine::Application::Shutdown();
        BeatmapUtils::Reset();
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
    }

    void Open(const std::string& chapter) {
        SongList::SongListScreen::Open(chapter);
        Engine::Application::Step();
    }
    std::vector<std::string> Tabs() const {
        std::vector<std::string> tabs;
        for (const auto& item : manager_->DifficultyListView->Items()) {
            const auto* tab = item.Get<DifficultyTabData>();
            tabs.push_back(tab->IsJumpButton ? "jump" : *tab->Difficulty);
        }
        return tabs;
    }
    int RowOf(const std::shared_ptr<BeatmapObject>& song) const {
        return manager_->ListView->FindItemIndex([&](const Tweska::Core::VexListItemData& item) {
            return item.Get<SongListData>()->Info == song;
        });
    }
    void Pick(const std::shared_ptr<BeatmapObject>& song, const std::string& difficulty) {
        for (const auto& chart : song->Levels)
            if (chart.Difficulty == difficulty)
                manager_->UpdateSelection(SongListData::FromBeatmapObjectAllLevels(song), chart);
    }
    const Model::ChapterSelectPreference* Preference(const std::string& chapter) const {
        for (const auto& p : PlayerFile::PlayerFile::Instance()->ChapterSelectPreferences)
            if (p.ChapterID == chapter)
                return &p;
        return nullptr;
    }
    std::string Text(Engine::Label* label) const { return label ? label->Text() : "<none>"; }

    TestSupport::TempFolder folder_{"songlist-screen"};
    std::shared_ptr<BeatmapObject> alpha_, beta_, gamma_, locked_, veiled_, redeem_;
    SongListManager* manager_ = nullptr;
    SongListView* view_ = nullptr;
    std::vector<Launch> launches_;
    std::vector<std::string> messages_;
    std::vector<std::string> selections_;
    bool failLaunch_ = false;
};

TEST(SongListRulesTest, FirstVisitDifficultyByRealityAndRainByDifficulty) {
    const std::pair<double, const char*> reality[] = {
        {0, "Drizzle"}, {4.0, "Drizzle"}, {4.01, "Sprinkle"}, {8.0, "Sprinkle"}, {8.01, "Cloudburst"},
        {std::numeric_limits<double>::quiet_NaN(), "Cloudburst"}};
    for (const auto& [r, d] : reality)
        EXPECT_EQ(SongListManager::DifficultyForReality(r), d) << r;
    const std::pair<const char*, float> rain[] = {{"Drizzle", 0.1f}, {"Sprinkle", 0.3f}, {"Cloudburst", 0.5f},
                                                  {"Clear", 0.02f}, {"Special", 0.4f},  {"Clear_Story", 0.3f}};
    for (const auto& [d, i] : rain)
        EXPECT_FLOAT_EQ(SongListManager::RainIntensityOf(d), i) << d;
}

TEST_F(SongListScreenTest, FirstVisitSavesAPreferenceAndEachChapterReopensOnItsOwnSong) {
    Open("All");
    const auto* all = Preference("All");
    ASSERT_NE(all, nullptr) << "made and saved at once";
    EXPECT_EQ(all->LastSelectDifficulty, "Drizzle") << "a new player's Reality is 0";
    ASSERT_TRUE(manager_->CurrentSong);
    EXPECT_EQ(manager_->CurrentSong->Info, alpha_) << "the first row";
    EXPECT_EQ(manager_->CurrentChart.BeatmapID, "alpha-Drizzle");
    EXPECT_FLOAT_EQ(view_->RainIntensity, 0.1f);

    Pick(gamma_, "Sprinkle");
    EXPECT_EQ(Preference("All")->LastSelectSongID, "gamma");
    EXPECT_EQ(Preference("All")->LastSelectDifficulty, "Sprinkle");

    Open("Single");
    Pick(alpha_, "Cloudburst");
    Open("All");
    EXPECT_EQ(manager_->CurrentSong->Info, gamma_);
    EXPECT_EQ(manager_->CurrentDifficulty, "Sprinkle");
    Open("Single");
    EXPECT_EQ(manager_->CurrentSong->Info, alpha_);
    EXPECT_EQ(manager_->CurrentDifficulty, "Cloudburst");
    EXPECT_EQ(selections_.back(), "alpha-Cloudburst") << "the modifier panel hears each selection";

    // The stored song is gone from the list: the first row.
    PlayerFile::PlayerFile::Instance()->ChapterSelectPreferences[1].LastSelectSongID = "nowhere";
    Open("Single");
    EXPECT_EQ(manager_->CurrentSong->Info, manager_->ListView->Items()[0].Get<SongListData>()->Info);
}

// A player back from a play: the scene is loaded anew and opens the song list before its first
// frame is drawn (the main menu's controller does it when it starts). Every row and tab shows.
class OpenOnStart final : public Engine::Behaviour {
protected:
    void Start() override { SongList::SongListScreen::Open("All"); }
};

TEST_F(SongListScreenTest, AListOpenedBeforeTheFirstFrameShowsEveryRowAndTab) {
    Engine::SceneManager::RegisterScene("SongListReturn", [](Engine::Scene) {
        SongList::SongListScreen::Build();
        Engine::GameObject::Create("Opener")->AddComponent<OpenOnStart>();
    });
    auto load = Engine::SceneManager::LoadSceneAsync("SongListReturn");
    for (int i = 0; i < 20 && !load->IsDone(); ++i)
        Engine::Application::Step();
    ASSERT_TRUE(load->IsDone());
    Engine::Application::Step();
    manager_ = SongListManager::Instance;
    ASSERT_NE(manager_, nullptr);
    const auto shown = [](Tweska::Core::VexListView* list) {
        int rows = 0;
        for (auto* row : list->GetDisplayingItems())
            rows += row->GetGameObject()->ActiveSelf() && row->Index() >= 0 ? 1 : 0;
        return rows;
    };
    ASSERT_EQ(manager_->ListView->Items().size(), 6u);
    EXPECT_EQ(shown(manager_->ListView), 6);
    EXPECT_EQ(shown(manager_->DifficultyListView), static_cast<int>(manager_->DifficultyListView->Items().size()));
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Drizzle", "Sprinkle", "Cloudburst", "jump"}));
}

// A song whose audio is a selector: the preview plays the recording chosen when it starts, and the
// play that takes the preview player over is told that recording's state even when the selector
// would choose another by then.
TEST_F(SongListScreenTest, ASelectorSongsPreviewKeepsItsStateForThePlay) {
    for (auto& chart : alpha_->Levels)
        chart.MetaData.AudioUri = "resources:///Songs/neon_harbour/audio";
    Audio::AudioBaseOnTime::SecondsOfDay = [] { return 22 * 3600; };
    Open("All");
    Pick(alpha_, "Sprinkle");
    ASSERT_TRUE(view_->Preview().Player()) << "the selector's recording plays";
    EXPECT_EQ(view_->PreviewAudioState, "night");
    Audio::AudioBaseOnTime::SecondsOfDay = [] { return 10 * 3600; };
    Pick(alpha_, "Sprinkle");
    Audio::AudioBaseOnTime::SecondsOfDay = nullptr;
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_TRUE(launches_[0].WithPlayer);
    EXPECT_EQ(launches_[0].AudioState, std::optional<std::string>("night"));
}

// Back to the main menu: the preview fades out with the black panel, then the menu music starts
// silent and fades in to its preset's level over 0.25 s.
TEST_F(SongListScreenTest, TheMenuMusicFadesInAfterBack) {
    Open("All");
    view_->Back();
    for (int i = 0; i < 60 && view_->Exiting(); ++i)
        Engine::Application::Step();
    ASSERT_FALSE(view_->Exiting());
    const auto& player = view_->Preview().Player();
    ASSERT_TRUE(player) << "the menu music plays";
    EXPECT_EQ(view_->CurrentPlayingClipUri, view_->MainBGMUri);
    const float preset = Sonvare::Service::PlayerManager::Instance().GetVolume(player->VolumePreset());
    ASSERT_GT(preset, 0);
    EXPECT_LT(player->Volume(), 0.25f * preset) << "not at full volume at once";
    Engine::Application::RunFrames(6); // 0.1 s
    EXPECT_GT(player->Volume(), 0.0f);
    EXPECT_LT(player->Volume(), preset);
    Engine::Application::RunFrames(12);
    EXPECT_FLOAT_EQ(player->Volume(), preset);
}

TEST_F(SongListScreenTest, TheCarouselFadesInFromBlackAndToBlackBeforeTheSongList) {
    Open("All");
    view_->OpenChapterList();
    for (int i = 0; i < 60 && view_->Exiting(); ++i)
        Engine::Application::Step();
    auto* carousel = SongList::ChapterView::Instance;
    ASSERT_NE(carousel, nullptr);
    ASSERT_NE(carousel->BlackPanel, nullptr);
    ASSERT_TRUE(carousel->Canvases[0]->ActiveInHierarchy());
    EXPECT_GT(carousel->BlackPanel->Color().a, 0.9f) << "the carousel opens black";
    Engine::Application::RunFrames(15); // 0.25 s of the 0.5 s fade
    const float halfway = carousel->BlackPanel->Color().a;
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    Engine::Application::RunFrames(20);
    EXPECT_FLOAT_EQ(carousel->BlackPanel->Color().a, 0);

    SongList::ChapterManager::Instance->LoadChapter(SongList::ChapterManager::Instance->AllSongs);
    ASSERT_TRUE(carousel->Loading());
    Engine::Application::RunFrames(15);
    EXPECT_TRUE(carousel->Canvases[0]->ActiveInHierarchy()) << "the carousel stays while the cover darkens";
    EXPECT_GT(carousel->BlackPanel->Color().a, 0.1f);
    EXPECT_LT(carousel->BlackPanel->Color().a, 0.9f);
    EXPECT_FALSE(view_->IsInSongList);
    Engine::Application::RunFrames(20);
    EXPECT_FALSE(carousel->Loading());
    EXPECT_FALSE(carousel->Canvases[0]->ActiveInHierarchy());
    ASSERT_FALSE(view_->Canvases.empty());
    EXPECT_TRUE(view_->Canvases[0]->ActiveInHierarchy());
    Engine::Application::RunFrames(40);
    EXPECT_TRUE(view_->IsInSongList);
}

// The rain-world card: its second tap starts Sundown's chart behind its loading screen until the
// save holds the mark "RainWorld"; from then on it enters its chapter like any card.
TEST_F(SongListScreenTest, TheRainWorldCardStartsItsChartUntilTheMarkThenEntersTheChapter) {
    struct Start {
        std::string chart, previous, loading;
        float stay;
    };
    std::vector<Start> starts;
    std::vector<std::string> sounds;
    auto& hooks = SongListHooks::Current();
    hooks.LaunchChartById = [&](const std::string& chart, const std::string& previous, const std::string& loading,
                                float stay) { starts.push_back({chart, previous, loading, stay}); };
    hooks.PlayMusicSound = [&](const std::string& sound) { sounds.push_back(sound); };
    BeatmapUtils::Chapters()[1]->CardAction = 1; // "Single"
    auto* chapters = SongList::ChapterManager::Instance;
    chapters->Data = SongList::ChapterManager::CatalogueCards();
    ASSERT_EQ(chapters->Data[1].Action, SongList::ChapterItemData::SpecialAction::RainWorld);

    Open("All");
    view_->OpenChapterList();
    for (int i = 0; i < 60 && view_->Exiting(); ++i)
        Engine::Application::Step();
    auto* carousel = SongList::ChapterView::Instance;
    ASSERT_NE(carousel, nullptr);
    Engine::Application::RunFrames(40);
    auto* list = chapters->ListView;
    ASSERT_EQ(list->SelectedIndex(), 0);
    Engine::PointerEventData tap(nullptr);
    const auto tapCard = [&] {
        list->Select(1, false, &tap);
        Engine::Application::RunFrames(40);
    };
    tapCard();
    EXPECT_TRUE(starts.empty()) << "the first tap only slides to the card";
    EXPECT_EQ(list->SelectedIndex(), 1);

    tapCard();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].chart, "606be389-ad01-41e3-a1ba-e7b355d16948");
    EXPECT_EQ(starts[0].previous, "MainScene");
    EXPECT_EQ(starts[0].loading, "VeziZodarUdevedi");
    EXPECT_FLOAT_EQ(starts[0].stay, 3.5f);
    EXPECT_EQ(sounds, std::vector<std::string>{"rainworld_start"});
    EXPECT_EQ(PlayerFile::PlayerFile::Instance()->LastSelectChapterID, "Single") << "the entry is recorded";
    EXPECT_FALSE(carousel->Loading()) << "the chapter is not opened";
    EXPECT_TRUE(carousel->Canvases[0]->ActiveInHierarchy());

    PlayerFile::PlayerFile::SetMark("RainWorld", true);
    list->Select(1, false, &tap);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(carousel->Loading());
    EXPECT_EQ(chapters->WillLoadChapterData, BeatmapUtils::Chapters()[1]);
    Engine::Application::RunFrames(40);
    EXPECT_EQ(manager_->CurrentChapterID, "Single");
}

TEST_F(SongListScreenTest, TabsLeaveOutHiddenChartsAndEndWithTheJumpButtonWithoutClear) {
    Open("All");
    // The jump button's label: an arrow and the difficulty it leads to, never a play sign.
    const auto jumpLabel = [this] {
        Engine::Application::Step();
        for (auto* row : manager_->DifficultyListView->GetDisplayingItems()) {
            auto* item = dynamic_cast<DifficultyListItem*>(row);
            const auto* tab = item && row->Index() >= 0 ? item->Binding().Get<DifficultyTabData>() : nullptr;
            if (tab && tab->IsJumpButton) return Text(item->Name);
        }
        return std::string("<no jump button>");
    };
    Pick(alpha_, "Drizzle");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Drizzle", "Sprinkle", "Cloudburst", "jump"}));
    EXPECT_EQ(jumpLabel(), "\xE2\x86\x92 " + Translation::Lang::Get("noun.difficulties.clear"));
    Pick(beta_, "Drizzle");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Drizzle", "jump"})) << "the hidden Clear gets no tab";
    EXPECT_EQ(jumpLabel(), "\xE2\x86\x92 " + Translation::Lang::Get("noun.difficulties.sprinkle"));
    Pick(gamma_, "Clear");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Sprinkle", "Clear"}));
    EXPECT_EQ(manager_->DifficultyListView->SelectedIndex(), 1);

    // A chart without a tab falls back to the song's first chart that has one.
    Pick(beta_, "Clear");
    EXPECT_EQ(manager_->CurrentChart.BeatmapID, "beta-Drizzle");
}

TEST_F(SongListScreenTest, SecondChoiceStartsOnePlayAndTheGuardHoldsUntilALaunchFails) {
    Open("All");
    Pick(alpha_, "Sprinkle");
    EXPECT_TRUE(launches_.empty()) << "a first choice only selects";
    failLaunch_ = true;
    Pick(alpha_, "Sprinkle");
    EXPECT_TRUE(launches_.empty());
    EXPECT_FALSE(manager_->StartGuard().InProgress()) << "a launch that throws clears the guard";
    failLaunch_ = false;
    // SweetDream on: allowed unless the modifier panel's list forbids it; the play starts either way.
    Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, true);
    EXPECT_TRUE(SongListManager::SweetDreamAllowed());
    SongListHooks::Current().ForbiddenModifiers = [] { return std::vector{Modifiers::Modifier::SweetDream}; };
    EXPECT_FALSE(SongListManager::SweetDreamAllowed());
    Pick(alpha_, "Sprinkle");
    Pick(alpha_, "Sprinkle");
    Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, false);
    ASSERT_EQ(launches_.size(), 1u) << "one launch at a time";
    EXPECT_EQ(launches_[0].Chart, "alpha-Sprinkle");
    EXPECT_TRUE(view_->DisableKsoDisposing) << "the preview player goes to the play";
}

TEST_F(SongListScreenTest, LockedChartsShowTheirConditionsAndRedeemChartsNeedTheCloud) {
    Open("All");
    Pick(locked_, "Drizzle");
    EXPECT_TRUE(manager_->CurrentSongLocked);
    EXPECT_EQ(Text(view_->BestScore), Translation::Lang::Get("Song.Locked"));
    EXPECT_EQ(Text(view_->BestAccuracy), "");
    Pick(locked_, "Drizzle");
    EXPECT_TRUE(launches_.empty()) << "a locked chart never starts";
    ASSERT_EQ(messages_.size(), 1u) << "its unlock conditions are shown";

    Pick(redeem_, "Drizzle");
    Pick(redeem_, "Drizzle");
    EXPECT_TRUE(launches_.empty());
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1], Translation::Lang::Get("song.redeem.offline"));
    EXPECT_FALSE(manager_->StartGuard().InProgress()) << "the refusal lets the player try again";

    // Unplayed and unlocked: "Song.UnPlayed" and 0 %.
    Pick(alpha_, "Drizzle");
    EXPECT_EQ(Text(view_->BestScore), Translation::Lang::Get("Song.UnPlayed"));
    EXPECT_FALSE(manager_->CurrentSongLocked);
}

// Signed in, the gate waits for the account's redeem with the loading panel shown and holds the
// start guard meanwhile: a bought play launches with the retry modifiers off, a play the player
// did not buy leaves nothing started, an error is told; either refusal lets the player try again.
TEST_F(SongListScreenTest, ASignedInRedeemLaunchesOnlyABoughtPlay) {
    enum class Answer { Bought, NotBought, Error };
    const struct {
        const char* Name;
        Answer Given;
        bool Launched;
        bool Told;
    } cases[] = {
        // The refusals first: each leaves the guard clear for the next start.
        {"not bought", Answer::NotBought, false, false},
        {"error", Answer::Error, false, true},
        {"bought", Answer::Bought, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        launches_.clear();
        messages_.clear();
        std::vector<std::string> asked;
        Engine::TaskCompletionSource<bool> answer;
        auto& hooks = SongListHooks::Current();
        hooks.CloudUsable = [] { return true; };
        hooks.RedeemPlay = [&](const SongListHooks::Chart& chart, Engine::CancellationToken) {
            asked.push_back(chart.BeatmapID);
            return answer.Task();
        };
        Modifiers::ModifierManager::Set(Modifiers::Modifier::PerfectionismII, true);
        Open("All");
        Pick(redeem_, "Drizzle");
        Pick(redeem_, "Drizzle");
        Pick(redeem_, "Drizzle"); // a second start while the redeem runs
        ASSERT_EQ(asked, std::vector<std::string>{"redeem-Drizzle"}) << "one redeem per start";
        EXPECT_TRUE(manager_->StartGuard().InProgress());
        EXPECT_TRUE(view_->LoadingPanel->ActiveSelf()) << "no loading panel while the redeem runs";
        EXPECT_TRUE(launches_.empty());

        if (c.Given == Answer::Error)
            answer.SetException(std::make_exception_ptr(std::runtime_error("shop closed")));
        else
            answer.SetResult(c.Given == Answer::Bought);
        Engine::Application::Step();
        ASSERT_EQ(launches_.size(), c.Launched ? 1u : 0u);
        EXPECT_EQ(manager_->StartGuard().InProgress(), c.Launched);
        EXPECT_EQ(view_->LoadingPanel->ActiveSelf(), c.Launched) << "the panel stays only for the launch";
        EXPECT_EQ(Modifiers::ModifierManager::IsOn(Modifiers::Modifier::PerfectionismII), !c.Launched);
        if (c.Told) {
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_NE(messages_[0].find("shop closed"), std::string::npos) << messages_[0];
        } else {
            EXPECT_TRUE(messages_.empty());
        }
        Modifiers::ModifierManager::Set(Modifiers::Modifier::PerfectionismII, false);
    }
}

TEST_F(SongListScreenTest, HiddenSongsShowMarksAndRecordsCountUp) {
    Open("All");
    Pick(veiled_, "Drizzle");
    EXPECT_EQ(Text(view_->Title), "??????????");
    EXPECT_EQ(Text(view_->Composer), "?????");
    EXPECT_EQ(Text(view_->BestScore), Translation::Lang::Get("Song.Locked"));

    auto record = std::make_shared<Model::SongRecord>();
    record->BeatmapID = "alpha-Sprinkle";
    record->BestScore = 987654;
    record->BestAccuracy = 0.95;
    record->BestLevel = Model::SummaryLevel::S;
    record->AchievedStatus = {Model::SummaryStatus::Complete};
    record->Version = Model::ScoreVersion::V3;
    auto v3 = std::make_shared<Model::SongRecordList>(Model::SongRecordList{record});
    PlayerFile::PlayerFileScoreManager::Initialize(std::make_shared<Model::SongRecordList>(), v3);
    Pick(alpha_, "Sprinkle");
    EXPECT_EQ(Text(view_->Title), "Alpha");
    Engine::Application::Step();
    const std::string counting = Text(view_->BestScore);
    EXPECT_NE(counting, "0987654") << "counts up";
    for (int i = 0; i < 16; ++i) // 0.25 s
        Engine::Application::Step();
    EXPECT_EQ(Text(view_->BestScore), "0987654");
    EXPECT_EQ(Text(view_->BestAccuracy), "95.00%");
    EXPECT_TRUE(view_->Grade->GetGameObject()->ActiveSelf());
}

TEST_F(SongListScreenTest, RowsShowTheCurrentDifficultyVeiledSongsAndMissingCharts) {
    Open("All");
    Engine::Application::Step();
    auto rowText = [&](const std::shared_ptr<BeatmapObject>& song) {
        auto* row = dynamic_cast<SongList::SongListItem*>(manager_->ListView->RowOf(RowOf(song)));
        return row ? row->Title->Text() + "|" + row->Difficulty->Text() : std::string("<no row>");
    };
    EXPECT_EQ(rowText(alpha_), "Alpha|2");
    EXPECT_EQ(rowText(veiled_), "?????????????|?");
    EXPECT_EQ(rowText(gamma_), "Gamma|/") << "no Drizzle chart";
    Pick(alpha_, "Sprinkle");
    Engine::Application::Step();
    EXPECT_EQ(rowText(alpha_), "Alpha|5<sup>+");
    EXPECT_EQ(rowText(gamma_), "Gamma|6");
    EXPECT_EQ(rowText(beta_), "Beta|/");

    const std::pair<float, float> opacity[] = {{0.45f, 1.0f}, {0.95f, 0.2f}, {-0.05f, 0.2f}, {0.7f, 0.6f}};
    for (const auto& [pos, alpha] : opacity)
        EXPECT_NEAR(SongList::SongListItem::OpacityAt(pos), alpha, 1e-5) << pos;
}

TEST_F(SongListScreenTest, SortButtonsCycleTheModeFlipTheOrderAndKeepTheSong) {
    Open("Single");
    Pick(alpha_, "Sprinkle");
    auto* sorting = SongList::SongListSortingUI::Instance;
    ASSERT_NE(sorting, nullptr);
    auto order = [&] {
        std::string titles;
        for (const auto& item : manager_->ListView->Items())
            titles += item.Get<SongListData>()->Info->SongID + " ";
        return titles;
    };
    EXPECT_EQ(order(), "gamma alpha ") << "chapter order";
    sorting->SwitchSortMode();
    EXPECT_EQ(Preference("Single")->SongListSorting, 1) << "saved";
    EXPECT_EQ(sorting->Label->Text(), "Title");
    EXPECT_EQ(order(), "alpha gamma ");
    sorting->ReverseSorting();
    EXPECT_TRUE(Preference("Single")->ReverseSongListSorting);
    EXPECT_EQ(order(), "gamma alpha ");
    EXPECT_EQ(manager_->ListView->SelectedIndex(), 1) << "the current song stays selected";
    sorting->Enabled = false; // a search query is in force
    sorting->SwitchSortMode();
    sorting->UpdateUI();
    EXPECT_EQ(Preference("Single")->SongListSorting, 1);
    EXPECT_EQ(sorting->Label->Text(), Translation::Lang::Get("SortMode.ByRelevance"));
}

TEST_F(SongListScreenTest, TappingARowThenItsTabTwiceStartsThatChart) {
    Open("All");
    Engine::Application::Step();
    Engine::PointerEventData tap(nullptr);
    manager_->ListView->RowOf(RowOf(gamma_))->HandleClick(tap);
    EXPECT_EQ(manager_->CurrentChart.BeatmapID, "gamma-Sprinkle") << "no Drizzle: the first general chart";
    Engine::Application::Step();
    auto tab = [&](const std::string& d) {
        return manager_->DifficultyListView->RowOf(manager_->DifficultyListView->FindItemIndex(
            [&](const Tweska::Core::VexListItemData& item) {
                const auto* t = item.Get<DifficultyTabData>();
                return t->Difficulty && *t->Difficulty == d;
            }));
    };
    ASSERT_NE(tab("Clear"), nullptr);
    tab("Clear")->HandleClick(tap);
    EXPECT_EQ(manager_->CurrentDifficulty, "Clear");
    EXPECT_TRUE(launches_.empty());
    EXPECT_EQ(view_->TipBarText->Text(), Translation::Lang::Get("CL.Description")) << "the tab's description";
    EXPECT_TRUE(view_->TipBarText->GetGameObject()->ActiveSelf());
    tab("Clear")->HandleClick(tap);
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_EQ(launches_[0].Chart, "gamma-Clear");
}

TEST_F(SongListScreenTest, TheJacketForwardsTheWheelToTheListAndATapStartsThePlay) {
    Open("All");
    Pick(alpha_, "Sprinkle");
    auto* mapper = view_->SquareJacket->GetGameObject()->GetComponent<SongList::SongListJacketUIEventMapper>();
    ASSERT_NE(mapper, nullptr);
    const float before = manager_->ListView->IntendingPosition();
    Engine::PointerEventData wheel(nullptr);
    wheel.ScrollDelta = {0, -1};
    mapper->OnScroll(wheel);
    EXPECT_NE(manager_->ListView->IntendingPosition(), before) << "the list scrolls";
    Engine::PointerEventData drag(nullptr);
    drag.Dragging = true;
    mapper->OnPointerClick(drag);
    EXPECT_TRUE(launches_.empty()) << "a tap that ends a drag is no tap";
    Engine::PointerEventData tap(nullptr);
    mapper->OnPointerClick(tap);
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_EQ(launches_[0].Chart, "alpha-Sprinkle");
}

TEST_F(SongListScreenTest, AReplacedSaveReopensTheSavedChapterWhileTheListIsShown) {
    Open("Single");
    for (int i = 0; i < 40; ++i) // the enter fade
        Engine::Application::Step();
    ASSERT_TRUE(view_->IsInSongList);
    Model::PlayerFileModel other;
    other.LastSelectChapterID = "Single";
    Model::ChapterSelectPreference pref;
    pref.ChapterID = "Single";
    pref.LastSelectSongID = "alpha";
    pref.LastSelectDifficulty = "Cloudburst";
    other.ChapterSelectPreferences.push_back(pref);
    PlayerFile::PlayerFile::SetInstance(other);
    EXPECT_EQ(manager_->CurrentChapterID, "Single");
    ASSERT_TRUE(manager_->CurrentSong);
    EXPECT_EQ(manager_->CurrentSong->Info, alpha_) << "the new save's own choice";
    EXPECT_EQ(manager_->CurrentChart.BeatmapID, "alpha-Cloudburst");
}

// The side story's song: while its anomaly version may be entered (SweetDream on and a first-try
// record of the chosen chart) a start plays its story chart of the chosen difficulty, loading the
// recording the song's audio chooses itself; otherwise the chosen chart, taking over the preview.
struct SideStoryStart {
    bool SweetDream;
    bool FirstTry;
    const char* Chart;
    bool HandsOverPreview;
};

class SongListSideStoryTest : public SongListScreenTest, public ::testing::WithParamInterface<SideStoryStart> {
protected:
    void TearDown() override {
        Util::GameRules::GameRuleServices::Install({});
        Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, false);
        SongListScreenTest::TearDown();
    }
};

TEST_P(SongListSideStoryTest, AStartOfTheChosenChartGoesToTheStoryChartWhileTheAnomalyVersionIsOpen) {
    const auto& c = GetParam();
    const std::string id(Util::GameRules::DovezevureUtils::SongId);
    auto side = MakeSong(id, "Side", {{"Clear", "10"}, {"Clear_Story", "10", true}});
    BeatmapUtils::Initialize({std::make_shared<ChapterData>(ChapterData{"All", "", "All", {alpha_, side}})});
    Util::GameRules::GameRuleServices rules;
    rules.CurrentDifficulty = [this] { return manager_->CurrentDifficulty; };
    rules.IsModifierOn = [](Util::GameRules::Modifier m) { return Modifiers::ModifierManager::IsOn(m); };
    rules.ChartIdOf = [side](const std::string& song, const std::string& difficulty) -> std::optional<std::string> {
        for (const auto& level : side->Levels)
            if (song == side->SongID && level.Difficulty == difficulty)
                return level.BeatmapID;
        return std::nullopt;
    };
    rules.HasAchievedStatus = [&c, id](const std::string& chart, const std::vector<Util::GameRules::SummaryStatus>& s) {
        return c.FirstTry && chart == id + "-Clear" &&
               std::find(s.begin(), s.end(), Util::GameRules::SummaryStatus::FirstTry) != s.end();
    };
    Util::GameRules::GameRuleServices::Install(std::move(rules));
    Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, c.SweetDream);
    SongListHooks::Current().ShowCharacterScreen = [](std::function<void()> start) { start(); };
    Open("All");
    Pick(side, "Clear");
    Pick(side, "Clear");
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_EQ(launches_[0].Chart, id + "-" + c.Chart);
    EXPECT_EQ(view_->DisableKsoDisposing, c.HandsOverPreview);
    EXPECT_FALSE(launches_[0].AudioState) << "the song's audio chooses its recording";
    EXPECT_EQ(manager_->CurrentChart.BeatmapID, id + "-Clear") << "the chosen chart stays chosen";
}

INSTANTIATE_TEST_SUITE_P(Starts, SongListSideStoryTest,
                         ::testing::Values(SideStoryStart{false, true, "Clear", true},
                                           SideStoryStart{true, false, "Clear", true},
                                           SideStoryStart{true, true, "Clear_Story", false}));

// The side notes of the shipped catalogue are localisation references ("{key}") of entries the
// game has: the song list renders them (I18nUtils::Localize) to text, never shows a raw key.
TEST(ShippedCatalogue, SideNotesAreReferencesToExistingEntries) {
    SongListTestSupport::UseEnglish();
    const auto chapters = General::Catalogue::ReadChapterData(
        TestSupport::ReadFile(std::filesystem::path(ORVANE_TEST_CONTENT_DIR) / "Catalogue" / "Chapters.json"));
    int notes = 0;
    for (const auto& chapter : chapters)
        for (const auto& song : chapter->Songs) {
            const std::string& note = song->SideNote;
            if (note.empty())
                continue;
            ++notes;
            ASSERT_TRUE(note.size() > 2 && note.front() == '{' && note.back() == '}') << song->SongID << ": " << note;
            const std::string key = note.substr(1, note.size() - 2);
            EXPECT_NE(Translation::Lang::Get(key), note) << song->SongID << ": no entry " << key;
        }
    EXPECT_GT(notes, 0);
}

// The shipped rain-world chapter holds Sundown, whose Sprinkle chart its card starts.
TEST(ShippedCatalogue, TheRainWorldChapterCarriesItsCardActionAndItsChart) {
    const auto chapters = General::Catalogue::ReadChapterData(
        TestSupport::ReadFile(std::filesystem::path(ORVANE_TEST_CONTENT_DIR) / "Catalogue" / "Chapters.json"));
    std::vector<std::string> special;
    bool hasChart = false;
    for (const auto& chapter : chapters) {
        if (chapter->CardAction == 0)
            continue;
        special.push_back(chapter->ChapterID);
        EXPECT_EQ(chapter->CardAction, 1);
        for (const auto& song : chapter->Songs)
            for (const auto& chart : song->Levels)
                hasChart = hasChart || chart.BeatmapID == SongList::ChapterListItem::RainWorldChart;
    }
    EXPECT_EQ(special, std::vector<std::string>{"RainWorld"});
    EXPECT_TRUE(hasChart);
}

TEST(ChapterCarouselTest, CardsListedByTheirLockAndProgressCounts) {
    const struct {
        bool met, reverse, listed;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, true}};
    for (const auto& c : cases) {
        SongList::ChapterItemData card;
        card.LockConfig = c.met ? Open() : Never();
        card.ReverseLockResult = c.reverse;
        EXPECT_EQ(card.IsListed(), c.listed) << c.met << c.reverse;
    }
    SongList::ChapterItemData open;
    EXPECT_TRUE(open.IsListed()) << "no group: met";
    EXPECT_TRUE(open.CanEnter());

    // The wheel: x > 0 goes back, otherwise on, wrapped around the cards.
    const struct {
        int selected, count;
        float x;
        int target;
    } wheel[] = {{0, 4, -1, 1}, {0, 4, 1, 3}, {3, 4, -1, 0}, {2, 4, 0.5f, 1}, {0, 1, -1, 0}, {0, 0, 1, -1}};
    for (const auto& w : wheel)
        EXPECT_EQ(SongList::ChapterView::WheelTarget(w.selected, w.count, w.x), w.target) << w.selected << " " << w.x;
    // The body moves toward the centre by up to 90, eased down to 0 inside the centre window.
    const std::pair<float, float> body[] = {{0.5f, 0}, {0.44f, 90 * std::pow(0.88f, 1.5f)}, {0.47f, 90 * std::pow(0.94f, 1.5f) * 0.5f},
                                            {0.3f, 90 * std::pow(0.6f, 1.5f)}, {0.7f, -90 * std::pow(0.6f, 1.5f)}, {1.2f, 0}};
    for (const auto& [pos, offset] : body)
        EXPECT_NEAR(SongList::ChapterListItem::BodyOffset(pos, 1), offset, 1e-3) << pos;
    EXPECT_FLOAT_EQ(SongList::ChapterListItem::BodyOffset(0.3f, 0), 0) << "the selected card's space closes";
    EXPECT_FALSE(SongList::ChapterListItem::InCenterWindow(0.43f));
    EXPECT_TRUE(SongList::ChapterListItem::InCenterWindow(0.56f));

    // Card k sits in the middle of the view: 400 k + position = (width - 360) / 2.
    EXPECT_FLOAT_EQ(SongList::ChapterView::CenterPosition(0, 1920), 780);
    EXPECT_FLOAT_EQ(SongList::ChapterView::CenterPosition(2, 1920), -20);

    TestSupport::TempFolder folder("chapter-progress");
    auto song = MakeSong("s", "S", {{"Drizzle", "1"}, {"Sprinkle", "2"}});
    auto other = MakeSong("o", "O", {{"Drizzle", "1"}});
    auto third = MakeSong("t", "T", {{"Drizzle", "1"}});
    auto fourth = MakeSong("f", "F", {{"Drizzle", "1"}});
    ChapterData chapter{"C", "", "C", {song, other, third, fourth}};
    auto rec = [](std::string id, std::vector<Model::SummaryStatus> st, Model::SummaryLevel level) {
        auto r = std::make_shared<Model::SongRecord>();
        r->BeatmapID = std::move(id);
        r->AchievedStatus = std::move(st);
        r->BestLevel = level;
        return r;
    };
    auto v3 = std::make_shared<Model::SongRecordList>(Model::SongRecordList{
        rec("s-Drizzle", {Model::SummaryStatus::Complete, Model::SummaryStatus::AllPerfect}, Model::SummaryLevel::M),
        rec("o-Drizzle", {Model::SummaryStatus::Complete, Model::SummaryStatus::FullCombo}, Model::SummaryLevel::S),
        rec("t-Drizzle", {}, Model::SummaryLevel::F)}); // failed: counted, not cleared
    PlayerFile::PlayerFileScoreManager::Initialize(std::make_shared<Model::SongRecordList>(), v3);
    EXPECT_EQ(SongList::ChapterView::ProgressText(chapter, "Drizzle"), "2/4\n2/4\n1/4");
    EXPECT_EQ(SongList::ChapterView::ProgressText(chapter, "Sprinkle"), "0/1\n0/1\n0/1");
    PlayerFile::PlayerFileScoreManager::Initialize(std::make_shared<Model::SongRecordList>(),
                                                   std::make_shared<Model::SongRecordList>());
}

} // namespace
