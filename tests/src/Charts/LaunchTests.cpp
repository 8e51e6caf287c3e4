// The chart launch behind its services: the pack stored, the player handed over, the scene switch, the load.
#include "src/Audio/AudioSelectors.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/Corvik/Compressing/CorvikCompressing.h"

#include <gtest/gtest.h>

using namespace Charts;

namespace {

// A complete chart with one note. Its title differs from the catalogue's, so a test can see which
// of the two ended up in the model.
const char* kChart = "ver,9\nprp,\"Title\",\"From the file\"\ntmg,0,120,4\nlns,1\nnot,0,0,1.5,1.5,0,F,F\n";

// The audio data is a single byte holding the tag, so a test recognises a clip by its first raw
// byte. Nothing here decodes it as sound.
std::shared_ptr<Sonvare::Model::KsoAudio> Clip(std::uint8_t tag) {
    return std::make_shared<Sonvare::Model::KsoAudio>(Sonvare::Model::KsoAudioClip::FromRawBytes(
        std::make_shared<const std::vector<std::uint8_t>>(1, tag)));
}

class Launch : public ::testing::Test {
protected:
    // Every service is replaced by a lambda that works in memory and notes what it was asked for.
    // The lambdas that capture the fixture read its fields when called, so a test may still change
    // level or audio after this point.
    void SetUp() override {
        auto& s = LaunchServices::Current();
        // Starts from empty services, so none set by an earlier test, with a pointer to its
        // finished fixture, can be called.
        s = {};
        // Only one address is known; any other gives nullopt, which the launch has to turn into an
        // error. The chart is compressed here because the pack marks its data as compressed.
        s.LoadChartBytes = [](const std::string& uri) -> std::optional<std::vector<std::uint8_t>> {
            if (uri != "resources:///Charts/song.hard") {
                return std::nullopt;
            }
            const std::string text = kChart;
            return Corvik::Compressing::CorvikCompressing::Compress(std::vector<std::uint8_t>(text.begin(), text.end()), 3);
        };
        s.LoadAudio = [this](const std::string& uri) -> std::shared_ptr<Sonvare::Model::KsoAudio> {
            return uri == level.MetaData.AudioUri ? audio : nullptr;
        };
        // An unknown id throws here, and the launch is expected to let that exception through.
        s.GetChartInfo = [this](const std::string& id) {
            if (id != level.BeatmapID) {
                throw std::out_of_range(id);
            }
            return level;
        };
        // Notes which clip the player was made for and returns a null player, so the launch must
        // cope with not having one.
        s.CreatePlayer = [this](const Sonvare::Model::KsoAudioClip& clip) {
            playerClip = clip.GetRawBytes()[0];
            return std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer>();
        };
        // Each switch is kept as one text, with "-" for a missing previous scene, so a single
        // comparison covers all three arguments.
        s.RunScene = [this](const std::string& scene, const std::optional<std::string>& previous,
                            const std::string& loading) { scenes.push_back(scene + "|" + previous.value_or("-") + "|" + loading); };
        audio->NormalAudio = Clip(1);
        audio->AnomalyAudio = Clip(2);
        level.BeatmapID = "song.hard";
        level.BeatmapUri = "resources:///Charts/song.hard";
        level.Difficulty = "Hard";
        level.DifficultyValue = "12.7";
        level.Beatmapper = "Ann";
        level.UITheme = Common::Model::Theme::Light;
        level.MetaData = {"Catalogue title", "Composer", "Illustrator", "resources:///Songs/song", "", "", true};
        BeatmapLauncher::CurrentResPack.reset();
    }
    // The services are static and hold lambdas with a pointer to this fixture, so they must be
    // cleared before it is destroyed. The current pack and the modifiers are global too and would
    // otherwise affect the next test.
    void TearDown() override {
        LaunchServices::Current() = {};
        BeatmapLauncher::CurrentResPack.reset();
        Modifiers::ModifierManager::ClearModifiers();
    }

    LaunchChart level;
    std::shared_ptr<Audio::AudioBaseOnModifier> audio = std::make_shared<Audio::AudioBaseOnModifier>();
    std::vector<std::string> scenes;
    // Stays at -1 until CreatePlayer is called, a value no clip tag can have.
    int playerClip = -1;
};

} // namespace

TEST_F(Launch, StoresThePackAndSwitchesSceneOnlyWithLoadingArguments) {
    // The typed null pointer selects the overload that takes a finished player, so no clip is
    // chosen at this point and AudioState stays unset.
    BeatmapLauncher::LaunchGameplay(level, std::string("MainScene"), std::string("PlayLoading"),
                                    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer>());
    ASSERT_TRUE(BeatmapLauncher::CurrentResPack);
    EXPECT_TRUE(BeatmapLauncher::CurrentResPack->IsChartDataCompressed);
    EXPECT_TRUE(BeatmapLauncher::CurrentResPack->ImmersivePlayBackground);
    EXPECT_FALSE(BeatmapLauncher::CurrentResPack->AudioState);
    EXPECT_EQ(scenes, std::vector<std::string>{"PlayScene|MainScene|PlayLoading"});
    // Holding on to the first pack keeps its memory in use, so the second pack can't get the same
    // address and make the comparison below meaningless.
    const auto first = BeatmapLauncher::CurrentResPack;
    // Launching by id goes through GetChartInfo first. Without a loading scene the pack is still
    // stored but RunScene is not called.
    BeatmapLauncher::LaunchGameplay(level.BeatmapID, std::nullopt, std::nullopt);
    EXPECT_NE(BeatmapLauncher::CurrentResPack, first) << "a second launch replaces the pack";
    EXPECT_EQ(scenes.size(), 1u) << "no loading arguments: the caller switches scenes itself";
}

TEST_F(Launch, MissingChartOrIdStoresNothing) {
    // The chart is still in the catalogue, but its bytes can't be loaded, so the launch fails
    // after the lookup and not in it.
    level.BeatmapUri = "resources:///Charts/missing";
    EXPECT_THROW(BeatmapLauncher::LaunchGameplay(level, std::nullopt, std::string("PlayLoading"),
                                                 std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer>()),
                 std::runtime_error);
    EXPECT_THROW(BeatmapLauncher::LaunchGameplay(std::string("nope"), std::nullopt, std::string("PlayLoading")),
                 std::out_of_range);
    // The pack may be stored and the scene switched only once everything is loaded; after a
    // failure both must be untouched.
    EXPECT_FALSE(BeatmapLauncher::CurrentResPack);
    EXPECT_TRUE(scenes.empty());
}

TEST_F(Launch, AudioStatePicksTheClipOfThePlayer) {
    // This overload takes an audio state and makes the player itself through CreatePlayer.
    // "anomaly" names the second clip although no modifier is on.
    BeatmapLauncher::LaunchGameplay(level, std::nullopt, std::nullopt, std::optional<std::string>("anomaly"));
    EXPECT_EQ(playerClip, 2);
    BeatmapLauncher::LaunchGameplay(level, std::nullopt, std::nullopt, std::optional<std::string>(""));
    EXPECT_EQ(playerClip, 1) << "an empty state lets the asset choose";
    // The empty text is stored as it was given and is not turned into "no state".
    EXPECT_EQ(BeatmapLauncher::CurrentResPack->AudioState, std::optional<std::string>(""));
}

TEST_F(Launch, LoadParsesTheChartAndTheCatalogueOverridesItsMetadata) {
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Nightmare, true);
    // The asset switches to its anomaly clip when one of these modifiers is on. No state is
    // requested below, so the choice rests on this.
    audio->TriggerOn = {Modifiers::Modifier::Nightmare};
    BeatmapLauncher::LaunchGameplay(level, std::nullopt, std::nullopt,
                                    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer>());
    auto& pack = *BeatmapLauncher::CurrentResPack;
    // Launching stores the bytes only. Load unpacks and parses them, works out the audio state and
    // then lets the catalogue's values replace those of the chart.
    pack.Load();
    ASSERT_TRUE(pack.ChartModel);
    EXPECT_EQ(pack.ChartModel->NoteList.size(), 1u);
    EXPECT_EQ(pack.ChartModel->Title, "Catalogue title");
    EXPECT_EQ(pack.ChartModel->Beatmapper, "Ann");
    EXPECT_EQ(pack.ChartModel->BeatmapUID, "song.hard");
    EXPECT_DOUBLE_EQ(pack.ChartModel->DifficultyValue, 12.7);
    EXPECT_EQ(pack.UITheme, Common::Model::Theme::Light);
    // The audio state is the last entry of the environment, so back() finds it.
    EXPECT_EQ(pack.ChartEnv.back(), (std::pair<std::string, std::string>("game.audio.state", "anomaly")))
        << "without a requested state the asset's own state is recorded";
    EXPECT_EQ(pack.GetAudioClip().GetRawBytes()[0], 2);
}

TEST_F(Launch, AHandedOverPreviewKeepsTheStateItsRecordingWasChosenIn) {
    // The preview began with the modifier off ("normal"); it was switched on before the start.
    audio->TriggerOn = {Modifiers::Modifier::Mirror};
    // Left to itself the asset would now choose the anomaly clip. The "normal" passed below must
    // win, both in the recorded environment and in the clip.
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Mirror, true);
    BeatmapLauncher::LaunchGameplay(level, std::nullopt, std::nullopt,
                                    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer>(),
                                    std::optional<std::string>("normal"));
    auto& pack = *BeatmapLauncher::CurrentResPack;
    pack.Load();
    EXPECT_EQ(pack.ChartEnv.back(), (std::pair<std::string, std::string>("game.audio.state", "normal")));
    EXPECT_EQ(pack.GetAudioClip().GetRawBytes()[0], 1);
}

TEST_F(Launch, AReplayPlaysTheRecordingItsScoreRecorded) {
    // A play at night records "night"; its replay by day still plays the night recording.
    auto byTime = std::make_shared<Audio::AudioBaseOnTime>();
    // The default clip covers the whole day outside the periods; the period from 18 to 24 o'clock
    // has its own clip and state name.
    byTime->DefaultPeriod = {Clip(1), "day"};
    byTime->Periods.push_back({{18, 0, 0}, {24, 0, 0}, Clip(7), "night"});
    // The lambda holds its own share of the asset, so it lives as long as the service. It answers
    // every address, which makes the fixture's audio irrelevant here.
    LaunchServices::Current().LoadAudio = [byTime](const std::string&) { return byTime; };
    // 22 o'clock is 79200 seconds, inside the period from 64800 to 86400. Setting the clock by
    // hand makes the result independent of when the test runs.
    Audio::AudioBaseOnTime::SecondsOfDay = [] { return 22 * 3600; };
    BeatmapLauncher::LaunchGameplay(level, std::nullopt, std::nullopt, std::optional<std::string>());
    BeatmapLauncher::CurrentResPack->Load();
    EXPECT_EQ(playerClip, 7);
    // A copy and not a reference, because the second launch replaces the pack this entry belongs
    // to.
    const auto recorded = BeatmapLauncher::CurrentResPack->ChartEnv.back();
    ASSERT_EQ(recorded.first, "game.audio.state");
    EXPECT_EQ(recorded.second, "night");

    // At 10 o'clock the asset itself would give the day clip 1, so the 7 expected below can only
    // come from the recorded state.
    Audio::AudioBaseOnTime::SecondsOfDay = [] { return 10 * 3600; };
    BeatmapLauncher::LaunchGameplay(level, std::nullopt, std::nullopt, std::optional<std::string>(recorded.second));
    BeatmapLauncher::CurrentResPack->Load();
    EXPECT_EQ(playerClip, 7);
    // Checks the pack as well as the player, since each is given its clip separately.
    EXPECT_EQ(BeatmapLauncher::CurrentResPack->GetAudioClip().GetRawBytes()[0], 7);
    EXPECT_EQ(BeatmapLauncher::CurrentResPack->ChartEnv.back(), recorded);
    // The clock is static and not part of LaunchServices, so the reset in TearDown does not cover
    // it.
    Audio::AudioBaseOnTime::SecondsOfDay = nullptr;
}
