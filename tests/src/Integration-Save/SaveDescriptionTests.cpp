// The save description: the one full-combo kind a chart counts for, the grade mapping of each save
// format version, the JSON text (order, null installation id), the hash on an installation, the
// once-only reader of a cloud save's description, and the save upload that carries it.
#include "src/Integration/Save/PlayerFileDescriptionExtension.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Rpc/HTTP.h"

#include "tests/engine/content/FramePump.h"
#include "tests/src/Ranking/TestCatalogue.h"
#include "tests/support/CirrovaDouble.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace Integration;
using L = Model::SummaryLevel;
using St = Model::SummaryStatus;
using Ext = PlayerFileDescriptionExtension;

// The first function gives the installation id, the second the local time. With both fixed, date
// and hash repeat from run to run.
const Ext::Sources Fixed{[] { return std::string("install-1"); }, [] { return std::string("2025-04-01T20:15:30.25+08:00"); }};

// Installs a catalogue of three charts, a, b and c, and then builds a save of the given records.
// The version decides how stored grade numbers are read; with the default 7 the number 2 is SS.
Model::PlayerFileModel SaveOf(std::vector<std::shared_ptr<Model::SongRecord>> records, std::int32_t version = 7) {
    RankingTests::InstallCatalogue({{"a", "10"}, {"b", "11"}, {"c", "12"}});
    Model::PlayerFileModel save;
    save.SaveVersionCode = version;
    for (auto& record : records) save.SongRecordsV3->push_back(std::move(record));
    return save;
}

TEST(SaveDescriptionTest, EachChartCountsItsBestFullComboKindAndCompleteApart) {
    struct Case {
        const char* name;
        std::vector<St> statuses;
        std::int32_t rr, ap, fc, complete;
    };
    // A chart adds to one full-combo count at most: with all three kinds on it, the first row is
    // 1, 0, 0 and not 1, 1, 1. Complete is counted beside them, which makes the third row 0, 0, 1,
    // 1.
    const Case cases[] = {
        {"every status", {St::RhythmOfRain, St::AllPerfect, St::FullCombo, St::Complete}, 1, 0, 0, 1},
        {"all perfect only", {St::AllPerfect}, 0, 1, 0, 0},
        {"full combo and complete", {St::FullCombo, St::Complete}, 0, 0, 1, 1},
        {"none", {}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto d = Ext::CreateDescription(SaveOf({RankingTests::Record("a", 1000000, L::S, c.statuses)}), Fixed);
        EXPECT_EQ(d.RrCount, c.rr) << c.name;
        EXPECT_EQ(d.APCount, c.ap) << c.name;
        EXPECT_EQ(d.FcCount, c.fc) << c.name;
        EXPECT_EQ(d.CompleteCount, c.complete) << c.name;
    }
}

TEST(SaveDescriptionTest, StoredGradesAreMappedByTheSaveFormatVersion) {
    struct Case {
        std::int32_t version, grade;
        std::int64_t best;
        L expected;
    };
    // The columns are version, stored grade, best score and expected level. The same number
    // changes meaning with the version: 2 is M or A in version 1, A in 2, S in 4 and SS in 7. A
    // grade of -1 is outside the scale and gives F.
    const Case cases[] = {
        {1, 0, 0, L::R},       {1, 2, 1005001, L::M}, {1, 2, 1005000, L::A}, {1, 4, 0, L::B},
        {1, 5, 0, L::C},       {1, 6, 0, L::F},       {0, 3, 1005001, L::M}, {2, 3, 0, L::M},
        {2, 2, 0, L::A},       {2, 8, 0, L::C},       {2, 9, 0, L::F},       {2, -1, 0, L::F},
        {4, 2, 0, L::S},       {3, 5, 0, L::C},       {3, 6, 0, L::F},       {7, 2, 0, L::SS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ext::MapGrade(c.version, c.grade, c.best), c.expected)
            << "version " << c.version << ", grade " << c.grade << ", best " << c.best;

    // Through a save: one chart graded R and one M give m_count 2; a version 1 save's grade 2
    // counts as M only above 1005000.
    const auto d = Ext::CreateDescription(
        SaveOf({RankingTests::Record("a", 1000000, L::R), RankingTests::Record("b", 1000000, L::M)}), Fixed);
    EXPECT_EQ(d.MCount, 2);
    // SS is stored as the number 2, which version 1 reads by the best score: 1005001 gives the M,
    // 1005000 the A.
    const auto old = SaveOf({RankingTests::Record("a", 1005001, L::SS), RankingTests::Record("b", 1005000, L::SS)}, 1);
    EXPECT_EQ(Ext::GetGradeCount(old, L::M), 1);
    EXPECT_EQ(Ext::GetGradeCount(old, L::A), 1);
}

TEST(SaveDescriptionTest, JsonDateAndHash) {
    auto save = SaveOf({RankingTests::Record("c", 700000, L::C, {St::Complete})});
    const auto d = Ext::CreateDescription(save, Fixed);
    // No UpdateAt: the current local time.
    EXPECT_EQ(d.Date, "2025-04-01T20:15:30.25+08:00");
    EXPECT_EQ(d.ToJson().substr(0, d.ToJson().find("\"hash\"")),
              R"({"m_count":0,"ss_count":0,"s_count":0,"a_count":0,"b_count":0,"c_count":1,"f_count":0,)"
              R"("rr_count":0,"ap_count":0,"fc_count":0,"complete_count":1,"date":"2025-04-01T20:15:30.25+08:00",)");
    // The id goes out as null although Fixed supplies install-1; it still enters the hash, as the
    // change to install-2 below shows.
    EXPECT_NE(d.ToJson().find(",\"installation_id\":null,\"reality_value\":"), std::string::npos) << d.ToJson();

    // The hash: 40 lower-case hex digits, the same for the same save here, another elsewhere or
    // after any change.
    EXPECT_EQ(d.Hash.size(), 40u);
    EXPECT_EQ(d.Hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Ext::ComputePlayerFileHash(save, Fixed), d.Hash);
    EXPECT_NE(Ext::ComputePlayerFileHash(save, {[] { return std::string("install-2"); }, {}}), d.Hash);
    // Setting UpdateAt changes two things: the hash, and the date, which is then taken from the
    // save and not from the clock.
    save.UpdateAt = "2025-04-01T20:15:31+08:00";
    EXPECT_NE(Ext::ComputePlayerFileHash(save, Fixed), d.Hash);
    EXPECT_EQ(Ext::CreateDescription(save, Fixed).Date, "2025-04-01T20:15:31+08:00");

    // The local clock's own form: a date, T, the time, an offset and never "Z".
    const std::string now = Ext::LocalNow();
    // The date fills positions 0 to 9, so T is at 10. An offset such as +08:00 has six characters,
    // which puts its sign at size - 6.
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(now.find('Z'), std::string::npos);
    EXPECT_TRUE(now[now.size() - 6] == '+' || now[now.size() - 6] == '-') << now;
}

TEST(SaveDescriptionTest, ACloudSavesDescriptionIsReadOnceAndItsOutcomeKept) {
    // Names the outcome by exception type. The catches run from the particular to the general,
    // since std::exception placed first would take the JSON failures as well.
    const auto outcome = [](const GetSaveInfoResponse& info) -> std::string {
        try {
            return "read " + std::to_string(info.GetMeta().MCount);
        } catch (const NullReferenceException&) {
            return "null";
        } catch (const nlohmann::json::exception&) {
            return "json";
        } catch (const std::exception&) {
            return "other";
        }
    };
    struct Case {
        const char* answer;
        std::string expected;
    };
    // meta is a string that holds JSON text of its own. A missing meta, a null one and the text
    // null end as a null failure; broken text, or a null where a number belongs, ends as a JSON
    // failure.
    const Case cases[] = {
        {R"({"meta":"{\"m_count\":3,\"date\":\"2025-01-02T03:04:05+08:00\"}"})", "read 3"},
        {R"({"updated_at":"2025-01-02T03:04:05+08:00"})", "null"},
        {R"({"meta":null})", "null"},
        {R"({"meta":"null"})", "null"},
        {R"({"meta":"not a description"})", "json"},
        {R"({"meta":"{\"m_count\":null}"})", "json"},
    };
    for (const auto& c : cases) {
        // This parse succeeds even when the inner text is broken; the failure waits for GetMeta.
        GetSaveInfoResponse info = nlohmann::json::parse(c.answer).get<GetSaveInfoResponse>();
        EXPECT_EQ(outcome(info), c.expected) << c.answer;
        // Once read, the outcome stays, even if the text changes afterwards.
        info.Meta = R"({"m_count":9})";
        // A failure is kept like a result: read again, the new text would give "read 9".
        EXPECT_EQ(outcome(info), c.expected) << c.answer;
    }
}

TEST(SaveDescriptionTest, TheUploadSendsTheSaveAndItsDescription) {
    Configurations::VexCfg::Config().NetworkSetting.OrvaneHttpClient.GeneralTimeout = Configurations::Duration(20);
    Engine::Testing::FramePump pump;
    TestSupport::CirrovaDouble service;
    service.Script("POST", "/api/v1/game/save", TestSupport::DoubleAnswer::Ok(nullptr));
    auto rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
    RestCirrovaClient client(rest, service.ApiBase(), "tok-1");
    auto save = SaveOf({RankingTests::Record("a", 1000000, L::S, {St::Complete})});
    save.UpdateAt = "2025-04-01T20:15:30+08:00";

    Engine::Task<> upload = UpdateSave(client, {}, save);
    // The upload moves on with the frames, and the deadline keeps a stuck one from hanging the
    // test. GetResult comes after the completion check and rethrows the failure of an upload.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!upload.IsCompleted() && std::chrono::steady_clock::now() < end) pump.Frame();
    ASSERT_TRUE(upload.IsCompleted());
    std::move(upload).GetResult();

    ASSERT_EQ(service.RequestCount(), 1u);
    // Kept as a local, because file and meta point into it. FindPart gives null for a part that is
    // missing, hence the two asserts.
    const auto request = service.Requests().front();
    const auto* file = request.FindPart("file");
    const auto* meta = request.FindPart("meta");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(file->FileName, "file");
    EXPECT_EQ(file->ContentType, "application/octet-stream");
    EXPECT_EQ(file->Content, save.Serialize());
    const auto sent = nlohmann::json::parse(meta->Content);
    EXPECT_EQ(sent["complete_count"], 1);
    EXPECT_EQ(sent["date"], "2025-04-01T20:15:30+08:00");
    EXPECT_TRUE(sent["installation_id"].is_null());
    EXPECT_EQ(sent["hash"].get<std::string>().size(), 40u);
}

} // namespace
