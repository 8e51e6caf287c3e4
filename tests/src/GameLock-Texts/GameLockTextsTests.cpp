// Requirement texts: hints, parameter arguments with their suffixes, hidden titles and stories, the
// coming-soon key and the group text with struck-through met conditions, in English.
#include "src/GameLock/Texts/GameLockTexts.h"

#include "engine/content/Resources.h"
#include "src/Format/Localizer.h"
#include "src/GameLock/GameLockSources.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/SongList/SongTitleUtil.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace GameLock;
using General::Catalogue::BeatmapObject;
using General::Catalogue::BeatmapUtils;
using General::Catalogue::ChapterData;
using T = UnlockConditionType;
using P = GameLockParameterType;

// A save that knows nothing but marks. Tests change the set directly to decide which conditions
// count as met.
class Marks : public SaveSource {
public:
    // The transparent comparator lets contains take a string_view without building a string.
    std::set<std::string, std::less<>> marks;
    bool HasMark(std::string_view mark) const override { return marks.contains(mark); }
};

// Sends key lookups to the loaded language tables, so difficulty names come from the same English
// content as the requirement texts. Arguments are ignored and templates come back unchanged.
class LocalizerOverLang : public Format::Localizer::Backend {
public:
    std::string Get(std::string_view key, const Format::TemplateArgs&) override {
        return Translation::Lang::Get(key);
    }
    std::string RenderTemplate(std::string_view text) override { return std::string(text); }
};

// Builds a song whose chart ids join the song id and the difficulty, such as tide-Clear. The
// conditions below refer to charts by these ids, so changing the scheme breaks their lookups.
std::shared_ptr<BeatmapObject> Song(const std::string& id, const std::string& title,
                                    std::vector<std::string> difficulties) {
    auto song = std::make_shared<BeatmapObject>();
    song->SongID = id;
    song->SharingMetaData.Title = title;
    for (const auto& d : difficulties) {
        BeatmapObject::DifficultyObject chart;
        chart.BeatmapID = id + "-" + d;
        chart.Difficulty = d;
        chart.DifficultyValue = "5";
        chart.MetaData.Title = title;
        // An empty group of its own, so the chart adds no condition to those of its song.
        chart.UnlockConfig = std::make_shared<GameLockConfigGroup>();
        song->Levels.push_back(chart);
    }
    return song;
}

// Language data is loaded once for the suite, while the catalogue, the save and the episode lookup
// are installed anew for each test. They are global to the process, which is why both levels have
// a matching teardown.
class RequirementTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& manager = Translation::LanguageManager::Instance();
        // Another suite in the same process may have initialised the manager already, so the
        // content root and the tables are set up just once.
        if (!manager.Initialized()) {
            Engine::Resources::SetRoot(ORVANE_CONTENT_SOURCE_DIR);
            manager.Initialize(Translation::LanguageType::English);
        }
        // Stands outside the check above because an initialised manager may have been left in
        // another language.
        manager.SetLanguage(Translation::LanguageType::English);
        Format::Localizer::Install(std::make_shared<LocalizerOverLang>());
        SongList::SongTitleUtil::SetPolicy(SongList::SongTitleUtil::TitlePolicy::AlwaysOriginal);
    }
    static void TearDownTestSuite() { Format::Localizer::Install(nullptr); }

    void SetUp() override {
        auto all = std::make_shared<ChapterData>();
        all->ChapterID = "All";
        auto secret = Song("secret", "Hidden Song", {"Drizzle"});
        // Together with the DogbiteSP condition below, this makes the title depend on the save:
        // without that mark the texts show question marks in its place.
        secret->HideInfoBeforeUnlock = true;
        secret->UnlockConfig = std::make_shared<GameLockConfigGroup>();
        secret->UnlockConfig->Configs.push_back({{{T::DogbiteSP, {}}}});
        // The two long ids belong to songs that the Single and RainCityMark texts name without
        // being given a parameter. They must stay as they are, or those texts cannot find their
        // titles.
        all->Songs = {Song("tide", "Tide", {"Drizzle", "Clear"}), Song("ebb", "Ebb", {"Special"}), secret,
                      Song("5f94aacc-fba5-46a9-8bd4-cbe341ef511d", "City Rain", {"Drizzle"}),
                      Song("949a0aae-0720-40f3-adf8-e908b807f90f", "Lone Tape", {"Drizzle"})};
        BeatmapUtils::Initialize({all});
        // The save is shared and not copied from the fixture's view: tests edit the marks after
        // this call and the next text reflects the change.
        InstallSave(save);
        // Knows a single episode; a different key gives no value, which the failure test relies
        // on.
        SetEpisodeLookup([](std::string_view key) -> std::optional<GameLockEpisodeInfo> {
            if (key == "ep1")
                return GameLockEpisodeInfo{"Chapter 1", "Drizzle Town", "The Station"};
            return std::nullopt;
        });
    }
    void TearDown() override {
        SetEpisodeLookup({});
        // The catalogue, save and lookup are released so that the next test, or another suite,
        // does not see this one's data.
        InstallSave(nullptr);
        BeatmapUtils::Reset();
    }
    std::shared_ptr<Marks> save = std::make_shared<Marks>();
};

// The inner braces wrap the parameters in the condition's data object, which keeps the case tables
// short.
GameLockConfig::UnlockCondition Condition(T type, std::vector<GameLockData::ParameterData> params = {}) {
    return {type, {std::move(params)}};
}

TEST_F(RequirementTextTest, ConditionTexts) {
    save->marks = {"DogbiteSP"}; // the hidden song is unlocked for the "shown" case
    // The marks belong to a case because the same condition can read differently: the chart
    // secret-Drizzle is masked without DogbiteSP and shows Hidden Song with it. For ComingSoon the
    // mark is not looked up in the save but used as a translation key, so Term.Or gives the word
    // or.
    const struct {
        const char* name;
        GameLockConfig::UnlockCondition condition;
        std::set<std::string> marks;
        std::string text;
    } cases[] = {
        {"chart", Condition(T::GradeS, {{P::Chart, "tide-Clear"}}), {}, "Reach S on Tide (Clear)"},
        {"grade and score",
         Condition(T::MeetScore, {{P::Chart, "ebb-Special"}, {P::Score, "900000"}}),
         {},
         "Score 900000 on Ebb (Special)"},
        {"hidden title",
         Condition(T::GradeA, {{P::Chart, "secret-Drizzle"}}),
         {},
         "Reach A on ????????? (Drizzle)"},
        {"shown once unlocked",
         Condition(T::GradeA, {{P::Chart, "secret-Drizzle"}}),
         {"DogbiteSP"},
         "Reach A on Hidden Song (Drizzle)"},
        {"song", Condition(T::AnyLevelGradeS, {{P::Song, "tide"}}), {}, "Reach S on any chart of Tide"},
        {"Single names its song", Condition(T::Single), {}, "Reach A on any chart of Lone Tape"},
        {"rain city names two songs",
         Condition(T::RainCityMark),
         {},
         "Clear the rain city on City Rain or Lone Tape"},
        {"episode",
         Condition(T::ReadEpisode, {{P::Episode, "ep1"}}),
         {},
         "Read the story episode The Station"},
        {"coming soon by its mark key", Condition(T::ComingSoon, {{P::Mark, "Term.Or"}}), {}, "or"},
        {"play once", Condition(T::PlayOnce, {{P::Mark, "m"}}), {}, "Play it once to open it"},
        {"rei before the story", Condition(T::ReiSpecific, {{P::Difficulty, "Clear"}}), {}, "?????????"},
        {"unreachable", Condition(T::Unreachable), {}, "ERROR"},
        {"redeem", Condition(T::Redeem, {{P::Mark, "1"}, {P::RedeemID, "2"}}), {}, ""},
        {"hide before april", Condition(T::HideBeforeAprilFool), {}, ""},
    };
    for (const auto& c : cases) {
        // Replaces the whole set, so a mark from one case cannot unmask a title in the next. The
        // iterators are needed because the two sets have different comparator types and cannot be
        // assigned directly.
        save->marks = {c.marks.begin(), c.marks.end()};
        EXPECT_EQ(RequirementText(c.condition, nullptr), c.text) << c.name;
    }
    std::string cats;
    // The expected text is the cat emoji thirteen times, built in a loop so that the count stays
    // readable.
    for (int i = 0; i < 13; ++i)
        cats += "\U0001F408";
    EXPECT_EQ(RequirementText(Condition(T::DogbiteSP), nullptr), cats);
    save->marks = {"episode_story.side.1.5_read"};
    // Checks just that the mark lifts the question marks; the wording that replaces them is left
    // open.
    EXPECT_NE(RequirementText(Condition(T::Rei), nullptr), "?????????");
}

TEST_F(RequirementTextTest, ArgumentsAreNumberedPerType) {
    Translation::LangArgs args;
    // Carries the count for each type from one ParseParameter call to the next. The first
    // parameter of a type gets a plain name and later ones a number, so ebb-Special becomes
    // params.song2.title although a mark stands between the charts.
    std::map<GameLockParameterType, int> tick;
    for (const GameLockData::ParameterData& p : {GameLockData::ParameterData{P::Chart, "tide-Drizzle"},
                                                 {P::Mark, "a"},
                                                 {P::Chart, "ebb-Special"},
                                                 {P::Mark, "b"},
                                                 {P::Mark, "c"},
                                                 {P::Accuracy, "0.98"},
                                                 {P::Episode, "ep1"}})
        ParseParameter(p, args, tick);
    const auto text = [&args](const char* name) {
        const auto it = args.find(name);
        // A missing argument turns into a visible placeholder, so the comparison fails with a
        // readable message instead of reading past the end of the map.
        return it == args.end() ? std::string("<none>") : it->second.ToText(Format::CultureInfo("en"));
    };
    EXPECT_EQ(text("params.song.title"), "Tide");
    EXPECT_EQ(text("params.chart.difficulty"), "Drizzle");
    EXPECT_EQ(text("params.song2.title"), "Ebb");
    EXPECT_EQ(text("params.chart2.difficulty"), "Special");
    EXPECT_EQ(text("params.mark"), "a");
    EXPECT_EQ(text("params.mark2"), "b");
    EXPECT_EQ(text("params.mark3"), "c");
    EXPECT_EQ(text("params.accuracy"), "98.00%");
    // The two chapter texts from the episode lookup are joined with a slash, while the episode's
    // own title stays a separate argument.
    EXPECT_EQ(text("params.episode.chapter"), "Chapter 1/Drizzle Town");
    EXPECT_EQ(text("params.episode.title"), "The Station");
}

TEST_F(RequirementTextTest, UnrenderableParametersRaise) {
    // RedeemID is refused here under GradeS, although the Redeem condition accepts the same
    // parameter type in the text cases above.
    const struct {
        const char* name;
        GameLockConfig::UnlockCondition condition;
    } cases[] = {
        {"unknown episode", Condition(T::ReadEpisode, {{P::Episode, "nowhere"}})},
        {"accuracy not a number", Condition(T::GradeS, {{P::Accuracy, "high"}})},
        {"coming soon without mark", Condition(T::ComingSoon)},
        {"redeem id", Condition(T::GradeS, {{P::RedeemID, "1"}})},
    };
    for (const auto& c : cases)
        EXPECT_THROW(RequirementText(c.condition, nullptr), GameLockTextException) << c.name;
    // An unknown chart must raise too, but the exception type is left open.
    EXPECT_ANY_THROW(RequirementText(Condition(T::GradeS, {{P::Chart, "no-such-chart"}}), nullptr));
}

TEST_F(RequirementTextTest, GroupTextStrikesMetConditionsAndSkipsRedeem) {
    // Makes PlayOnce count as met; without this mark its line would appear without the strike
    // tags.
    save->marks = {"m"};
    GameLockConfigGroup group;
    group.Configs.push_back({{Condition(T::PlayOnce, {{P::Mark, "m"}}), Condition(T::Unreachable)}});
    group.Configs.push_back(
        {{Condition(T::Redeem, {{P::Mark, "1"}}), Condition(T::AnyLevelGradeC, {{P::Song, "ebb"}})}});
    // The Redeem condition adds no line at all, not even a bullet, so the second alternative shows
    // just its grade condition. The word between the alternatives stands on a line of its own.
    EXPECT_EQ(RequirementText(group, nullptr),
              "· <s>Play it once to open it</s>\n· ERROR\nor\n· Reach C on any chart of Ebb\n");
}

} // namespace
