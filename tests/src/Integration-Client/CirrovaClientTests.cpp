// The online service's client against the service double: every kind of answer mapped to its
// error, time-outs, the exact request of every endpoint (method, path, query order, body bytes,
// headers), the address joins, the replay head address check and the identity headers.
#include "src/Integration/CirrovaConfiguration.h"
#include "src/Integration/CirrovaRestClient.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Storage/VexStore.h"
#include "tests/support/TestSupport.h"
#include "src/Rpc/HTTP.h"
#include "src/Rpc/SocketsHttpHandler.h"

#include "tests/engine/content/FramePump.h"
#include "tests/support/CirrovaDouble.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace Integration;
using TestSupport::CirrovaDouble;
using TestSupport::DoubleAnswer;
using TestSupport::DoubleRequest;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Runs one frame per pass with a 1 ms sleep between, until the task completes or the limit passes.
// False means the task is still pending, so a caller must not take its result then. The task comes
// by reference and stays with the caller, who reads it afterwards with GetResult.
template <typename T> bool Finish(Engine::Testing::FramePump& pump, const Engine::Task<T>& task,
                                  std::chrono::seconds limit = std::chrono::seconds(15)) {
    // The deadline is on the steady clock, so a change of the system's wall clock during a run
    // neither shortens nor stretches the wait.
    const auto end = Clock::now() + limit;
    while (!task.IsCompleted() && Clock::now() < end) {
        pump.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The state is asked once more instead of being inferred from the loop's end, so a task that
    // completes in the last frame before the deadline still counts as finished.
    return task.IsCompleted();
}

// What a failed call raised.
struct Failure {
    // Outcome also puts "unfinished" here, when the task is still pending at the limit of Finish.
    std::string kind; // "cirrova", "cancel", "null", "json", "none", "other"
    // Filled for "cirrova" alone; the other kinds leave it empty.
    std::string code;
    // The exception's what() text; empty for "none" and "unfinished", where nothing was caught.
    std::string message;
    // True when a service error carries the exception that caused it. Initialisers with three
    // values leave it false.
    bool inner = false;
};

// Turns a call into a plain record that a table of cases can compare. The task is taken by value
// because GetResult consumes it, and the call's value is dropped since the caller wants just the
// way it ended. The handlers run from specific to general: json's exception derives from
// std::exception, so with the general handler first it would be reported as "other".
template <typename T> Failure Outcome(Engine::Testing::FramePump& pump, Engine::Task<T> task) {
    if (!Finish(pump, task)) return {"unfinished", "", ""};
    try {
        if constexpr (std::is_void_v<T>)
            std::move(task).GetResult();
        else
            (void)std::move(task).GetResult();
        return {"none", "", ""};
    } catch (const CirrovaException& e) {
        return {"cirrova", e.Code(), e.what(), e.Inner() != nullptr};
    } catch (const Engine::OperationCanceledException& e) {
        return {"cancel", "", e.what()};
    } catch (const NullReferenceException& e) {
        return {"null", "", e.what()};
    } catch (const nlohmann::json::exception& e) {
        return {"json", "", e.what()};
    } catch (const std::exception& e) {
        return {"other", "", e.what()};
    }
}

// Gives a test its own pump, service double and REST client, and Client() builds the client under
// test on top of them. Members are destroyed in reverse order, so the REST client kept here is let
// go before the double.
class CirrovaClientTest : public testing::Test {
protected:
    // The settings are shared by the whole process and the time-out test changes one of them, so
    // they are written again before each test. The general time-out of 20 s lies above the 15 s
    // limit of Finish: a call that hangs shows up as "unfinished" and not as a time-out's
    // cancellation.
    void SetUp() override {
        Configurations::VexCfg::Config().NetworkSetting.OrvaneHttpClient.GeneralTimeout = Configurations::Duration(20);
        Configurations::VexCfg::Config().NetworkSetting.OrvaneHttpClient.OnlineConfigurationRetrievingTimeout =
            Configurations::Duration(5);
    }
    // Passes token and type on exactly as given, so a test can hand in blanks around them or a
    // token of blanks alone. Clients made here share the one REST client.
    std::unique_ptr<RestCirrovaClient> Client(const std::string& token = "tok-1", const std::string& type = "Bearer") {
        return std::make_unique<RestCirrovaClient>(rest, service.ApiBase(), token, type);
    }
    Engine::Testing::FramePump pump;
    CirrovaDouble service;
    std::shared_ptr<Rpc::RestClient> rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
};

// The cases fix three rules. An error status raises a service error with an inner cause, and a
// body without a usable record gives code "OK" and "unknown error". A 2xx answer whose envelope
// code is not exactly "OK" raises a service error without an inner cause. A 2xx answer with
// nothing to read, or with an OK envelope lacking data, ends as a null reference. The text is
// "Code: X, message", except for code "OK", where the message stands alone.
TEST_F(CirrovaClientTest, EveryKindOfAnswerBecomesItsError) {
    struct Case {
        const char* name;
        std::function<void(CirrovaDouble&)> script;
        Failure expected;
    } cases[] = {
        {"ok envelope", [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Ok({{"uid", "7"}})); },
         {"none", "", ""}},
        {"error status with record",
         [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Error(401, "TokenExpireError", "expired")); },
         {"cirrova", "TokenExpireError", "Code: TokenExpireError, expired", true}},
        {"error record coded OK",
         [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Error(400, "OK", "plain words")); },
         {"cirrova", "OK", "plain words", true}},
        {"html error page",
         [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Raw(502, "<html>bad gateway</html>")); },
         {"cirrova", "OK", "unknown error", true}},
        {"empty error body", [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Raw(500, "")); },
         {"cirrova", "OK", "unknown error", true}},
        {"json null error body",
         [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Raw(503, "null", "application/json")); },
         {"cirrova", "OK", "unknown error", true}},
        {"2xx empty body", [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Raw(200, "")); },
         {"null", "", ""}},
        {"2xx json null",
         [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Raw(200, "null", "application/json")); },
         {"null", "", ""}},
        {"2xx malformed",
         [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Raw(200, "{\"code\":", "application/json")); },
         {"json", "", ""}},
        {"2xx envelope not OK",
         [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Envelope("GameSaveEmptyError", "no save")); },
         {"cirrova", "GameSaveEmptyError", "Code: GameSaveEmptyError, no save", false}},
        {"2xx envelope without code",
         [](CirrovaDouble& s) {
             // A missing code reads as empty text, which is not "OK", so the envelope counts as
             // refused. The text is built from the empty code and the message "odd", giving "Code:
             // , odd".
             s.Script("GET", "/api/v1/user", DoubleAnswer::Raw(200, R"({"message":"odd","data":{}})", "application/json"));
         },
         {"cirrova", "", "Code: , odd", false}},
        {"2xx envelope lower-case ok",
         [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Envelope("ok", "")); },
         {"cirrova", "ok", "Code: ok, ", false}},
        {"OK envelope without data",
         [](CirrovaDouble& s) { s.Script("GET", "/api/v1/user", DoubleAnswer::Envelope("OK", "")); }, {"null", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases script the same method and path on one shared double, so the loop relies on
        // the newest script being the one that answers.
        c.script(service);
        const Failure got = Outcome(pump, Client()->GetCurrentUser({}));
        EXPECT_EQ(got.kind, c.expected.kind) << got.message;
        // The text of the other kinds comes from elsewhere, such as the JSON parser's own wording,
        // so it is printed on a mismatch but not compared.
        if (c.expected.kind == "cirrova") {
            EXPECT_EQ(got.code, c.expected.code);
            EXPECT_EQ(got.message, c.expected.message);
            EXPECT_EQ(got.inner, c.expected.inner);
        }
    }
}

// Two ways to fail without an answer, which must stay distinct: the caller's own cancellation
// passes through as it is, while a lost connection is wrapped into a service error.
TEST_F(CirrovaClientTest, TransportFailuresAndCancellation) {
    // A cancelled call: the cancellation itself, not a service error.
    Engine::CancellationTokenSource source;
    // Cancelled before the call starts, while a good answer lies ready, so the token alone can
    // account for the "cancel" result.
    source.Cancel();
    service.Script("GET", "/api/v1/user", DoubleAnswer::Ok({{"uid", "7"}}));
    EXPECT_EQ(Outcome(pump, Client()->GetCurrentUser(source.Token())).kind, "cancel");

    // No service listening: "unknown error" with the connection failure inside, code "OK".
    const std::string base = service.ApiBase();
    // The address is copied out while the double still runs. The client below is built straight
    // from that copy, since Client() would ask the stopped double for its address.
    service.Stop();
    RestCirrovaClient gone(rest, base, "tok");
    const Failure refused = Outcome(pump, gone.GetCurrentUser({}));
    EXPECT_EQ(refused.kind, "cirrova");
    EXPECT_EQ(refused.code, "OK");
    EXPECT_EQ(refused.message, "unknown error");
    // Code and message are the same pair an unreadable error page gives, so the inner exception is
    // where the actual cause can still be found.
    EXPECT_TRUE(refused.inner);
}

// A time-out ends with the same kind as a caller's cancellation, though the token passed here is a
// default one that nobody cancels. The elapsed time is what shows which time-out fired.
TEST_F(CirrovaClientTest, TimeOutsEndSlowAnswersAsCancellations) {
    struct Case {
        const char* name;
        std::int64_t generalSeconds;
        std::chrono::milliseconds delay;
        bool config; // the configuration call (its own time-out of 5 s) instead of the account call
        // Bounds in seconds around the expected time-out. The lower one leaves 0.1 s for timer
        // inaccuracy; the upper one stays below the answer's delay (2.5 under 3, 5.9 under 6), so
        // a call that simply waited for the answer fails the check.
        double expectAtLeast, expectAtMost;
    } cases[] = {
        {"general time-out of 1 s", 1, std::chrono::milliseconds(3000), false, 0.9, 2.5},
        {"configuration call gives up after 5 s though the general time-out is 20 s", 20,
         std::chrono::milliseconds(6000), true, 4.9, 5.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the client is built, so the value applies whether it is read at construction
        // or at the call.
        Configurations::VexCfg::Config().NetworkSetting.OrvaneHttpClient.GeneralTimeout =
            Configurations::Duration(c.generalSeconds);
        // Both resources get the delayed answer, so a case differs in the call it makes and not in
        // what the double was told.
        service.Script("GET", "/api/v1/user", DoubleAnswer::Ok({{"uid", "7"}}).After(c.delay));
        service.Script("GET", "/api/v1/game/config", DoubleAnswer::Ok(json::object()).After(c.delay));
        auto client = Client();
        const auto start = Clock::now();
        const Failure got = c.config ? Outcome(pump, client->GetConfig({})) : Outcome(pump, client->GetCurrentUser({}));
        // Measured before the checks, and includes the frames and 1 ms sleeps of the pump, which
        // the slack in the bounds has to absorb.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_EQ(got.kind, "cancel") << got.message;
        EXPECT_GE(seconds, c.expectAtLeast);
        EXPECT_LE(seconds, c.expectAtMost);
    }
}

// Sets thirteen members and leaves the other seven, all counts, at their defaults. The expected
// body holds twenty members, so it also proves that unset counts are sent as 0 instead of being
// left out.
UploadScoreRequest SampleUpload() {
    UploadScoreRequest upload;
    // The slash stays as it is inside a JSON body. The path cases below show the contrast, where a
    // slash in an id becomes %2F.
    upload.ChartId = "chart/1";
    upload.ChartHash = "h";
    upload.ChartEnv = "{}";
    upload.GameVersion = "1.2.3";
    upload.Modifiers = {"Mirror"};
    upload.Grade = "S";
    upload.Score = 1000000;
    // A floating value that happens to be whole must go out as 1.0, unlike the integer score,
    // which goes out as 1000000. The body is compared byte for byte, so "1" would fail.
    upload.ScoreAccuracy = 1.0;
    upload.ScoreExactCount = 5;
    // Text, not a time value: the two-digit fraction and the +08:00 offset must reach the body
    // unchanged.
    upload.PlayedAt = "2025-01-02T03:04:05.12+08:00";
    upload.ExtraInfo = "";
    upload.Replay = "UkVQ";
    upload.DeviceInfoHash = "dev";
    return upload;
}

// Compares the bytes that reach the double, so member order, escaping and number format are part
// of what is checked. A renamed or reordered member in a request record fails here.
TEST_F(CirrovaClientTest, EveryEndpointSendsItsExactRequest) {
    // Nothing is scripted in this test, so the fallback answers whatever arrives with an OK
    // envelope around an empty object. A call to a wrong address therefore still succeeds and
    // shows up in the path comparison.
    service.Fallback([](const DoubleRequest&) { return DoubleAnswer::Ok(json::object()); });
    struct Case {
        const char* name;
        // Wrapping the call in a Task<> coroutine drops its result, so calls with different result
        // types fit one function type. The coroutine holds the client by reference, so the client
        // must live until the task has ended.
        std::function<Engine::Task<>(RestCirrovaClient&)> call;
        std::string method, path, query, body, contentType;
    } cases[] = {
        {"current user", [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.GetCurrentUser({}); }, "GET",
         "/api/v1/user", "", "", ""},
        {"nickname with quotes and letters beyond ASCII",
         [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.SetUserNickname("A \"q\" \xC3\xA9"); }, "PATCH",
         "/api/v1/user", "", "{\"nickname\":\"A \\\"q\\\" \xC3\xA9\"}", "application/json"},
        {"replay visibility private",
         [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.SetUserReplayVisibility(ReplayVisibility::Private); },
         "PATCH", "/api/v1/user", "", R"({"replay_visibility":"private"})", "application/json"},
        {"save info", [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.GetSaveInfo({}); }, "GET",
         "/api/v1/game/save/info", "", "", ""},
        {"save download address", [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.DownloadSave({}); }, "GET",
         "/api/v1/game/save", "", "", ""},
        {"score upload, twenty members in order",
         [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.UploadScore({}, SampleUpload()); }, "POST",
         "/api/v1/game/score", "",
         R"({"chart_id":"chart/1","chart_hash":"h","chart_env":"{}","game_version":"1.2.3","modifiers":["Mirror"],)"
         R"("grade":"S","score":1000000,"score_accuracy":1.0,"score_exact_count":5,"score_perfect_count":0,)"
         R"("score_great_count":0,"score_good_count":0,"score_bad_count":0,"score_miss_count":0,)"
         R"("score_fracture_exact_count":0,"score_fracture_miss_count":0,"played_at":"2025-01-02T03:04:05.12+08:00",)"
         R"("extra_info":"","replay":"UkVQ","device_info_hash":"dev"})",
         "application/json"},
        {"score by id, escaped as one segment",
         [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.GetScoreById({}, "../users/me?x=1"); }, "GET",
         "/api/v1/game/scores/..%2Fusers%2Fme%3Fx%3D1", "", "", ""},
        {"score id that is a path step",
         [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.GetScoreById({}, ".."); }, "GET",
         "/api/v1/game/scores/%2E%2E", "", "", ""},
        {"replay info", [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.GetReplayInfo({}, "r 1/2"); }, "GET",
         "/api/v1/game/replays/r%201%2F2", "", "", ""},
        {"leaderboard with its query in order",
         [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.GetChartLeaderboard({}, "c#1", true, "all", 50, 0); },
         "GET", "/api/v1/game/charts/c%231/leaderboard", "with_myself=true&mode=all&limit=50&offset=0", "", ""},
        {"leaderboard with a blank in the mode and a negative offset",
         [](RestCirrovaClient& c) -> Engine::Task<> {
             // Queries use form encoding: the blank becomes "+" and the ampersand "%26", which
             // keeps it from starting a new parameter. In a path the blank becomes "%20" instead,
             // as the replay case shows with "r 1/2" sent as "r%201%2F2". A negative offset goes
             // out as given.
             co_await c.GetChartLeaderboard({}, "c1", false, "a b&c", 10, -5);
         },
         "GET", "/api/v1/game/charts/c1/leaderboard", "with_myself=false&mode=a+b%26c&limit=10&offset=-5", "", ""},
        {"configuration", [](RestCirrovaClient& c) -> Engine::Task<> { co_await c.GetConfig({}); }, "GET",
         "/api/v1/game/config", "", "", ""},
        {"device telemetry",
         [](RestCirrovaClient& c) -> Engine::Task<> {
             // The ordered type keeps members as they were inserted. The plain json type sorts its
             // keys and would put "device" before "product". The null member must be sent too, not
             // dropped.
             nlohmann::ordered_json record = nlohmann::ordered_json::object();
             record["product"] = nullptr;
             record["device"]["model"] = "x";
             co_await c.UploadDeviceInfo({}, std::move(record));
         },
         "POST", "/api/v1/game/telemetry/device_info", "", R"({"product":null,"device":{"model":"x"}})",
         "application/json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The double keeps collecting requests, so without this the count of one below would fail
        // from the second case on.
        service.ClearRequests();
        // The blanks around both texts must be trimmed away, since the header expected below is
        // exactly "Bearer tok-1".
        auto client = Client(" tok-1 ", " Bearer ");
        const Failure got = Outcome(pump, c.call(*client));
        EXPECT_EQ(got.kind, "none") << got.message;
        const auto requests = service.Requests();
        // Exactly one request rules out a silent retry, and the assertion stops the test before an
        // empty list is indexed.
        ASSERT_EQ(requests.size(), 1u);
        const DoubleRequest& r = requests[0];
        EXPECT_EQ(r.Method, c.method);
        EXPECT_EQ(r.Path, c.path);
        EXPECT_EQ(r.RawQuery, c.query);
        EXPECT_EQ(r.Body, c.body);
        // An empty expectation means the content type is not looked at; it does not demand that
        // the header is missing.
        if (!c.contentType.empty()) {
            EXPECT_EQ(r.Header("content-type"), c.contentType);
        }
        EXPECT_EQ(r.Header("authorization"), "Bearer tok-1");
        // A literal, so the test expects to run where the client reports itself under this
        // platform name.
        EXPECT_EQ(r.Header("x-orvane-platform"), "LinuxPlayer");
        EXPECT_EQ(r.Header("x-orvane-version"), Rpc::HTTP::Version());
        // Presence is enough here, because the test sets no language that would fix the value.
        EXPECT_TRUE(r.HasHeader("accept-language"));
    }
}

// The save travels as raw bytes and its description as JSON text, in two named parts of one form.
// Both must arrive unaltered.
TEST_F(CirrovaClientTest, SaveUploadIsAMultipartFormOfTwoParts) {
    // Success follows from the status alone: 200 comes with a body that is no JSON envelope, and
    // 204 with no body at all. A client that parsed the answer would fail the first round.
    for (const int status : {200, 204}) {
        SCOPED_TRACE(status);
        service.ClearRequests();
        service.Script("POST", "/api/v1/game/save", DoubleAnswer::Raw(status, status == 204 ? "" : "not read"));
        // The explicit length of 10 is needed because the text starts with a zero byte, where a
        // plain C string would end. The line break and two dashes at the end look like the start
        // of a form boundary, so the content must not be mistaken for one.
        const std::string save = std::string("\x00\x01save\r\n--", 10);
        const Failure got = Outcome(pump, Client()->UpdateSave({}, save, R"({"m_count":1,"installation_id":null})"));
        EXPECT_EQ(got.kind, "none") << got.message;
        const auto requests = service.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& parts = requests[0].Parts;
        ASSERT_EQ(parts.size(), 2u);
        // Parts are found by name, so their order in the form is left open. The null checks guard
        // the reads that follow.
        const auto* file = requests[0].FindPart("file");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->FileName, "file");
        EXPECT_EQ(file->ContentType, "application/octet-stream");
        EXPECT_EQ(file->Content, save);
        const auto* meta = requests[0].FindPart("meta");
        ASSERT_NE(meta, nullptr);
        EXPECT_EQ(meta->Content, R"({"m_count":1,"installation_id":null})");
    }
    // An error status is still read as a record, though a success body is ignored: the code must
    // come from the answer.
    service.Script("POST", "/api/v1/game/save", DoubleAnswer::Error(413, "SaveTooLarge", "too big"));
    const Failure refused = Outcome(pump, Client()->UpdateSave({}, "x", "{}"));
    EXPECT_EQ(refused.code, "SaveTooLarge");
}

// A token of blanks counts as signed out: no login and no cache identity, and the request goes out
// without the header instead of being held back.
TEST_F(CirrovaClientTest, SignedOutRequestsCarryNoAuthorisationAndTelemetryNeverFails) {
    service.Script("GET", "/api/v1/user", DoubleAnswer::Ok({{"uid", "7"}, {"zone", "z"}}));
    auto client = Client("   ");
    EXPECT_FALSE(client->IsLogin());
    EXPECT_EQ(client->GetCacheIdentifier(), nullptr);
    EXPECT_EQ(Outcome(pump, client->GetCurrentUser({})).kind, "none");
    EXPECT_FALSE(service.Requests().at(0).HasHeader("authorization"));

    // Each sign-in change gives a new identity, also for the same token.
    client->SetToken("a");
    const auto first = client->GetCacheIdentifier();
    client->SetToken("a");
    EXPECT_NE(first, client->GetCacheIdentifier());
    client->Logout();
    EXPECT_FALSE(client->IsLogin());

    // Other calls turn a 500 answer or a lost connection into a service error; the telemetry call
    // must end normally in both cases. The stop comes last because the double answers nothing
    // after it.
    service.Script("POST", "/api/v1/game/telemetry/device_info", DoubleAnswer::Error(500, "Down", "down"));
    EXPECT_EQ(Outcome(pump, client->UploadDeviceInfo({}, nlohmann::ordered_json::object())).kind, "none");
    service.Stop();
    EXPECT_EQ(Outcome(pump, client->UploadDeviceInfo({}, nlohmann::ordered_json::object())).kind, "none");
}

TEST(CirrovaTransportTest, BaseAndResourceJoinWithExactlyOneSlash) {
    struct Case {
        const char* base;
        const char* resource;
        const char* url;
    } cases[] = {
        {"https://h/api/", "v1/user", "https://h/api/v1/user"},
        {"https://h/api///", "/v1/user", "https://h/api/v1/user"},
        {"https://h/api", "//v1/game/charts/c/leaderboard", "https://h/api/v1/game/charts/c/leaderboard"},
    };
    for (const auto& c : cases) {
        // Joining addresses sends nothing, so the transport can be built without a REST client
        // here.
        const CirrovaTransport transport(nullptr, c.base);
        EXPECT_EQ(transport.BuildUrl(c.resource), c.url) << c.base << " + " << c.resource;
        // The stored endpoint must end in the "i" of "api" for all three bases, which means its
        // trailing slashes are gone.
        EXPECT_EQ(transport.ApiEndpoint().back(), 'i');
    }
}

// An accepted address comes back unchanged, and a refused one raises invalid_argument. The
// accepted ones are relative and start with "v1/"; the refused ones show that full addresses, a
// leading or doubled slash, dot segments, encoded slashes, backslashes and blanks do not pass.
TEST(CirrovaTransportTest, ReplayHeadAddressesAreChecked) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"v1/game/replays/abc?sig=1&t=2", true},
        {"v1/game/replays/abc", true},
        {"", false},
        {"/v1/game/replays/abc", false},
        {"v1/game/../../admin", false},
        {"v1/./x", false},
        {"https://evil.example/v1/x", false},
        {"v1//evil.example/x", false},
        {"v1/x%2F..%2Fy", false},
        {"v1\\x", false},
        {"v1/a b", false},
        {"v2/game/replays/abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.accepted)
            EXPECT_EQ(RestCirrovaClient::BuildReplayHeadUrl(c.text), c.text);
        else
            EXPECT_THROW(RestCirrovaClient::BuildReplayHeadUrl(c.text), std::invalid_argument);
    }
}

// Code "OK" doubles as the default: it is what a wrapped exception and an empty one report, and it
// keeps the "Code:" prefix out of the text.
TEST(CirrovaTransportTest, ExceptionTextsFollowTheirRecord) {
    EXPECT_STREQ(CirrovaException(CirrovaError{"TokenExpireError", "gone"}).what(), "Code: TokenExpireError, gone");
    EXPECT_EQ(CirrovaException(CirrovaError{"TokenExpireError", "gone"}).Code(), "TokenExpireError");
    EXPECT_STREQ(CirrovaException(CirrovaError{"OK", "fine words"}).what(), "fine words");
    // The cause's own text "socket" does not appear in what(); it can be reached through Inner()
    // alone.
    const CirrovaException wrapped(std::make_exception_ptr(std::runtime_error("socket")));
    EXPECT_STREQ(wrapped.what(), "unknown error");
    EXPECT_EQ(wrapped.Code(), "OK");
    EXPECT_NE(wrapped.Inner(), nullptr);
    EXPECT_EQ(CirrovaException().Code(), "OK");
}

// The account's play counter: read when given, none left when the service leaves it out.
TEST(CirrovaModelsTest, UserStaminaIsReadWhenGiven) {
    // The line break inside the raw text falls between JSON tokens, where white space has no
    // meaning.
    const auto user = nlohmann::json::parse(R"({"uid":"7","stamina":{"bias_echo":
        {"current":2,"max":5,"full_recover_at":"2026-03-01T12:00:00+08:00"}}})").get<UserResponse>();
    EXPECT_EQ(user.Uid, "7");
    EXPECT_EQ(user.Stamina.BiasEcho.Current, 2);
    EXPECT_EQ(user.Stamina.BiasEcho.Max, 5);
    EXPECT_EQ(user.Stamina.BiasEcho.FullRecoverAt, "2026-03-01T12:00:00+08:00");
    // Missing, null and empty are three different inputs for the reader, and none may throw: the
    // counter stays at zero for each.
    for (const char* without : {R"({"uid":"7"})", R"({"uid":"7","stamina":null})", R"({"uid":"7","stamina":{}})"}) {
        const auto none = nlohmann::json::parse(without).get<UserResponse>();
        EXPECT_EQ(none.Stamina.BiasEcho.Current, 0) << without;
        EXPECT_EQ(none.Stamina.BiasEcho.Max, 0) << without;
    }
}

// Writing gives lower-case texts, while reading accepts "PUBLIC" as well.
TEST(CirrovaModelsTest, ReplayVisibilityTexts) {
    EXPECT_EQ(SerializeReplayVisibility(ReplayVisibility::Public), "public");
    EXPECT_EQ(SerializeReplayVisibility(ReplayVisibility::Private), "private");
    // The cast makes a value outside the two named ones, which must raise an error instead of
    // being sent as some text.
    EXPECT_THROW(SerializeReplayVisibility(static_cast<ReplayVisibility>(7)), std::out_of_range);
    EXPECT_EQ(DeserializeReplayVisibility("PUBLIC"), ReplayVisibility::Public);
    try {
        DeserializeReplayVisibility("friends");
        // Reached when the call returns without throwing. The try block stands in for EXPECT_THROW
        // because the message has to be compared too.
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown replay visibility value: friends");
    }
}

} // namespace

namespace {

// Fixes the order of choice: a valid loopback override wins, then staging, and the region is asked
// last.
TEST(CirrovaConfigurationTest, HostChoiceAndLoopbackOverride) {
    Configurations::CirrovaServiceSettingModel settings;
    const auto china = [] { return true; };
    const auto global = [] { return false; };
    // Serves as a probe: wherever HostFor returns normally with this function, the region was not
    // asked.
    const auto unknown = []() -> bool { throw std::logic_error("LocaleListInfo is not initialized."); };
    EXPECT_EQ(CirrovaConfiguration::HostFor(settings, china), "https://cn.cirrova.invalid");
    EXPECT_EQ(CirrovaConfiguration::HostFor(settings, global), "https://global.cirrova.invalid");
    EXPECT_THROW(CirrovaConfiguration::HostFor(settings, unknown), std::logic_error);
    // Stays set for the rest of the test, so a refused override below falls back to the staging
    // host.
    settings.UseStaging = true;
    EXPECT_EQ(CirrovaConfiguration::HostFor(settings, unknown), "https://staging.cirrova.invalid");

    // An accepted origin has the http scheme, one of three loopback hosts, and a port from 1 to
    // 65535, with at most a bare slash after it. Ports 0 and 65536 lie just outside, and a missing
    // port is refused as well.
    struct Case {
        const char* origin;
        bool loopback;
    } cases[] = {
        {"http://127.0.0.1:8080", true}, {"http://localhost:1/", true},   {"http://[::1]:65535", true},
        {"http://127.0.0.1", false},      {"http://127.0.0.1:0", false},  {"http://127.0.0.1:65536", false},
        {"https://evil.example:80", false}, {"http://127.0.0.1.evil.example:80", false},
        {"http://127.0.0.1:80/path", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CirrovaConfiguration::IsLoopbackOrigin(c.origin), c.loopback) << c.origin;
        settings.LoopbackOverride = c.origin;
        // True on both sides exactly when the origin is refused, so the test fails if HostFor and
        // IsLoopbackOrigin ever disagree about an origin.
        EXPECT_EQ(CirrovaConfiguration::HostFor(settings, unknown) == "https://staging.cirrova.invalid", !c.loopback)
            << c.origin;
    }
    // Scheme, port and path are dropped, while the letter case of the host is kept.
    EXPECT_EQ(CirrovaConfiguration::HostName("https://CN.example:443/api/"), "CN.example");
}

} // namespace

#include "src/Integration/CirrovaSession.h"
#include "src/Integration/CirrovaSignIn.h"
#include "src/Integration/WebProperty.h"

namespace {

// Every log line of a run of the client's failure paths whose errors carry the secrets they were
// given: none of the secrets may reach the log.
TEST_F(CirrovaClientTest, TheLogOfARunHoldsNoTokenCodeOrVerifier) {
    const std::vector<std::string> secrets{"sekrit-access", "sekrit-refresh", "sekrit-code", "sekrit-verifier"};
    // Adjacent literals join into one text that holds all four secrets, one in header form and
    // three as name=value pairs.
    const std::string echo = R"(bad request: Authorization: Bearer sekrit-access )"
                             R"(refresh_token=sekrit-refresh code=sekrit-code code_verifier=sekrit-verifier)";
    // Guards the collected text, since the log event may be raised on a thread other than the
    // test's.
    std::mutex mutex;
    std::string log;
    const auto id = Engine::Log::MessageReceived().Subscribe(
        [&](const std::string& message, const std::string& stack, Engine::LogType) {
            std::lock_guard lock(mutex);
            log += message + "\n" + stack + "\n";
        });

    // A configuration fetch the service refuses with the secrets in its message.
    service.Script("GET", "/api/v1/game/config", DoubleAnswer::Error(400, "InvalidGrant", echo));
    TestSupport::TempFolder folder("redaction");
    Storage::VexStore::SetFoldersForTesting({folder.Path().string(), folder.Path().string()});
    Cirrova::ResetForTesting();
    // The client is given the access secret as its token, so the secret is present both in the
    // request and in the refusal's message.
    Cirrova::SetClient(Client("sekrit-access"), true);
    auto status = OnlineStatus::InitializeFromServer(Storage::VexStore::SecretStore(), "1.0.0");
    ASSERT_TRUE(Finish(pump, status));

    // A session refresh that fails the same way.
    CirrovaSession::Seams seams;
    // The seams stand in for the login state, the stored token and the refresh call, so the
    // failure comes from the test and not from the service double.
    seams.IsLogin = [] { return true; };
    seams.StoredToken = [] { return std::optional<Token>(Token{"Bearer", std::nullopt, "sekrit-access", "", "sekrit-refresh"}); };
    seams.OidcEnabled = [] { return true; };
    seams.Refresh = [echo](std::string) -> Engine::Task<Token> {
        throw CirrovaException(CirrovaError{"InvalidGrant", echo});
        // Not reached, but its presence makes the lambda a coroutine, so the exception ends up in
        // the returned task instead of leaving the call itself.
        co_return Token{};
    };
    CirrovaSession session(seams);
    auto refresh = session.RefreshSession();
    ASSERT_TRUE(Finish(pump, refresh));
    // The caller still gets the full exception; it is the log that must stay free of its text.
    EXPECT_THROW(std::move(refresh).GetResult(), CirrovaException);

    // A sign-in whose token cannot be stored, and a cached value whose fetch fails.
    CirrovaLoginHandler::Steps steps;
    steps.StoreToken = [echo](const Token&) { throw std::runtime_error(echo); };
    auto login = CirrovaLoginHandler::PerformPostLoginActions(Token{"Bearer", 1, "sekrit-access", "", "sekrit-refresh"}, steps);
    ASSERT_TRUE(Finish(pump, login));
    WebProperty<int> property([echo](Engine::CancellationToken) -> Engine::Task<int> {
        throw CirrovaException(CirrovaError{"InvalidGrant", echo});
        co_return 0;
    });
    // Only completion matters here. The result is not taken, as the log is what the test examines.
    auto value = property.Get({});
    ASSERT_TRUE(Finish(pump, value));

    // Ends the subscription before the text is examined; the handler refers to the local text and
    // mutex.
    Engine::Log::MessageReceived().Unsubscribe(id);
    Cirrova::ResetForTesting();
    Storage::VexStore::Dispose();
    std::lock_guard lock(mutex);
    // Without this check an empty log would pass the loop below and prove nothing.
    EXPECT_NE(log.find("[Cirrova]"), std::string::npos) << "the failures were logged";
    for (const auto& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in:\n" << log;
}

} // namespace
