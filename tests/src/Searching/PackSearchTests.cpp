// Search results over the content pack's catalogue and its prebuilt index database, as the game
// ships them: text clauses, scores, filters and the fallbacks.
#include "SearchingTestSupport.h"

#include <gtest/gtest.h>

namespace SearchingTest {
namespace {

using Searching::SearchingFacede;

constexpr const char* FirstLightDrizzle = "364be32e-f685-4efb-80b5-64281c93939d";  // 1
constexpr const char* FirstLightSprinkle = "c1a9e6f2-58d3-4b70-8e2a-6f4d1b9c3e05"; // 3.2
constexpr const char* LanternsSprinkle = "9b5f3e17-c2d8-4a64-8f1b-2e7d0c5a9b63";   // 5.5
constexpr const char* LanternsCloudburst = "e2c7a4d9-6b1f-4e38-a5c0-7d9b3f1e8a24"; // 9.1
constexpr const char* RainCloudburst = "5a0e9c3b-7d2f-4186-b9e4-1c8f6a2d5e70";     // 8.4
constexpr const char* RainClear = "f8d4b1e6-3c9a-4f07-a2d5-6e0b8c4f9a31";          // 11.6
constexpr const char* SignalSprinkle = "3f7a2c8e-9d41-4b65-8e0f-a1c6d3b7e592";     // 4.2
constexpr const char* SignalClear = "d0b6e3a9-4c7f-4812-9a5e-f2c8b1d6e047";        // 10.3
constexpr const char* SignalStory = "b7d3e915-4a2c-4f08-8e61-c9a05f2d7b34";        // 10.3
constexpr const char* TalesSprinkle = "d28f82c7-7244-4d8f-8525-78f677f50f01";      // 6.3
constexpr const char* TalesCloudburst = "4b8e2f61-93c7-4d05-a1e8-7c5f0d2b9a36";    // 7.7
constexpr const char* VesperSprinkle = "c18f27b6-2d4e-4631-82b1-4ede237874df";     // 7.2
constexpr const char* VesperCloudburst = "269efa5f-8b69-4a71-be24-7abe57372b3f";   // 8.8
constexpr const char* SundownSprinkle = "606be389-ad01-41e3-a1ba-e7b355d16948";    // 4.8
constexpr const char* SundownCloudburst = "2d9c6b41-7e3a-4f85-b0d1-9a4e6c3f8b27";  // 7.2
constexpr const char* WhiteSprinkle = "b7d2e9a4-1c6f-4a83-9e5b-3f8c0d2a7e61";      // 5.8
constexpr const char* WhiteCloudburst = "e4a81f6c-3b2d-4c97-8f05-6d1e9b7a2c38";    // 10.6
constexpr const char* MurmurSprinkle = "5c2e8a71-4d9b-4f36-a0e1-8b7d3c6f2a94";     // 3.6
constexpr const char* MurmurCloudburst = "e7b40c92-1f5d-4a68-b3c7-2d9e6a8f0b45";   // 7.9
constexpr const char* GateSprinkle = "a3f61d2c-8e47-4b05-9c1a-6d2e7f4b8c13";       // 6.1
constexpr const char* GateCloudburst = "3b8d5f07-6c2a-4e91-8a4f-c1e7d9b2a650";     // 9.4
constexpr const char* ReiCloudburst = "4e2b7c19-8a05-4d36-b1f3-9c6e0a7d2f48";      // 9.6
constexpr const char* ReiClear = "c9a3f061-2d7e-4b58-8e14-5f0b3a6c9d72";           // 11.8
constexpr const char* ZidaSprinkle = "a5a9a7e4-3030-4bb3-9eef-04e58a0fbdb4";       // 7.4
constexpr const char* ZidaCloudburst = "80df6e22-69c3-4983-a712-adeebb47fb2b";     // 9.2
constexpr const char* InterludeSprinkle = "026e42a1-256d-4889-b81e-fe0a29cd9e38";  // 6.8
constexpr const char* InterludeCloudburst = "fdc0fb9c-b1f6-445f-8384-489250ac81b6"; // 7.3
constexpr const char* ZuzaSprinkle = "adcd100f-6f58-4968-9677-3538c340670e";       // 6.6
constexpr const char* ZuzaCloudburst = "ab50aa04-f68a-4ab3-8189-2fafb6d86642";     // 7.2
constexpr const char* RazadidSprinkle = "2f1d27cd-cb9e-44be-a033-8261c78d6195";    // 6.9
constexpr const char* RazadidCloudburst = "3158744e-5b4e-4912-8c8c-c1ea1eeaa6b1";  // 7.4
constexpr const char* NeonSprinkle = "3d6e2bf0-ceaf-4025-a827-5dabe1924ca0";       // 6.6
constexpr const char* NeonCloudburst = "7951825a-c46d-4fef-9355-50ec9a402e1c";     // 7.2
constexpr const char* CandleSprinkle = "a3e6c1f8-4b2d-4e97-b0c5-8d1f7a2e6b49";     // 6.6
constexpr const char* CandleCloudburst = "bb5b7628-87b1-4e1c-8e07-8bacadf6f2b1";   // 7.3
constexpr const char* GlassSprinkle = "eceaaf9e-3754-4054-9c17-2d87644de96e";      // 6.7
constexpr const char* GlassCloudburst = "cea79b8c-23fd-4fbd-b2a9-6f080ef15b44";    // 7.1
constexpr const char* GlassClear = "7072a099-a482-484d-84a5-945ac94807e1";         // 6.9
constexpr const char* PrismSprinkle = "37a83db5-935f-4f73-8a7b-9d3fdd27e602";      // 6.8
constexpr const char* PrismCloudburst = "c5e8a1d3-7b24-4f69-9a0e-3d6b2f8c1e47";    // 7.4
constexpr const char* HowlSprinkle = "7cdb8a2c-e133-4a91-a29f-4e21ba4e442a";       // 6.6
constexpr const char* HowlCloudburst = "1104f25d-2493-4bc7-9172-b262d36488ac";     // 7.2
constexpr const char* HowlClear = "e543f4a5-5f55-45e5-9c41-ebe1c155c12e";          // 7.4
constexpr const char* EmberSprinkle = "f2b9d4e6-1a73-4c58-b0e2-5d8c3a7f9e14";      // 6.8
constexpr const char* EmberCloudburst = "9d3a6f1c-5e82-4b47-a9d0-2c7e4b1f8a63";    // 7.3
constexpr const char* CopperSprinkle = "5b0d7e92-3c46-4f18-a7e5-9d1b6c3a2f80";     // 6.7
constexpr const char* CopperCloudburst = "a81c4f3e-6b27-4d95-8e0a-2f7d5c9b1e63";   // 7.1
constexpr const char* FrostSprinkle = "d4f92a61-8e3b-4c07-9a5d-1b6e8f2c7a49";      // 6.9
constexpr const char* FrostClear = "9eb53fd3-a91c-45c6-8608-f3a76eecf9f7";         // 7.0
constexpr const char* LatticeSprinkle = "cc508ca6-5d5f-4222-a4a9-3a8cfbaac03e";    // 6.5
constexpr const char* LatticeCloudburst = "b2e6d9f4-8a13-4c57-9e20-6d4f1a8c3b95";  // 7.2
constexpr const char* VerdantSprinkle = "e4a81c6f-2d95-4b3e-a017-5f9c3d8b2e60";    // 5.4
constexpr const char* VerdantClear = "6a647130-01de-4cf2-ba7a-a6065f043465";       // 10.3
constexpr const char* LamplitDrizzle = "2cfa74ee-7e6d-4ebf-8f0a-e7cfb3a7e94c";    // 2.1
constexpr const char* LamplitSprinkle = "5547d534-4837-4e30-9754-0505400b8cc2";   // 4.6
constexpr const char* LamplitCloudburst = "6ba10a21-9318-4711-a5d9-ed14032f7d18"; // 7.1
constexpr const char* BoulevardDrizzle = "e69b4e77-ccb2-4694-ba88-7209ed097783";  // 3.3
constexpr const char* BoulevardSprinkle = "acdab435-5aa3-45de-a815-9dbb7cd13130"; // 5.9
constexpr const char* BoulevardCloudburst = "858f698c-4bd9-40f0-aa8b-793021e0c550"; // 7.5
constexpr const char* MaidenDrizzle = "9a55b865-0860-41b9-9f78-bc5209bc9f44";      // 3.8
constexpr const char* MaidenSprinkle = "217898b1-4806-401f-adf5-740e9d72b66e";     // 6.4
constexpr const char* MaidenCloudburst = "375f0d93-82e2-4350-9b46-98c3dd836305";   // 8.7
constexpr const char* MaidenClear = "9953eae4-4f60-4cfe-a8c3-9ada13a4b1ca";        // 10.9
constexpr const char* IzoDrizzle = "04d821ff-493a-421d-83a5-a61a59b2d3d3";         // 3.9
constexpr const char* IzoSprinkle = "4144b702-77bd-4ff4-9ba0-aa7c70b2bab5";        // 6.5
constexpr const char* IzoCloudburst = "63b8512d-ac16-4026-bfee-1317d860ab82";      // 8.9
constexpr const char* IzoClear = "d742e989-92c4-4474-87ef-57b218d0fc41";           // 12.2

Entries Every() {
    return {{FirstLightDrizzle, 1},  {FirstLightSprinkle, 1}, {LanternsSprinkle, 1},
            {LanternsCloudburst, 1}, {RainCloudburst, 1},     {RainClear, 1},
            {SignalSprinkle, 1},     {SignalClear, 1},        {SignalStory, 1},
            {TalesSprinkle, 1},      {TalesCloudburst, 1},    {VesperSprinkle, 1},
            {VesperCloudburst, 1},   {SundownSprinkle, 1},    {SundownCloudburst, 1},
            {WhiteSprinkle, 1},      {WhiteCloudburst, 1},    {MurmurSprinkle, 1},
            {MurmurCloudburst, 1},   {GateSprinkle, 1},       {GateCloudburst, 1},
            {ReiCloudburst, 1},      {ReiClear, 1},           {ZidaSprinkle, 1},
            {ZidaCloudburst, 1},     {InterludeSprinkle, 1},  {InterludeCloudburst, 1},
            {ZuzaSprinkle, 1},       {ZuzaCloudburst, 1},     {RazadidSprinkle, 1},
            {RazadidCloudburst, 1},  {NeonSprinkle, 1},       {NeonCloudburst, 1},
            {CandleSprinkle, 1},     {CandleCloudburst, 1},   {GlassSprinkle, 1},
            {GlassCloudburst, 1},    {GlassClear, 1},         {PrismSprinkle, 1},
            {PrismCloudburst, 1},    {HowlSprinkle, 1},       {HowlCloudburst, 1},
            {HowlClear, 1},          {EmberSprinkle, 1},      {EmberCloudburst, 1},
            {CopperSprinkle, 1},     {CopperCloudburst, 1},   {FrostSprinkle, 1},
            {FrostClear, 1},         {LatticeSprinkle, 1},    {LatticeCloudburst, 1},
            {VerdantSprinkle, 1},    {VerdantClear, 1},
            {LamplitDrizzle, 1},    {LamplitSprinkle, 1},
            {LamplitCloudburst, 1}, {BoulevardDrizzle, 1},  {BoulevardSprinkle, 1},
            {BoulevardCloudburst, 1}, {MaidenDrizzle, 1},    {MaidenSprinkle, 1},
            {MaidenCloudburst, 1},   {MaidenClear, 1},        {IzoDrizzle, 1},
            {IzoSprinkle, 1},        {IzoCloudburst, 1},      {IzoClear, 1}};
}

class PackSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseBuildContentInEnglish();
        UsePackCatalogue();
        UseService((BuildContent() / "Storage" / "chart_documents_indexing.db").string());
    }
    void TearDown() override {
        SearchingFacede::ResetService();
        General::Catalogue::BeatmapUtils::Reset();
    }
};

// Scores worked out by hand from the index table. "light" against "First Light": the database
// title indexes give 20 (one word) + 9 (three trigrams x 3) + 60 (the segment twice x 20, plus a
// phrase of the two matches) for the title and 9 + 60 for the Latin title; the in-memory title
// "First Light (First Light)" gives 20 (two words x 10) + 40 (two lookups x two segments x 10) +
// 12 (three trigrams in two words x 2): 230.
TEST_F(PackSearchTest, QueriesGiveTheHandComputedResults) {
    const struct {
        const char* query;
        Entries expected;
    } cases[] = {
        {"light", {{FirstLightDrizzle, 230}, {FirstLightSprinkle, 230}}},
        {"LIGHT", {{FirstLightDrizzle, 230}, {FirstLightSprinkle, 230}}},
        // "tales" stands to "Tales of Misery" as "light" to "First Light": one word, three trigrams
        // found once each, the same 230; equal scores keep chart-id order.
        {"tales", {{TalesCloudburst, 230}, {TalesSprinkle, 230}}},
        // Two words: 40 + 33 + (80 + 40 for a run of four adjacent matches), twice for the Latin
        // title, then 40 + 80 + 44 in memory.
        // Sundown's chapter is "Rain World": one word of the query in its chapter title.
        // "Razadid Udiverud" and "Verdant Drift" share the trigram "ver" with "quicksilver".
        {"quicksilver rain",
         {{RainCloudburst, 510}, {RainClear, 510},
          {RazadidSprinkle, 10},
          {RazadidCloudburst, 10},
          {VerdantClear, 10},
          {VerdantSprinkle, 10},
          {SundownCloudburst, 2},
          {SundownSprinkle, 2}}},
        // The chapter tag "Single": 80 (four matches, a run of four) + 4 + 40.
        {"single",
         {{FirstLightDrizzle, 124},
          {LanternsSprinkle, 124},
          {FirstLightSprinkle, 124},
          {LanternsCloudburst, 124}}},
        // Two clauses: union, the later clause's charts after the earlier ones.
        {"light \"quicksilver rain\"",
         {{FirstLightDrizzle, 230},
          {FirstLightSprinkle, 230},
          {RainCloudburst, 510},
          {RainClear, 510},
          {RazadidSprinkle, 10},
          {RazadidCloudburst, 10},
          {VerdantClear, 10},
          {VerdantSprinkle, 10},
          {SundownCloudburst, 2},
          {SundownSprinkle, 2}}},
        // Filters alone start from every chart with score 1, in catalogue order.
        {"star>=10",
         {{RainClear, 1}, {SignalClear, 1}, {SignalStory, 1}, {WhiteCloudburst, 1}, {ReiClear, 1}, {VerdantClear, 1},
          {MaidenClear, 1}, {IzoClear, 1}}},
        {"STAR >= 11.5", {{RainClear, 1}, {ReiClear, 1}, {IzoClear, 1}}},
        {"difficulty=10", {{SignalClear, 1}, {SignalStory, 1}, {VerdantClear, 1}}},
        {"stars<3", {{FirstLightDrizzle, 1}, {LamplitDrizzle, 1}}},
        {"star<=5.5",
         {{FirstLightDrizzle, 1},
          {FirstLightSprinkle, 1},
          {LanternsSprinkle, 1},
          {SignalSprinkle, 1},
          {SundownSprinkle, 1},
          {WhiteSprinkle, 1},
          {MurmurSprinkle, 1},
          {VerdantSprinkle, 1},
          {LamplitDrizzle, 1},
          {LamplitSprinkle, 1},
          {BoulevardDrizzle, 1},
          {BoulevardSprinkle, 1},
          {MaidenDrizzle, 1},
          {IzoDrizzle, 1}}},
        {"star<>1",
         {{FirstLightSprinkle, 1},
          {LanternsSprinkle, 1},
          {LanternsCloudburst, 1},
          {RainCloudburst, 1},
          {RainClear, 1},
          {SignalSprinkle, 1},
          {SignalClear, 1},
          {SignalStory, 1},
          {TalesSprinkle, 1},
          {TalesCloudburst, 1},
          {VesperSprinkle, 1},
          {VesperCloudburst, 1},
          {SundownSprinkle, 1},
          {SundownCloudburst, 1},
          {WhiteSprinkle, 1},
          {WhiteCloudburst, 1},
          {MurmurSprinkle, 1},
          {MurmurCloudburst, 1},
          {GateSprinkle, 1},
          {GateCloudburst, 1},
          {ReiCloudburst, 1},
          {ReiClear, 1},
          {ZidaSprinkle, 1},
          {ZidaCloudburst, 1},
          {InterludeSprinkle, 1},
          {InterludeCloudburst, 1},
          {ZuzaSprinkle, 1},
          {ZuzaCloudburst, 1},
          {RazadidSprinkle, 1},
          {RazadidCloudburst, 1},
          {NeonSprinkle, 1},
          {NeonCloudburst, 1},
          {CandleSprinkle, 1},
          {CandleCloudburst, 1},
          {GlassSprinkle, 1},
          {GlassCloudburst, 1},
          {GlassClear, 1},
          {PrismSprinkle, 1},
          {PrismCloudburst, 1},
          {HowlSprinkle, 1},
          {HowlCloudburst, 1},
          {HowlClear, 1},
          {EmberSprinkle, 1},
          {EmberCloudburst, 1},
          {CopperSprinkle, 1},
          {CopperCloudburst, 1},
          {FrostSprinkle, 1},
          {FrostClear, 1},
          {LatticeSprinkle, 1},
          {LatticeCloudburst, 1},
          {VerdantSprinkle, 1},
          {VerdantClear, 1},
          {LamplitDrizzle, 1},
          {LamplitSprinkle, 1},
          {LamplitCloudburst, 1},
          {BoulevardDrizzle, 1},
          {BoulevardSprinkle, 1},
          {BoulevardCloudburst, 1},
          {MaidenDrizzle, 1},
          {MaidenSprinkle, 1},
          {MaidenCloudburst, 1},
          {MaidenClear, 1},
          {IzoDrizzle, 1},
          {IzoSprinkle, 1},
          {IzoCloudburst, 1},
          {IzoClear, 1}}},
        // 12.5-style rounding: 9.1, 9.2 and 9.4 are 9, 8.4 is 8, 7.7 and 7.9 are 7.5 (not 8), 6.3 and
        // 6.1 are 6, 8.8 is 8.5.
        {"star=9", {{LanternsCloudburst, 1}, {GateCloudburst, 1}, {ZidaCloudburst, 1}}},
        {"star=8", {{RainCloudburst, 1}}},
        {"star=7.5", {{TalesCloudburst, 1}, {MurmurCloudburst, 1}, {BoulevardCloudburst, 1}}},
        {"star=6", {{TalesSprinkle, 1}, {GateSprinkle, 1}, {MaidenSprinkle, 1}}},
        {"star=8.5", {{VesperCloudburst, 1}, {MaidenCloudburst, 1}, {IzoCloudburst, 1}}},
        {"star = \" 9 \"", {{LanternsCloudburst, 1}, {GateCloudburst, 1}, {ZidaCloudburst, 1}}},
        {"light star<2", {{FirstLightDrizzle, 230}}},
        {"Song-ID=2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7",
         {{SignalSprinkle, 1}, {SignalClear, 1}, {SignalStory, 1}}},
        // 9.1 and 9.4 count as 9, so they are not above 9; 9.6 counts as 9.5.
        {"song_id<>2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7 star>9",
         {{RainClear, 1}, {WhiteCloudburst, 1}, {ReiCloudburst, 1}, {ReiClear, 1}, {VerdantClear, 1}, {MaidenClear, 1},
          {IzoClear, 1}}},
        {"chart-id = 364be32e-f685-4efb-80b5-64281c93939d", {{FirstLightDrizzle, 1}}},
        {"CHARTID==b7d3e915-4a2c-4f08-8e61-c9a05f2d7b34 star=10", {{SignalStory, 1}}},
        // Ids compare case-sensitively.
        {"chartid=364BE32E-F685-4EFB-80B5-64281C93939D", {}},
        // A difficulty that is no number is ignored; string ordering keeps nothing; unknown names do nothing.
        {"star=abc", Every()},
        {"songid<abc", {}},
        {"colour=red", Every()},
        // A text clause that matches nothing leaves nothing whatever follows.
        {"zzqx star>0", {}},
        {"", Every()},
        {"   ", Every()},
        {"\"\"", Every()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchingFacede::SearchChart(c.query).Entries(), c.expected) << c.query;
    }
}

// The star filter reads the catalogue as it is at each search: after a re-initialisation with
// other constants, the same query keeps the charts of the new constants.
TEST_F(PackSearchTest, StarFilterFollowsTheCatalogueAfterItIsInitialisedAgain) {
    EXPECT_TRUE(SearchingFacede::SearchChart("light star>=10").Empty());
    EXPECT_EQ(SearchingFacede::SearchChart("star>=11").Entries(),
              (Entries{{RainClear, 1}, {ReiClear, 1}, {IzoClear, 1}}));
    auto chapters = General::Catalogue::ReadChapterData(
        TestSupport::ReadFile(BuildContent() / "Catalogue" / "Chapters.json"));
    for (const auto& chapter : chapters) {
        for (const auto& song : chapter->Songs) {
            for (auto& chart : song->Levels) {
                if (chart.BeatmapID == FirstLightDrizzle) {
                    chart.DifficultyValue = "12.5";
                } else if (chart.BeatmapID == RainClear) {
                    chart.DifficultyValue = "7";
                }
            }
        }
    }
    General::Catalogue::BeatmapUtils::Initialize(std::move(chapters));
    EXPECT_EQ(SearchingFacede::SearchChart("light star>=10").Entries(), (Entries{{FirstLightDrizzle, 230}}));
    EXPECT_EQ(SearchingFacede::SearchChart("light star>=11").Entries(), (Entries{{FirstLightDrizzle, 230}}));
    EXPECT_EQ(SearchingFacede::SearchChart("quicksilver rain star>=11").Entries(), Entries{});
    EXPECT_EQ(SearchingFacede::SearchChart("quicksilver rain star=7").Entries(),
              (Entries{{RainClear, 510}, {RazadidCloudburst, 10}, {SundownCloudburst, 2}}));
    // An emptied catalogue holds no constants: the indexed charts no longer pass any star filter.
    General::Catalogue::BeatmapUtils::Reset();
    EXPECT_EQ(SearchingFacede::SearchChart("light star>0").Entries(), Entries{});
}

// Query text reaches the database only as bound values: SQL in a query is a word like any other.
TEST_F(PackSearchTest, SqlInAQueryIsOnlyText) {
    for (const char* query : {"x'; DROP TABLE findrel_tokens; --", "\" OR 1=1 --"}) {
        EXPECT_TRUE(SearchingFacede::SearchChart(query).Empty()) << query;
    }
    // Its ")" is an ICU segment, found once in every in-memory title "T (T)", looked up twice.
    // "Copper Pulse"'s tag "electrode_core" shares the trigrams "ele", "lec" and "ect" with "select".
    const auto closing = SearchingFacede::SearchChart("') UNION SELECT 1 --");
    ASSERT_EQ(closing.Size(), 67u);
    for (const auto& [chart, score] : closing.Entries()) {
        const bool tagged = chart == CopperSprinkle || chart == CopperCloudburst;
        EXPECT_EQ(score, tagged ? 23 : 20) << chart;
    }
    EXPECT_EQ(SearchingFacede::SearchChart("single").Size(), 4u);
}

TEST_F(PackSearchTest, WithoutTheDatabaseTheInMemoryIndexesStillFindTitles) {
    // Also with the configuration's default language, "auto", as the segmenter's locale.
    const std::string missing = (BuildContent() / "Storage" / "no_such_index.db").string();
    Searching::SearchingFacede::ResetService(
        [missing] { return std::make_unique<Searching::SongsSearchingService>(missing, "auto"); });
    EXPECT_FALSE(SearchingFacede::SearchingService().HasDatabase());
    // Only the in-memory 20 + 40 + 12.
    EXPECT_EQ(SearchingFacede::SearchChart("light").Entries(),
              (Entries{{FirstLightDrizzle, 72}, {FirstLightSprinkle, 72}}));
    // The tag lives only in the database.
    EXPECT_TRUE(SearchingFacede::SearchChart("single").Empty());
}

TEST_F(PackSearchTest, ComposerIsFoundThroughTheArtistIndexes) {
    // "Orvane Sound Lab": database artist 8 + artist list 10, in memory 5 + two segment lookups x 5
    // + three trigrams x 1; every chart shares the composer. "Sundown" shares the trigram "und"
    // with "sound": 3 for each database title index and 2 x 2 in memory more for its two charts.
    const auto result = SearchingFacede::SearchChart("sound");
    ASSERT_EQ(result.Size(), 67u);
    for (const auto& [chart, score] : result.Entries()) {
        const bool sundown = chart == SundownSprinkle || chart == SundownCloudburst;
        EXPECT_EQ(score, 8 + 10 + 5 + 10 + 3 + (sundown ? 3 + 3 + 4 : 0)) << chart;
    }
}

} // namespace
} // namespace SearchingTest
