// The "zidazodaveve" boss charts on fake services: the form chosen by the boss lock, the difficulty
// and Nightmare; immersion, the modifier rule, the frame rate held at 60 and given back on
// disposal; the mark at the end of every full play whatever its outcome, and the way to "Startup".
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Providers/ContrastyAngelesAP.h"
#include "src/Anomalies/Providers/ZidazodaveveAP.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/postprocessing/PostProcessLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Anomalies::ZidazodaveveAP;

// Stands in for the provider's services and logs their effects as short texts in one list, so a
// test can compare what happened and in which order. The lambdas read unlocked, difficulty and
// nightmare at the time of the call, so these may also be set after Install.
struct Fake {
    std::set<std::string> unlocked;
    std::string difficulty;
    bool nightmare = false;
    std::vector<std::string> calls;
    // Steps handed over for the time after the music are kept here and do not run by themselves. A
    // test runs them to play the end of the music, or leaves them to see what happens before it.
    std::vector<std::function<void()>> afterMusic;

    void Install() {
        auto& s = ZidazodaveveAP::Current();
        // Current() is one shared object, so hooks set by an earlier test are dropped before the
        // new ones go in.
        s = {};
        // The lock is kept per boss and difficulty: "zidazodaveve-Drizzle" in the set unlocks
        // Drizzle and leaves Cloudburst locked.
        s.IsBossUnlocked = [this](const std::string& b, const std::string& d) { return unlocked.count(b + "-" + d) > 0; };
        s.PlayingDifficulty = [this] { return difficulty; };
        s.NightmareOn = [this] { return nightmare; };
        s.SetMark = [this](const std::string& m, bool) { calls.push_back("mark " + m); };
        s.AfterMusic = [this](std::function<void()> step) { afterMusic.push_back(std::move(step)); };
        s.RunSceneBlack = [this](const std::string& scene) { calls.push_back("scene " + scene); };
        s.SetFrameRate = [this](int fps) { calls.push_back("fps " + std::to_string(fps)); };
        // Giving the rate back is logged differently from setting a number, so a list can tell the
        // player's own setting from a fixed rate.
        s.ApplyFrameRateSetting = [this] { calls.push_back("fps setting"); };
    }
    // The play scene's objects the full form drives: the camera's filter pipeline and
    // post-processing layer, the volume object and the reduced form's rain.
    Anomalies::AnomalyResources resources;

    // The engine must be initialized before the game objects are created. The map's keys are the
    // names under which the provider looks its objects up.
    Fake() {
        Anomalies::AnomaliesManager::NightmareOnly = false;
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        auto* camera = Engine::GameObject::Create("Camera");
        camera->AddComponent<Anomalies::Filters::FilterManager>();
        camera->AddComponent<Engine::PostProcessLayer>();
        resources = {{"Camera", camera},
                     {"PostProcess", Engine::GameObject::Create("PostProcess")},
                     {"Rain", Engine::GameObject::Create("Rain")}};
    }
    // The hooks capture this, so they are removed before the object goes. NightmareOnly is static
    // and would otherwise carry over into the next test.
    ~Fake() {
        ZidazodaveveAP::Current() = {};
        Anomalies::AnomaliesManager::NightmareOnly = false;
        Engine::Application::Shutdown();
    }
};

// One play and what is expected of it. The full form, immersion and the modifier rule are separate
// fields because Nightmare brings the full form without the other two.
struct FormCase {
    const char* name;
    const char* difficulty;
    std::set<std::string> unlocked;
    bool nightmare;
    bool full;
    bool immersive;
    bool basicModifiers;
    // What the play does from set-up to disposal, the music wait run.
    std::vector<std::string> calls;
    // What HandleGameEnd returns: true when the provider takes over the end of the play and leads
    // to "Startup" itself.
    bool takesOver;
};

// The rows separate the lock from Nightmare. A locked boss brings the full form, immersion, the
// basic modifiers and the mark. Nightmare on an unlocked boss brings only the full form and its 60
// frames. Clear stays in the reduced form although nothing is unlocked.
const FormCase kForms[] = {
    {"locked_sprinkle", "Sprinkle", {}, false, true, true, true,
     {"fps 60", "mark zidazodaveve-Sprinkle", "scene Startup", "fps setting"}, true},
    {"locked_cloudburst_other_unlocked", "Cloudburst", {"zidazodaveve-Drizzle"}, false, true, true, true,
     {"fps 60", "mark zidazodaveve-Cloudburst", "scene Startup", "fps setting"}, true},
    {"unlocked_here", "Cloudburst", {"zidazodaveve-Cloudburst"}, false, false, false, false, {"fps setting"}, false},
    {"clear_locked", "Clear", {}, false, false, false, false, {"fps setting"}, false},
    {"unlocked_nightmare", "Cloudburst", {"zidazodaveve-Cloudburst"}, true, true, false, false,
     {"fps 60", "fps setting"}, false},
};

class BossForms : public testing::TestWithParam<FormCase> {};

// Follows the order of a real play: IsEnabled, the modifier rule, Initialize, the game's end, the
// steps after the music and Dispose. The log is compared as a whole, so a step that comes too
// early fails as surely as a missing one.
TEST_P(BossForms, ChooseTheFormAndEndThePlay) {
    const FormCase& c = GetParam();
    Fake fake;
    fake.unlocked = c.unlocked;
    fake.difficulty = c.difficulty;
    fake.nightmare = c.nightmare;
    fake.Install();
    ZidazodaveveAP provider;
    General::Catalogue::BeatmapObject::DifficultyObject level;
    level.Difficulty = c.difficulty;
    // The chart is accepted in every row, even where the boss is unlocked already; the lock
    // changes the form, not whether the provider takes part.
    EXPECT_TRUE(provider.IsEnabled(level));
    // The modifier rule is read before set-up, with the form the lock chose.
    EXPECT_EQ(&provider.AllowedModifiers() == &Util::GameRules::ModifierUtils::Basic, c.basicModifiers);
    // FullAnomalies is read only after this call, while the modifier rule above had to be known
    // before it.
    provider.Initialize(fake.resources);
    EXPECT_EQ(provider.FullAnomalies, c.full);
    EXPECT_EQ(provider.IsImmerseModeEnabled(), c.immersive);
    Ranking::ResultReport report;
    EXPECT_EQ(provider.HandleGameEnd(report), c.takesOver);
    // These run before disposal, which is why "scene Startup" stands ahead of "fps setting" in the
    // expected lists.
    for (auto& step : fake.afterMusic) step();
    provider.Dispose();
    // A second disposal must do nothing, so "fps setting" appears once in each list.
    provider.Dispose();
    EXPECT_EQ(fake.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Zidazodaveve, BossForms, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// The mark does not depend on how the play went: a failed full play marks the boss too.
TEST(BossMark, IsSetWhateverTheOutcome) {
    // Each round builds a new Fake and thereby restarts the engine, so the second outcome does not
    // see the mark left by the first.
    for (const bool cleared : {true, false}) {
        Fake fake;
        fake.difficulty = "Downpour";
        fake.Install();
        ZidazodaveveAP provider;
        General::Catalogue::BeatmapObject::DifficultyObject level;
        level.Difficulty = "Downpour";
        provider.IsEnabled(level);
        provider.Initialize(fake.resources);
        Ranking::ResultReport report;
        report.Score = cleared ? 1000000 : 0;
        EXPECT_TRUE(provider.HandleGameEnd(report));
        // The steps after the music are not run and nothing is disposed, so neither the scene
        // change nor the frame-rate setting is in the list yet. The mark is there already, so it
        // does not wait for the music.
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"fps 60", "mark zidazodaveve-Downpour"})) << cleared;
    }
}

TEST(BossForms, MissingSceneObjectsFailInitialize) {
    struct Case {
        const char* difficulty;
        Anomalies::AnomalyResources resources;
    };
    // Each case leaves out one key its form needs: Rain for Clear, Camera and then PostProcess for
    // Drizzle. The keys that are present hold null, so the exception has to come from the lookup
    // of the missing one and not from use of an object.
    const Case cases[] = {{"Clear", {{"Camera", nullptr}, {"PostProcess", nullptr}}},
                          {"Drizzle", {{"Rain", nullptr}, {"PostProcess", nullptr}}},
                          {"Drizzle", {{"Rain", nullptr}, {"Camera", nullptr}}}};
    for (const auto& c : cases) {
        Fake fake;
        fake.Install();
        ZidazodaveveAP provider;
        General::Catalogue::BeatmapObject::DifficultyObject level;
        level.Difficulty = c.difficulty;
        // Called for its effect, not its result: the difficulty comes from this level alone, as
        // the fake's own is left empty.
        provider.IsEnabled(level);
        EXPECT_THROW(provider.Initialize(c.resources), std::out_of_range) << c.difficulty;
        // No frame-rate change is left behind by a failed set-up.
        EXPECT_TRUE(fake.calls.empty()) << c.difficulty;
    }
}

TEST(BossForms, ReducedFormShowsRainToBeat30) {
    Fake fake;
    fake.Install();
    ZidazodaveveAP provider;
    General::Catalogue::BeatmapObject::DifficultyObject level;
    level.Difficulty = "Clear";
    provider.IsEnabled(level);
    provider.Initialize(fake.resources);
    const auto timings = provider.BuildTimings();
    ASSERT_EQ(timings.size(), 2u);
    EXPECT_FLOAT_EQ(timings[0].StartTime, 0.0f);
    // Thirty beats at 174.17 beats a minute last 30 × 60 / 174.17, about 10.33 seconds.
    EXPECT_NEAR(timings[1].StartTime, 30 * 60 / 174.17f, 1e-4f);
    Engine::GameObject* rain = fake.resources.at("Rain");
    // The rain is hidden first, so that finding it active afterwards is the work of the first
    // state function.
    rain->SetActive(false);
    timings[0].StateFunction(0);
    EXPECT_TRUE(rain->ActiveSelf());
    timings[1].StateFunction(0);
    EXPECT_FALSE(rain->ActiveSelf());
    // The second state has just hidden the rain, so it is started again; otherwise the check after
    // Reset would pass without Reset doing anything.
    timings[0].StateFunction(0);
    provider.Reset();
    EXPECT_FALSE(rain->ActiveSelf()) << "a retry hides the rain until the song starts it again";
    EXPECT_TRUE(fake.calls.empty()) << "no frame-rate change in the reduced form";
}

// Here enabled is the result of IsEnabled, which can be false, unlike for the other boss. A row
// with enabled false and nightmareOnly true is a refused chart played for its effects alone.
struct AngelsCase {
    const char* name;
    const char* difficulty;
    std::set<std::string> unlocked;
    bool nightmareOnly;
    bool enabled;
    bool immersive;
    std::vector<std::string> calls;
    bool takesOver;
};

// In all three rows the rate is held at 60 and given back. Only the locked boss adds the mark, the
// episode and the way to "Startup" in between, and only there does the provider take over the
// ending.
const AngelsCase kAngels[] = {
    {"locked_cloudburst", "Cloudburst", {}, false, true, true,
     {"fps 60", "mark contrasty_angels-Cloudburst", "read main_story_1_7", "story main_story_1_7", "scene Startup",
      "fps setting"},
     true},
    {"unlocked_here", "Cloudburst", {"contrasty_angels-Cloudburst"}, true, false, false, {"fps 60", "fps setting"},
     false},
    {"clear", "Clear", {}, true, false, false, {"fps 60", "fps setting"}, false},
};

class AngelsForms : public testing::TestWithParam<AngelsCase> {};

// A refused chart still runs under Nightmare alone: the filters show, no immersion, no marks, the
// result screen follows; the frame rate comes back on disposal either way.
TEST_P(AngelsForms, EndThePlay) {
    const AngelsCase& c = GetParam();
    std::vector<std::string> calls;
    std::vector<std::function<void()>> afterMusic;
    auto& s = Anomalies::ContrastyAngelesAP::Current();
    s = {};
    // The hooks refer to these locals by reference, so they must not be called once the test has
    // returned; the reset of s near the end takes them away.
    const std::set<std::string> unlocked = c.unlocked;
    const std::string difficulty = c.difficulty;
    s.IsBossUnlocked = [&](const std::string& b, const std::string& d) { return unlocked.count(b + "-" + d) > 0; };
    s.PlayingDifficulty = [&] { return difficulty; };
    s.SetMark = [&](const std::string& m, bool) { calls.push_back("mark " + m); };
    s.ReadEpisode = [&](const std::string& e, bool) { calls.push_back("read " + e); };
    s.AfterMusic = [&](std::function<void()> step) { afterMusic.push_back(std::move(step)); };
    // Calls the continuation at once, as if the episode had been watched to its end, so the scene
    // change is logged right after "story main_story_1_7".
    s.LoadEpisode = [&](const std::string& e, std::function<void()> after) {
        calls.push_back("story " + e);
        after();
    };
    s.RunSceneBlack = [&](const std::string& scene) { calls.push_back("scene " + scene); };
    s.SetFrameRate = [&](int fps) { calls.push_back("fps " + std::to_string(fps)); };
    s.ApplyFrameRateSetting = [&] { calls.push_back("fps setting"); };

    // The play camera's filter pipeline the choreography is prepared on.
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
    Engine::GameObject::Create("Camera")->AddComponent<Anomalies::Filters::FilterManager>();
    Anomalies::ContrastyAngelesAP provider;
    General::Catalogue::BeatmapObject::DifficultyObject level;
    level.Difficulty = c.difficulty;
    EXPECT_EQ(provider.IsEnabled(level), c.enabled);
    // Set after IsEnabled has answered and before Initialize, so the refusal is already known when
    // the set-up runs under Nightmare alone.
    Anomalies::AnomaliesManager::NightmareOnly = c.nightmareOnly;
    // An empty map is enough for this provider, while the other boss fails without its objects.
    provider.Initialize({});
    EXPECT_EQ(provider.IsImmerseModeEnabled(), c.immersive);
    const auto timings = provider.BuildTimings();
    ASSERT_EQ(timings.size(), 3u);
    EXPECT_NEAR(timings[0].StartTime, 48.0f, 1e-4f);
    // The starts are multiples of 4/7 of a second: 84 of them make 48 seconds, 116 about 66.29 and
    // 188 about 107.43. They are the same in every row, whether or not the chart was refused.
    EXPECT_NEAR(timings[1].StartTime, 116 * 4 / 7.0f, 1e-4f);
    EXPECT_NEAR(timings[2].StartTime, 188 * 4 / 7.0f, 1e-4f);
    Ranking::ResultReport report;
    EXPECT_EQ(provider.HandleGameEnd(report), c.takesOver);
    for (auto& step : afterMusic) step();
    provider.Dispose();
    provider.Dispose();
    // Compared after both disposals, so a rate given back twice would show as a second "fps
    // setting".
    EXPECT_EQ(calls, c.calls);
    s = {};
    Anomalies::AnomaliesManager::NightmareOnly = false;
    Engine::Application::Shutdown();
}

INSTANTIATE_TEST_SUITE_P(ContrastyAngels, AngelsForms, testing::ValuesIn(kAngels),
                         [](const testing::TestParamInfo<AngelsCase>& info) { return std::string(info.param.name); });

} // namespace
