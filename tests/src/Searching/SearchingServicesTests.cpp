// The parts around the search: filter comparisons, the displayed difficulty, catalogue lookups
// without errors, the phrase bonus, the transliterating processor, the start-up copy of the index
// database, and the chart-index tool's commands.
#include "SearchingTestSupport.h"

#include "src/Findrel/Storage/InMemoryRepository.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/Searching/Indexing/ChartIndexes.h"
#include "src/Searching/Indexing/SearchingConfiguration.h"
#include "src/Searching/Model/IndexDescription.h"
#include "src/Searching/Storage/IcuTransliteratorTokenProcessor.h"
#include "src/Searching/Util/ChartDocuments.h"
#include "src/Searching/Util/ChartUtils.h"
#include "tests/support/LogSupport.h"
#include "tools/chart-index/ChartIndexTool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

namespace SearchingTest {
namespace {

using Searching::QueryFilterType;
using Searching::SearchingFacede;
namespace fs = std::filesystem;

// Equality of doubles has a small tolerance: 12.5 and 12.5000005 differ by 0.0000005 and count as
// equal, while 12.50001 is 0.00001 away and does not. NotEqual uses the same tolerance, so the
// near pair is not unequal either. In and NotIn have no meaning for numbers and both give false,
// even where the values match or differ.
TEST(PredictionTest, NumbersAndTexts) {
    using Q = QueryFilterType;
    const struct {
        double lhs;
        Q op;
        double rhs;
        bool result;
    } numbers[] = {
        {12.5, Q::Equal, 12.5, true},      {12.5, Q::Equal, 12.5000005, true},
        {12.5, Q::Equal, 12.50001, false}, {12.5, Q::NotEqual, 12.5000005, false},
        {12.5, Q::NotEqual, 13, true},     {12, Q::LessThan, 12.5, true},
        {12.5, Q::LessThan, 12.5, false},  {12.5, Q::LessThanOrEqual, 12.5, true},
        {13, Q::GreaterThan, 12.5, true},  {12.5, Q::GreaterThanOrEqual, 12.5, true},
        {12.5, Q::In, 12.5, false},        {12.5, Q::NotIn, 1, false},
    };
    for (const auto& c : numbers) {
        EXPECT_EQ(SearchingFacede::Prediction(c.lhs, c.op, c.rhs), c.result)
            << c.lhs << " " << Searching::ToString(c.op) << " " << c.rhs;
    }
    // Integers go through the same operators, and In stays false for them even with equal values.
    EXPECT_TRUE(SearchingFacede::Prediction(std::int32_t{3}, Q::LessThan, std::int32_t{4}));
    EXPECT_FALSE(SearchingFacede::Prediction(std::int32_t{3}, Q::In, std::int32_t{3}));
    // Text equality is case-sensitive. In asks whether the left text occurs inside the right one,
    // so "b" is in "abc" and "d" is not. The ordering operators give false for text, even for "a"
    // <= "a", where equality alone would satisfy them.
    const struct {
        const char* lhs;
        Q op;
        const char* rhs;
        bool result;
    } texts[] = {
        {"abc", Q::Equal, "abc", true},
        {"abc", Q::Equal, "ABC", false},
        {"abc", Q::NotEqual, "ABC", true},
        {"b", Q::In, "abc", true},
        {"d", Q::In, "abc", false},
        {"d", Q::NotIn, "abc", true},
        {"a", Q::LessThan, "b", false},
        {"b", Q::GreaterThan, "a", false},
        {"a", Q::LessThanOrEqual, "a", false},
    };
    for (const auto& c : texts) {
        EXPECT_EQ(SearchingFacede::Prediction(std::string_view(c.lhs), c.op, std::string_view(c.rhs)),
                  c.result)
            << c.lhs << " " << Searching::ToString(c.op) << " " << c.rhs;
    }
}

// The shown difficulty is the whole part, cut and not rounded, with a "+" once the fraction
// reaches one half: 12.4 shows "12", while both 12.5 and 12.9 show "12+". Lookups of unknown ids
// answer with a null pointer, so callers have to check before using the result.
TEST(ChartUtilsTest, DisplayDifficultyAndLookupsOfUnknownIds) {
    General::Catalogue::BeatmapObject::DifficultyObject chart;
    for (const auto& [value, shown] : std::vector<std::pair<const char*, const char*>>{
             {"12.4", "12"}, {"12.5", "12+"}, {"12.9", "12+"}, {"12", "12"}, {"0.5", "0+"}, {"1", "1"}}) {
        chart.DifficultyValue = value;
        EXPECT_EQ(Searching::ChartUtils::GetDisplayDifficulty(chart), shown) << value;
    }
    UseBuildContentInEnglish();
    UsePackCatalogue();
    EXPECT_EQ(Searching::ChartUtils::GetChartInfo("no-such-chart"), nullptr);
    EXPECT_EQ(Searching::ChartUtils::GetSongInfo("no-such-song"), nullptr);
    // A known chart leads on to its song through SongInfo, which the catalogue has to have linked
    // when it was loaded.
    const auto* known = Searching::ChartUtils::GetChartInfo("364be32e-f685-4efb-80b5-64281c93939d");
    // This has to stop the test on failure, since the next line dereferences the pointer.
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->SongInfo->SongID, "7d3c0a51-2f4b-4c8e-9a61-0b5e8f2d4c17");
    // The catalogue is shared by the whole process, so it is cleared here to keep it from reaching
    // later tests.
    General::Catalogue::BeatmapUtils::Reset();
}

// The bonus is 10 for each token of the run, up to 50: two tokens give 20, five give 50, and six
// or nine still give 50. A new index starts with a weight of 1 and no phrase function, so an index
// earns phrase bonuses only if it is given one.
TEST(ChartIndexesTest, PhraseBonusIsCappedAndIndexesStartPlain) {
    const Findrel::Tokenizer::TokenModel token{"abc", 0, 3};
    for (const auto& [length, bonus] :
         std::vector<std::pair<std::size_t, double>>{{2, 20}, {5, 50}, {6, 50}, {9, 50}}) {
        // The run is one token repeated, so the bonus can depend only on its length here.
        EXPECT_EQ(Searching::ChartIndexes::PhraseBoost(std::vector(length, token)), bonus) << length;
    }
    const Searching::IndexDescription description(
        Findrel::Indexing::IndexService("x", std::make_shared<Findrel::Tokenizer::BasicTokenizer>(),
                                        std::make_shared<Findrel::Storage::NopRepository>()));
    EXPECT_EQ(description.Boosts, 1);
    EXPECT_FALSE(description.PhraseBoosts);
    const auto indexes = Searching::ChartIndexes::Make(Searching::SearchTokenizers::Make("en"));
    // The count is asserted first because front() and back() need a list that is not empty.
    ASSERT_EQ(indexes.size(), 20u);
    EXPECT_STREQ(indexes.front().Name, "title_delimiter");
    EXPECT_STREQ(indexes.back().Name, "inmemory_artist_ngram3");
}

// Each token is kept and followed directly by its romanised form, but only where the two differ:
// "light" stays alone, while "café" gains "cafe". The form of a token remains a single string even
// when it holds a space, as "ye qu" does.
TEST(IcuTransliteratorTokenProcessorTest, KanaAndHanGainTheirRomanisedForms) {
    Searching::IcuTransliteratorTokenProcessor processor;
    EXPECT_EQ(processor.Process({"light"}), (std::vector<std::string>{"light"}));
    EXPECT_EQ(processor.Process({"café"}), (std::vector<std::string>{"café", "cafe"}));
    EXPECT_EQ(processor.Process({"あめ", "夜曲"}),
              (std::vector<std::string>{"あめ", "ame", "夜曲", "ye qu"}));
    // Disposing twice is allowed; processing afterwards must throw instead of using a released
    // transliterator.
    processor.Dispose();
    processor.Dispose();
    EXPECT_THROW(processor.Process({"x"}), std::logic_error);
}

// Gives each test its own resource root holding a small stand-alone asset, and a separate folder
// for the copies. The asset's text, "new index", differs from the "old index" the tests put at the
// destination, so the contents show which file is in place.
class ExtractAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::WriteFile(resources_.Path() / "Storage" / "chart_documents_indexing.db", "new index");
        Engine::Resources::SetRoot(resources_.Path());
    }
    // The resource root is global state, so it must not keep pointing into this fixture's folder
    // once the test is over.
    void TearDown() override { Engine::Resources::SetRoot({}); }

    std::vector<std::string> FilesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order, so the names are sorted to make comparisons
        // stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestSupport::TempFolder resources_{"searching-resources"};
    TestSupport::TempFolder meta_{"searching-meta"};
};

// A running game keeps reading the file it opened: the copy replaces the name, not the bytes.
TEST_F(ExtractAssetsTest, ReplacesTheFileByRenameSoAnOpenCopyStaysIntact) {
    const std::string dest = meta_ / "chart_documents_indexing.db";
    TestSupport::WriteFile(dest, "old index");
    // Opened before the copy, so the stream holds the old file and not just its name.
    std::ifstream held(dest, std::ios::binary);
    Searching::SearchingConfiguration::ExtractAssets(
        Searching::SearchingConfiguration::ChartDocumentsIndexingAsset, dest);
    EXPECT_EQ(TestSupport::ReadFile(dest), "new index");
    // Nine bytes is the length of both "old index" and "new index", so only the contents can tell
    // them apart. Had the copy overwritten the file in place, this read would meet the new bytes.
    std::string seen(9, '\0');
    held.read(seen.data(), 9);
    EXPECT_EQ(seen, "old index");
    // A single name in the folder also shows that no temporary file stays behind after a
    // successful copy.
    EXPECT_EQ(FilesIn(meta_.Path()), std::vector<std::string>{"chart_documents_indexing.db"});
}

// A missing asset is not fatal: it is logged and the call returns without throwing. The
// destination must stay untouched, so an earlier copy remains usable.
TEST_F(ExtractAssetsTest, MissingResourceLogsAndKeepsTheOldFile) {
    const std::string dest = meta_ / "chart_documents_indexing.db";
    TestSupport::WriteFile(dest, "old index");
    // The capture has to exist before the call to catch its message.
    TestSupport::LogCapture log;
    Searching::SearchingConfiguration::ExtractAssets("Storage/missing.db", dest);
    EXPECT_NE(log.Messages().find("failed to load asset at Storage/missing.db from resources."),
              std::string::npos);
    EXPECT_EQ(TestSupport::ReadFile(dest), "old index");
}

TEST_F(ExtractAssetsTest, AFailedWriteThrowsAndLeavesNoPartialFile) {
    // The new file is written, but cannot take the place of a folder of that name.
    const fs::path inTheWay = meta_.Path() / "chart_documents_indexing.db";
    // A file inside the folder keeps it from being empty, so it cannot simply be replaced.
    TestSupport::WriteFile(inTheWay / "kept", "x");
    EXPECT_THROW(Searching::SearchingConfiguration::ExtractAssets(
                     Searching::SearchingConfiguration::ChartDocumentsIndexingAsset, inTheWay.string()),
                 std::runtime_error);
    // Only the folder in the way is listed, so the temporary file was removed before the exception
    // came out.
    EXPECT_EQ(FilesIn(meta_.Path()), std::vector<std::string>{"chart_documents_indexing.db"});
    // A destination whose parent folder does not exist throws as well; the copy does not create
    // the parent.
    EXPECT_THROW(Searching::SearchingConfiguration::ExtractAssets(
                     Searching::SearchingConfiguration::ChartDocumentsIndexingAsset,
                     (meta_.Path() / "absent" / "chart_documents_indexing.db").string()),
                 std::runtime_error);
}

// The order matters: the variable is set first, then the path helper is reset so that it works out
// its folders from the new value, and only then does Init copy the asset.
TEST_F(ExtractAssetsTest, InitCopiesIntoTheMetaFolder) {
    TestSupport::ScopedEnv data("XDG_DATA_HOME", meta_.Path().string());
    PlatformControl::PlatformPathUtil::ResetForTesting();
    Searching::SearchingConfiguration::Init();
    EXPECT_EQ(Searching::SearchingConfiguration::ChartDocumentsIndexingDbPath(),
              (meta_.Path() / "orvane" / "meta" / "chart_documents_indexing.db").string());
    EXPECT_EQ(TestSupport::ReadFile(Searching::SearchingConfiguration::ChartDocumentsIndexingDbPath()),
              "new index");
    // Reset again so that later tests do not inherit paths inside the temporary folder.
    PlatformControl::PlatformPathUtil::ResetForTesting();
}

// Runs the tool's two commands in sequence, the output of "documents" being the input of "build".
// The result is checked twice: the documents against those made from the catalogue in this
// process, and the built index against the shipped one by the entries of the same search.
TEST(ChartIndexToolTest, DocumentsAndIndexOfThePackSearchLikeTheShippedOne) {
    UseBuildContentInEnglish();
    const TestSupport::TempFolder folder("chart-index-tool");
    std::ostringstream out, err;
    ASSERT_EQ(ChartIndexTool::Main({"documents", (BuildContent() / "Catalogue" / "Chapters.json").string(),
                                    folder / "documents.json"},
                                   out, err),
              0)
        << err.str();
    const auto documents = nlohmann::json::parse(TestSupport::ReadFile(folder / "documents.json"));
    ASSERT_EQ(documents.size(), 67u);
    EXPECT_EQ(documents[0].at("id"), "364be32e-f685-4efb-80b5-64281c93939d");
    EXPECT_EQ(documents[0].at("title"), "First Light");
    EXPECT_EQ(documents[0].at("difficultyDisplay"), "1");
    EXPECT_EQ(documents[0].at("tags"), nlohmann::json::array({"Single"}));
    ASSERT_EQ(ChartIndexTool::Main({"build", folder / "documents.json", folder / "index.db"}, out, err), 0)
        << err.str();
    // The JSON reads back as the documents the catalogue makes.
    UsePackCatalogue();
    // Compares the whole lists, so the order of the documents counts as well as their fields.
    EXPECT_EQ(documents.get<std::vector<Searching::ChartDocument>>(),
              Searching::ChartDocuments::FromCatalogue());
    General::Catalogue::BeatmapUtils::Reset();

    UsePackCatalogue();
    UseService(folder / "index.db");
    // The entries are copied here, because the next UseService replaces the service that produced
    // them.
    const auto ours = SearchingFacede::SearchChart("single tidewater").Entries();
    UseService((BuildContent() / "Storage" / "chart_documents_indexing.db").string());
    EXPECT_EQ(SearchingFacede::SearchChart("single tidewater").Entries(), ours);
    // The four "Single" charts, Tidewater Signal's three, Rei's two (their chapter's subtitle is
    // "Tidewater"), Echo Gate's two, through the trigram "ate", and Cloud Maiden's four, through "ide".
    EXPECT_EQ(ours.size(), 15u);
    SearchingFacede::ResetService();
    General::Catalogue::BeatmapUtils::Reset();
}

// Exit code 2 means the command line was wrong, such as missing arguments or an unknown option;
// code 1 means the command was understood but its work failed, as with an input file that does not
// exist. Both must explain themselves on the error stream.
TEST(ChartIndexToolTest, UsageAndInputErrors) {
    const TestSupport::TempFolder folder("chart-index-tool");
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{}, 2},
        {{"build"}, 2},
        {{"build", "a", "b", "--colour", "red"}, 2},
        {{"documents", folder / "missing.json", folder / "out.json"}, 1},
        {{"build", folder / "missing.json", folder / "out.db"}, 1},
    };
    for (const auto& c : cases) {
        // Fresh streams for each case, so that a message from an earlier one cannot satisfy the
        // check.
        std::ostringstream out, err;
        EXPECT_EQ(ChartIndexTool::Main(c.args, out, err), c.code) << testing::PrintToString(c.args);
        EXPECT_FALSE(err.str().empty());
    }
    // Two documents share the id "a". The build must refuse them instead of letting one win, and
    // must leave no database behind.
    TestSupport::WriteFile(folder / "twice.json",
                           R"([{"id": "a", "title": "x"}, {"id": "a", "title": "y"}])");
    std::ostringstream out, err;
    EXPECT_EQ(ChartIndexTool::Main({"build", folder / "twice.json", folder / "out.db"}, out, err), 1);
    EXPECT_NE(err.str().find("given twice"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "out.db"));
}

} // namespace
} // namespace SearchingTest

namespace SearchingTest {
namespace {

// Four threads ask for the service at once. The counting factory must run exactly once and all
// four must receive the same object.
TEST(SearchingFacedeTest, TwoThreadsAskingAtOnceMakeOneService) {
    UseBuildContentInEnglish();
    UsePackCatalogue();
    // Atomic because a failure of the rule under test would have several threads running the
    // factory together.
    std::atomic<int> made{0};
    const std::string database = (BuildContent() / "Storage" / "chart_documents_indexing.db").string();
    // The path is copied into the factory, but the counter is held by reference and so must
    // outlive the factory's last use.
    SearchingFacede::ResetService([&made, database] {
        ++made;
        return std::make_unique<Searching::SongsSearchingService>(database, "en");
    });
    // Sized before the threads start, so each one writes its own element without a lock and the
    // vector never reallocates under them.
    std::vector<const Searching::SongsSearchingService*> services(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < services.size(); ++t) {
        // The index is captured by value, since the loop goes on changing its variable while the
        // thread runs.
        threads.emplace_back([&services, t] { services[t] = &SearchingFacede::SearchingService(); });
    }
    // Joining makes the threads' writes visible here, so the pointers may only be read afterwards.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(std::count(services.begin(), services.end(), services[0]), 4);
    EXPECT_EQ(SearchingFacede::SearchChart("light").Size(), 2u);
    // Must come before the test returns, because the factory set above refers to the local
    // counter.
    SearchingFacede::ResetService();
    General::Catalogue::BeatmapUtils::Reset();
}

} // namespace
} // namespace SearchingTest
