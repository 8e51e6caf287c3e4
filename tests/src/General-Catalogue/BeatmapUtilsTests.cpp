// The catalogue built from small chapter lists: what it indexes, its lookups and refusals.
#include "src/General/Catalogue/BeatmapUtils.h"

#include "src/GameLock/GameLockSources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace General::Catalogue;
using Chart = BeatmapObject::DifficultyObject;

// The enforced audio state is tied to this song id, so the fixture's anomaly song has to carry it
// exactly.
constexpr const char* AnomalySong = "2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7";

// The default group is created anew at each call, so no two charts share one by accident. The
// lookup by group identity needs that. An empty group sets no condition, so such a chart is open.
Chart MakeChart(std::string id, std::string difficulty, std::string value = "5",
                std::shared_ptr<GameLock::GameLockConfigGroup> unlock = std::make_shared<GameLock::GameLockConfigGroup>()) {
    Chart c;
    c.BeatmapID = std::move(id);
    c.Difficulty = std::move(difficulty);
    c.DifficultyValue = std::move(value);
    c.UnlockConfig = std::move(unlock);
    // Differs from the song's composer and names the chart, so a test can see which of the two
    // records an answer came from.
    c.MetaData.Composer = "chart composer of " + c.BeatmapID;
    return c;
}

std::shared_ptr<BeatmapObject> MakeSong(std::string id, std::vector<Chart> charts) {
    auto s = std::make_shared<BeatmapObject>();
    s->SongID = std::move(id);
    s->Levels = std::move(charts);
    s->SharingMetaData.Composer = "song composer";
    s->SharingMetaData.IllustrationUri = "resources:///Songs/x/illustration";
    s->SharingMetaData.SquareArtworkUri = "resources:///Songs/x/jacket";
    // Built from the stored SongID, because the parameter id has already been moved from.
    s->ImmerseTag = "tag-" + s->SongID;
    return s;
}

std::shared_ptr<ChapterData> MakeChapter(std::string id, std::vector<std::shared_ptr<BeatmapObject>> songs) {
    auto c = std::make_shared<ChapterData>();
    c->ChapterID = std::move(id);
    c->Songs = std::move(songs);
    return c;
}

class CatalogueTest : public ::testing::Test {
protected:
    // The same song objects appear in several chapters, which is allowed; repeats are refused
    // within the indexed chapter. singleOnly is placed in "Single" and in the second "All", so it
    // shows that neither of them is indexed.
    void SetUp() override {
        plain = MakeSong("a0000000-0000-4000-8000-000000000001",
                         {MakeChart("c1", "Drizzle", "1.5"), MakeChart("c2", "Clear", "12")});
        secret = MakeSong("a0000000-0000-4000-8000-000000000002", {MakeChart("c3", "Sprinkle", "4.2")});
        secret->HideComposer = true;
        anomaly = MakeSong(AnomalySong, {MakeChart("c4", "Clear"), MakeChart("c5", "Clear_Story")});
        singleOnly = MakeSong("a0000000-0000-4000-8000-000000000009", {MakeChart("c9", "Drizzle")});
        // An embedded song hangs below an indexed one, yet its chart "ce" must not become known.
        plain->Embedded.push_back(MakeSong("a0000000-0000-4000-8000-00000000000e", {MakeChart("ce", "Drizzle")}));
        BeatmapUtils::Initialize({MakeChapter("Single", {plain, singleOnly}), MakeChapter("All", {plain, secret, anomaly}),
                                  MakeChapter("Garden", {secret}), MakeChapter("All", {singleOnly})});
    }
    // The catalogue, the save and the audio reader outlive a test. The reader must go in
    // particular, since one test installs a lambda that refers to its own local variable.
    void TearDown() override {
        BeatmapUtils::Reset();
        GameLock::InstallSave(nullptr);
        GameLock::InstallCatalogue(nullptr);
        ChartIllustrationExtension::SetAudioStateReader(nullptr);
    }
    // Kept as members so that tests can compare pointers with what the catalogue returns and can
    // alter a song after it was indexed.
    std::shared_ptr<BeatmapObject> plain, secret, anomaly, singleOnly;
};

TEST_F(CatalogueTest, IndexesTheFirstAllChapterInOrder) {
    // Songs come in chapter order and each song's charts in the order of its levels: c1 and c2
    // from plain, c3 from secret, c4 and c5 from anomaly. c9 of the second "All" is missing.
    EXPECT_EQ(BeatmapUtils::BeatmapIDs(), (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}));
    const auto songs = BeatmapUtils::GetSongs();
    ASSERT_EQ(songs.size(), 3u);
    EXPECT_EQ(songs[0]->SongID, plain->SongID);
    EXPECT_EQ(songs[2]->SongID, AnomalySong);
    const auto charts = BeatmapUtils::GetCharts();
    ASSERT_EQ(charts.size(), 5u);
    EXPECT_EQ(charts[2].ChartInfo.BeatmapID, "c3");
    // Compares pointers: the record refers to the very song object that was passed in, which later
    // tests use to change a song in place.
    EXPECT_EQ(charts[2].SongInfo, secret);
    // Every chapter is kept, including the second "All", although the index covers one of them.
    EXPECT_EQ(BeatmapUtils::Chapters().size(), 4u);
    EXPECT_EQ(BeatmapUtils::All(), BeatmapUtils::Chapters()[1]); // the first "All"
    EXPECT_EQ(BeatmapUtils::DreamTape(), BeatmapUtils::Chapters()[0]);
    EXPECT_EQ(BeatmapUtils::Garden(), BeatmapUtils::Chapters()[2]);
    // A missing chapter gives a null pointer, unlike the id lookups for songs and charts, which
    // throw.
    EXPECT_EQ(BeatmapUtils::GetChapter("SideStory1"), nullptr);
}

TEST_F(CatalogueTest, LookupsAnswerForIndexedIds) {
    EXPECT_EQ(BeatmapUtils::ToSongID("c3"), secret->SongID);
    EXPECT_EQ(BeatmapUtils::GetSongByChartID("c2"), plain);
    EXPECT_EQ(BeatmapUtils::GetSongInfo(plain->SongID), plain);
    EXPECT_DOUBLE_EQ(BeatmapUtils::GetDifficultyValue("c1"), 1.5);
    EXPECT_DOUBLE_EQ(BeatmapUtils::GetDifficultyValue("c2"), 12);
    EXPECT_EQ(BeatmapUtils::GetDifficultyName("c5"), "Clear_Story");
    EXPECT_EQ(BeatmapUtils::GetStoryProgressTag("c4"), "tag-" + std::string(AnomalySong));
    // The search runs the other way, from a group object to its chart; it works because c2 has a
    // group of its own.
    EXPECT_EQ(BeatmapUtils::GetChartIDByUnlockCriteria(*plain->Levels[1].UnlockConfig), "c2");
}

TEST_F(CatalogueTest, SongsOutsideAllAndEmbeddedSongsAreUnknownToEveryLookup) {
    // Three ways of being unknown: c9 sits in chapters that are loaded but not indexed, ce belongs
    // to an embedded song, and nope is nowhere. The existence check answers false while the other
    // lookups throw.
    for (const char* chart : {"c9", "ce", "nope"}) {
        EXPECT_FALSE(BeatmapUtils::IsChartExist(chart)) << chart;
        EXPECT_THROW(BeatmapUtils::GetChartInfo(chart), CatalogueKeyNotFoundException);
        EXPECT_THROW(BeatmapUtils::GetSongByChartID(chart), CatalogueKeyNotFoundException);
        EXPECT_THROW(BeatmapUtils::ToSongID(chart), CatalogueKeyNotFoundException);
        EXPECT_THROW(BeatmapUtils::GetDifficultyValue(chart), CatalogueKeyNotFoundException);
        EXPECT_THROW(BeatmapUtils::GetDifficultyName(chart), CatalogueKeyNotFoundException);
        EXPECT_THROW(BeatmapUtils::GetStoryProgressTag(chart), CatalogueKeyNotFoundException);
        EXPECT_THROW(BeatmapUtils::IsChartUnlocked(chart), CatalogueKeyNotFoundException);
    }
    for (const auto& song : {singleOnly->SongID, plain->Embedded[0]->SongID}) {
        EXPECT_FALSE(BeatmapUtils::IsSongExist(song));
        EXPECT_THROW(BeatmapUtils::GetSongInfo(song), CatalogueKeyNotFoundException);
        EXPECT_THROW(BeatmapUtils::IsSongUnlocked(song), CatalogueKeyNotFoundException);
    }
    // This group does exist and belongs to a loaded chart, but that chart was never indexed.
    EXPECT_THROW(BeatmapUtils::GetChartIDByUnlockCriteria(*singleOnly->Levels[0].UnlockConfig),
                 CatalogueKeyNotFoundException);
}

// Readers that keep what they derived from the catalogue rely on every change showing as a new
// generation, also a re-initialisation with the same chapters.
TEST_F(CatalogueTest, InitializeAndResetStartANewGeneration) {
    const auto first = BeatmapUtils::Generation();
    BeatmapUtils::Initialize({MakeChapter("All", {plain})});
    const auto second = BeatmapUtils::Generation();
    EXPECT_NE(second, first);
    BeatmapUtils::Reset();
    // Reset must differ from both earlier values. Returning to the first one would make a reader
    // that had kept data since then believe it still current.
    EXPECT_NE(BeatmapUtils::Generation(), second);
    EXPECT_NE(BeatmapUtils::Generation(), first);
}

TEST_F(CatalogueTest, ChartExistAndChartIdValidAgree) {
    // The ids cover indexed, unindexed, empty and differently cased ones. The test fixes just that
    // both functions agree, not what either answers.
    for (const char* id : {"c1", "c2", "c3", "c4", "c5", "c9", "ce", "", "C1"})
        EXPECT_EQ(BeatmapUtils::IsChartExist(id), BeatmapUtils::IsChartIDValid(id)) << id;
}

TEST_F(CatalogueTest, UnlockGroupsAreFoundByIdentityNotByContent) {
    // The copy has the same content at another address, so a lookup that compared content would
    // find a chart here, and with several empty groups it could be the wrong one.
    const GameLock::GameLockConfigGroup lookalike = *plain->Levels[0].UnlockConfig;
    EXPECT_THROW(BeatmapUtils::GetChartIDByUnlockCriteria(lookalike), CatalogueKeyNotFoundException);
    // The catalogue's copy of the record shares the group object.
    EXPECT_EQ(BeatmapUtils::GetChartInfo("c1").ChartInfo.UnlockConfig, plain->Levels[0].UnlockConfig);
}

TEST_F(CatalogueTest, ConfidentialComposersComeFromTheSong) {
    EXPECT_EQ(BeatmapUtils::GetComposer(*secret), "[Ch2 Confidential]");
    // The chart record has no such flag set; its id leads to the song, whose HideComposer decides.
    // For an open song the chart's own composer is preferred to the song's, as the last line
    // shows.
    EXPECT_EQ(BeatmapUtils::GetComposer(BeatmapUtils::GetChartInfo("c3").ChartInfo), "[Ch2 Confidential]");
    EXPECT_EQ(BeatmapUtils::GetComposer(*plain), "song composer");
    EXPECT_EQ(BeatmapUtils::GetComposer(BeatmapUtils::GetChartInfo("c1").ChartInfo), "chart composer of c1");
}

TEST_F(CatalogueTest, EnforcedAudioStateOnlyForStoryChartsOfTheAnomalySong) {
    // Both conditions must hold: c5 ends in _Story and belongs to the anomaly song, while c4 of
    // the same song has an ordinary difficulty.
    EXPECT_EQ(BeatmapUtils::GetEnforcedAudioState(anomaly->Levels[1]), "anomaly");
    EXPECT_EQ(BeatmapUtils::GetEnforcedAudioState(anomaly->Levels[0]), std::nullopt);
    // The song is found through the chart id, here c1, which belongs to plain. An id that the
    // catalogue does not know gives no state instead of an exception.
    EXPECT_EQ(BeatmapUtils::GetEnforcedAudioState(MakeChart("c1", "Drizzle_Story")), std::nullopt);
    EXPECT_EQ(BeatmapUtils::GetEnforcedAudioState(MakeChart("unknown", "Clear_Story")), std::nullopt);
}

TEST_F(CatalogueTest, HarderOpenChartUnlocksEasierOnesOfTheSameSong) {
    GameLock::GameLockConfigGroup never;
    // One configuration with a condition that cannot be met keeps a group locked whatever the save
    // holds.
    never.Configs.push_back({{{GameLock::UnlockConditionType::Unreachable, {}}}});
    // Each chart gets its own copy of the locked group, because groups are matched to charts by
    // identity and a shared one would be ambiguous.
    auto lockedEasy = std::make_shared<GameLock::GameLockConfigGroup>(never);
    lockedEasy->InheritHarderChart = true;
    auto lockedHard = std::make_shared<GameLock::GameLockConfigGroup>(never);
    auto lockedNoInherit = std::make_shared<GameLock::GameLockConfigGroup>(never);
    // "h" is given no group and takes the empty default, which makes it the open, harder chart
    // that "e" can inherit from.
    auto song = MakeSong("b0000000-0000-4000-8000-000000000001",
                         {MakeChart("e", "Drizzle", "1", lockedEasy), MakeChart("h", "cloudburst", "7"),
                          MakeChart("x", "Sprinkle", "3", lockedNoInherit)});
    BeatmapUtils::Initialize({MakeChapter("All", {song})});
    EXPECT_TRUE(BeatmapUtils::IsChartUnlocked("e"));  // "cloudburst" (any case) is harder and open
    EXPECT_FALSE(BeatmapUtils::IsChartUnlocked("x")); // no inheritance asked
    // Asked directly with true, the same group answers false, although chart "e" was unlocked
    // through it just above.
    EXPECT_FALSE(lockedEasy->IsMeetRequirement(true));

    // The index holds copies of the chart records, so replacing a group pointer in the song calls
    // for another Initialize. With no open chart left, there is nothing to inherit.
    song->Levels[1].UnlockConfig = lockedHard;
    BeatmapUtils::Initialize({MakeChapter("All", {song})});
    EXPECT_FALSE(BeatmapUtils::IsChartUnlocked("e"));
}

TEST_F(CatalogueTest, InheritanceOnAGroupThatBelongsToNoChartIsSkipped) {
    // A song's own group names no chart: asking for its chart would fail, so inheritance does not apply.
    auto group = std::make_shared<GameLock::GameLockConfigGroup>();
    group->InheritHarderChart = true;
    group->Configs.push_back({{{GameLock::UnlockConditionType::Unreachable, {}}}});
    // No new Initialize is needed here: the catalogue shares the song object, so it sees the
    // song's group and later changes to it.
    secret->UnlockConfig = group;
    EXPECT_FALSE(BeatmapUtils::IsSongUnlocked(secret->SongID));
    // A configuration without conditions counts as met, and one met configuration opens the group
    // even beside the unreachable one.
    group->Configs.push_back({});
    EXPECT_TRUE(BeatmapUtils::IsSongUnlocked(secret->SongID));
}

TEST_F(CatalogueTest, SongWithoutGroupOrWithEmptyGroupIsUnlocked) {
    // plain was never given a group of its own.
    EXPECT_TRUE(BeatmapUtils::IsSongUnlocked(plain->SongID));
    auto locked = std::make_shared<GameLock::GameLockConfigGroup>();
    // The test installs no save, so nothing can satisfy the mark and the song stays locked.
    locked->Configs.push_back({{{GameLock::UnlockConditionType::RainWorldMark, {}}}});
    secret->UnlockConfig = locked;
    EXPECT_FALSE(BeatmapUtils::IsSongUnlocked(secret->SongID));
}

TEST_F(CatalogueTest, RefusedChapterDataLeavesTheCatalogueAsItWas) {
    // Each case breaks one rule alone. The repeated songs have no charts, so just the song id
    // clashes; the repeated chart lies in two different songs. The last three have sound ids and
    // differ in the constant, which shows that constants are read during Initialize and not at the
    // first lookup.
    const struct {
        const char* name;
        std::vector<std::shared_ptr<ChapterData>> chapters;
    } cases[] = {
        {"no All", {MakeChapter("Single", {MakeSong("s", {})})}},
        {"song twice", {MakeChapter("All", {MakeSong("s", {}), MakeSong("s", {})})}},
        {"chart twice", {MakeChapter("All", {MakeSong("s", {MakeChart("k", "Drizzle")}),
                                            MakeSong("t", {MakeChart("k", "Clear")})})}},
        {"constant not a number", {MakeChapter("All", {MakeSong("s", {MakeChart("k", "Drizzle", "ten")})})}},
        {"constant with two points", {MakeChapter("All", {MakeSong("s", {MakeChart("k", "Drizzle", "10.5.")})})}},
        {"empty constant", {MakeChapter("All", {MakeSong("s", {MakeChart("k", "Drizzle", "")})})}},
    };
    // Taken once before the loop, so a refused call may not change the generation even in passing
    // from one case to the next.
    const auto generation = BeatmapUtils::Generation();
    for (const auto& c : cases) {
        EXPECT_THROW(BeatmapUtils::Initialize(c.chapters), CatalogueDataException) << c.name;
        EXPECT_EQ(BeatmapUtils::Generation(), generation) << c.name;
        // The five charts from SetUp are still there: new data must be checked in full before it
        // replaces the old.
        EXPECT_EQ(BeatmapUtils::BeatmapIDs().size(), 5u) << c.name;
        EXPECT_TRUE(BeatmapUtils::IsChartExist("c1")) << c.name;
    }
}

TEST(DifficultyValueTest, ReadsInvariantNumbers) {
    EXPECT_DOUBLE_EQ(BeatmapUtils::DifficultyValueF64("10.3"), 10.3);
    // Spaces around the number are ignored, and the next line shows that an exponent is accepted.
    EXPECT_DOUBLE_EQ(BeatmapUtils::DifficultyValueF64(" -0.5 "), -0.5);
    EXPECT_DOUBLE_EQ(BeatmapUtils::DifficultyValueF64("1e1"), 10);
    // The invariant culture reads a comma as a thousands separator, as the data format says.
    EXPECT_DOUBLE_EQ(BeatmapUtils::DifficultyValueF64("1,000.5"), 1000.5);
    EXPECT_THROW(BeatmapUtils::DifficultyValueF64("ten"), CatalogueDataException);
    // The whole text has to be a number; reading the leading 1.2 and dropping the rest would hide
    // bad data.
    EXPECT_THROW(BeatmapUtils::DifficultyValueF64("1.2.3"), CatalogueDataException);
}

TEST_F(CatalogueTest, PatchingAddsOnlyWhatItIsAskedAndRefusesRepeats) {
    auto extra = MakeSong("p", {MakeChart("pc", "Special", "13.5")});
    const auto before = BeatmapUtils::Generation();
    // Registers the song and not its charts, so "pc" stays unknown until it is patched in by
    // itself. Each of the two steps starts a new generation.
    BeatmapUtils::PatchNewSong(extra);
    EXPECT_TRUE(BeatmapUtils::IsSongExist("p"));
    EXPECT_FALSE(BeatmapUtils::IsChartExist("pc"));
    const auto afterSong = BeatmapUtils::Generation();
    EXPECT_NE(afterSong, before);
    BeatmapUtils::PatchNewChart(extra, extra->Levels[0]);
    EXPECT_NE(BeatmapUtils::Generation(), afterSong);
    EXPECT_DOUBLE_EQ(BeatmapUtils::GetDifficultyValue("pc"), 13.5);
    // A patched chart can be found by its id, but its unlock group is not entered into the lookup
    // by identity. Code that starts from a group must expect this exception.
    EXPECT_THROW(BeatmapUtils::GetChartIDByUnlockCriteria(*extra->Levels[0].UnlockConfig),
                 CatalogueKeyNotFoundException);
    // The song and the chart are each refused a second time.
    EXPECT_THROW(BeatmapUtils::PatchNewSong(extra), CatalogueDataException);
    EXPECT_THROW(BeatmapUtils::PatchNewChart(extra, extra->Levels[0]), CatalogueDataException);
}

TEST(DifficultyOrderTest, GeneralNamesOnlyInTheirOrder) {
    // The two Drizzle charts, 3 and 6, keep their given order, followed by Clear and Special.
    // "Drizzle_Story" and the lower-case "clear" are dropped: names are matched by exact case
    // here, unlike in the inheritance test, where "cloudburst" counts.
    const std::vector<Chart> charts = {MakeChart("1", "Clear"), MakeChart("2", "Special"), MakeChart("3", "Drizzle"),
                                       MakeChart("4", "Drizzle_Story"), MakeChart("5", "clear"),
                                       MakeChart("6", "Drizzle")};
    std::vector<std::string> ids;
    for (const auto& c : BeatmapObjectExtension::OrderAndFilterByGeneralDifficultyName(&charts))
        ids.push_back(c.BeatmapID);
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "6", "1", "2"}));
    for (const auto& c : charts)
        EXPECT_EQ(BeatmapObjectExtension::IsGeneralDifficulty(c), c.BeatmapID != "4" && c.BeatmapID != "5");
    // Written out with try and catch because the message is examined too: it must name the
    // argument 'self'. ADD_FAILURE catches the case where a null list throws nothing.
    try {
        BeatmapObjectExtension::OrderAndFilterByGeneralDifficultyName(nullptr);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'self'"), std::string::npos);
    }
}

// Marks of a save file, for the boss checks of the illustration rules.
class Marks : public GameLock::SaveSource {
public:
    explicit Marks(std::set<std::string, std::less<>> m) : marks(std::move(m)) {}
    bool HasMark(std::string_view mark) const override { return marks.contains(mark); }
    std::set<std::string, std::less<>> marks;
};

TEST_F(CatalogueTest, IllustrationRules) {
    BeatmapMetaData meta;
    meta.IllustrationUri = "resources:///wide";
    meta.SquareArtworkUri = "resources:///square";
    meta.AudioUri = "resources:///audio";
    // Same record without a square picture, to show that asking for the square one then falls back
    // to the wide one.
    BeatmapMetaData noSquare = meta;
    noSquare.SquareArtworkUri.clear();
    const Chart clear = MakeChart("k", "Clear");
    const std::string ordinary = "a0000000-0000-4000-8000-000000000001";

    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, ordinary, clear), "resources:///wide");
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, ordinary, clear, true), "resources:///square");
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(noSquare, ordinary, clear, true), "resources:///wide");

    const char* before = "89570ef1-4b3b-48fe-b791-7fd38736f9c9";
    const char* welcome = "e09f6870-7cec-4381-a500-dc2360c9a488";
    // No save is installed yet, so no mark is held. This song shows its special picture until the
    // mark exists, whereas the next one shows its own only after that.
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, before, clear),
              "resources:///Anomalies/hyper_memories_before");
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, welcome, clear), "resources:///wide");
    // Both marks arrive together, and both answers flip: the first song returns to its ordinary
    // picture and the second takes its special one.
    GameLock::InstallSave(std::make_shared<Marks>(std::set<std::string, std::less<>>{"zidazodaveve-Special",
                                                                                     "contrasty_angels-Clear"}));
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, before, clear), "resources:///wide");
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, welcome, clear),
              "resources:///Anomalies/welcome_to_orvane_chapter1");
    // Unlocked on Clear, not on Special.
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, welcome, MakeChart("k", "Special")),
              "resources:///wide");

    const char* metropolis = "d8a54732-d327-411e-ac48-06ae527676bb";
    // The last argument states the audio state directly; "night" selects the other picture, and
    // "day" falls back to the wide one.
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, metropolis, clear, false, "night"),
              "resources:///Anomalies/metropolis_night");
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, metropolis, clear, false, "day"), "resources:///wide");
    std::string asked;
    // Used when the caller passes no state. The reader records the address it was asked about,
    // which must be the audio of the given metadata and not that of a picture.
    ChartIllustrationExtension::SetAudioStateReader([&asked](const std::string& uri) {
        asked = uri;
        return std::string("night");
    });
    EXPECT_EQ(ChartIllustrationExtension::GetIllustration(meta, metropolis, clear),
              "resources:///Anomalies/metropolis_night");
    EXPECT_EQ(asked, "resources:///audio");
}

} // namespace
