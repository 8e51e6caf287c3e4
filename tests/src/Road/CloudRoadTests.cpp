// The cloud road: a returning player signed in to the online service (our double on 127.0.0.1,
// named in config.toml, the sign-in kept in secrets.db the way the game keeps it) plays a chart;
// the result screen uploads the play with its replay, and the chart's online board shows the
// double's rows. Then the service goes away in the middle of the next play: the result screen
// says the upload failed and offers Retry and Cancel, a retry fails again without hanging, Cancel
// lets the player leave, and the local board still holds both plays.
#include "tests/support/CirrovaDouble.h"
#include "tests/support/PlayerRoad.h"
#include "tests/support/ReturningPlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include "src/Corvik/Storage/KVStoreService.h"
#include "src/Corvik/Storage/StorageService.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::CirrovaDouble;
using TestSupport::DoubleAnswer;
using TestSupport::DoubleRequest;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

// The result screen's Back, the song's ranking button, the ranking screen's detail panel and back.
constexpr int BackX = 86, BackY = 673;
constexpr int SongRankingX = 656, SongRankingY = 387;
constexpr Area RankingDetail{80, 120, 520, 480};
constexpr int RankingBackX = 53, RankingBackY = 40;

bool RankingShown(const Shot& s) {
    return !SongListShown(s) && s.Share(RankingDetail, [](Rgb c) { return c.Brightness() < 70; }) > 0.5;
}
bool BoxShown(const Shot& s) { return TestSupport::FindBoxButton(s).has_value(); }

std::string Base64Url(const std::string& bytes) {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {Alphabet[v >> 18], Alphabet[(v >> 12) & 63], Alphabet[(v >> 6) & 63], Alphabet[v & 63]};
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {Alphabet[v >> 18], Alphabet[(v >> 12) & 63]};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {Alphabet[v >> 18], Alphabet[(v >> 12) & 63], Alphabet[(v >> 6) & 63]};
    }
    return out;
}

std::string Base64Decode(const std::string& text) {
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        int d = -1;
        if (c >= 'A' && c <= 'Z') d = c - 'A';
        else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
        else if (c >= '0' && c <= '9') d = c - '0' + 52;
        else if (c == '+') d = 62;
        else if (c == '/') d = 63;
        else if (c == '=') break;
        else return {};
        value = (value << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

// The text of a file.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The double as the player's service: the account, empty garden catalogues, the score upload
// (each upload kept, answered with its own id) and the chart boards (a rival's row and every
// uploaded play of the chart, best first).
class ServiceScript {
public:
    explicit ServiceScript(CirrovaDouble& service) {
        service.Fallback([this](const DoubleRequest& request) { return Answer(request); });
    }
    std::vector<nlohmann::json> Uploads() const {
        std::lock_guard lock(mutex_);
        return uploads_;
    }
    int BoardRequests() const { return boards_.load(); }

private:
    DoubleAnswer Answer(const DoubleRequest& request) {
        const std::string& path = request.Path;
        if (request.Method == "GET" && path == "/api/v1/user")
            return DoubleAnswer::Ok({{"uid", "4021"}, {"zone", "road"}, {"nickname", "Cloud Walker"},
                                     {"username", "cloudwalker"}, {"avatar", ""}, {"replay_visibility", "public"}});
        if (request.Method == "GET" && path == "/api/v1/game/garden/list")
            return DoubleAnswer::Ok({{"list", nlohmann::json::object()}});
        if (request.Method == "GET" && path == "/api/v1/game/garden/")
            return DoubleAnswer::Ok({{"uid", "4021"}, {"level", 1}, {"water", 0.0}, {"water_limit", 10.0}});
        if (request.Method == "POST" && path == "/api/v1/game/telemetry/device_info")
            return DoubleAnswer::Ok(nullptr);
        if (request.Method == "POST" && path == "/api/v1/game/score") {
            nlohmann::json body = nlohmann::json::parse(request.Body, nullptr, false);
            std::lock_guard lock(mutex_);
            uploads_.push_back(body);
            return DoubleAnswer::Ok({{"id", "road-score-" + std::to_string(uploads_.size())}});
        }
        const std::string charts = "/api/v1/game/charts/";
        if (request.Method == "GET" && path.rfind(charts, 0) == 0 && path.size() > charts.size() + 12 &&
            path.compare(path.size() - 12, 12, "/leaderboard") == 0) {
            ++boards_;
            const std::string chart = CirrovaDouble::Decode(path.substr(charts.size(), path.size() - charts.size() - 12));
            nlohmann::json rows = nlohmann::json::array();
            rows.push_back(Row(chart, "road-rival", "Rival Cloud", 1009000, "R"));
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < uploads_.size(); ++i) {
                if (!uploads_[i].is_object() || uploads_[i].value("chart_id", "") != chart) continue;
                nlohmann::json row = uploads_[i];
                row["score_id"] = "road-score-" + std::to_string(i + 1);
                row["user_id"] = "road4021";
                row["username"] = "cloudwalker";
                row["nickname"] = "Cloud Walker";
                row["replay_id"] = "";
                rows.push_back(row);
            }
            return DoubleAnswer::Ok({{"data", rows}, {"me", nullptr}});
        }
        if (request.Method == "GET" && path == "/api/v1/game/save/info")
            return DoubleAnswer::Error(404, "GameSaveEmptyError", "no cloud save");
        return DoubleAnswer::Error(404, "NotFound", "no such resource");
    }

    static nlohmann::json Row(const std::string& chart, const std::string& id, const std::string& nick, int score,
                              const std::string& grade) {
        return {{"chart_id", chart}, {"chart_hash", ""}, {"chart_env", "{}"}, {"game_version", "1.0.0"},
                {"modifiers", nlohmann::json::array()}, {"grade", grade}, {"score", score},
                {"score_accuracy", 1.0}, {"score_exact_count", 300}, {"score_perfect_count", 0},
                {"score_great_count", 0}, {"score_good_count", 0}, {"score_bad_count", 0},
                {"score_miss_count", 0}, {"score_fracture_exact_count", 0}, {"score_fracture_miss_count", 0},
                {"played_at", "2026-12-01T10:00:00+00:00"}, {"extra_info", ""}, {"score_id", id},
                {"user_id", id}, {"username", id}, {"nickname", nick}, {"replay_id", ""}};
    }

    mutable std::mutex mutex_;
    std::vector<nlohmann::json> uploads_;
    std::atomic<int> boards_{0};
};

class CloudRoadTest : public TestSupport::ReturningPlayerRoad {
protected:
    // config.toml names the double as the service's loopback host.
    void PointConfigAt(const CirrovaDouble& service) {
        std::string text = ReadAll(road->ConfigFile());
        const std::string table = "[NetworkSetting.Cirrova]";
        const auto at = text.find(table);
        ASSERT_NE(at, std::string::npos) << "config.toml has no service table";
        auto set = [&](const std::string& key, const std::string& value) {
            const auto line = text.find("\n" + key + " = ", at);
            ASSERT_NE(line, std::string::npos) << key;
            const auto end = text.find('\n', line + 1);
            text.replace(line + 1, end - line - 1, key + " = " + value);
        };
        set("Enabled", "true");
        set("LoopbackOverride", "\"" + service.Origin() + "\"");
        std::ofstream(road->ConfigFile(), std::ios::trunc) << text;
    }

    // The sign-in as the game keeps it: the token answer under the credential key of a host that
    // is not a release host, and the online keyboard board as the board the player last chose.
    void StoreSignIn() {
        const std::filesystem::path secrets = FindSecrets();
        ASSERT_FALSE(secrets.empty()) << "the save has no secrets.db";
        Corvik::Storage::StorageService store(secrets.string());
        store.KVInit();
        Corvik::Storage::KVStoreService kv(store);
        const std::string claims = nlohmann::json{{"sub", "road4021"}, {"exp", 4102444800}}.dump();
        const std::string access = Base64Url(R"({"alg":"none","typ":"JWT"})") + "." + Base64Url(claims) + ".c2ln";
        kv.SetString("Cirrova.Credential.CirrovaStaging",
                     nlohmann::json{{"token_type", "Bearer"}, {"expires_in", 3600}, {"access_token", access},
                                    {"scope", "openid"}, {"refresh_token", "road-refresh"}}
                         .dump());
        kv.SetString("preference.leaderboard.mode", "2");
        store.Dispose();
        accessToken = access;
    }
    std::filesystem::path FindSecrets() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(road->DataHome()))
            if (entry.path().filename() == "secrets.db") return entry.path();
        return {};
    }

    void StartGame() {
        road->Start();
        ASSERT_TRUE(road->WaitForWindow(30s)) << "no game window";
        road->FocusGame();
        ASSERT_TRUE(road->Game().WaitForLog("Boot tasks finished", 60s));
    }
    void TapThroughTitle(const std::string& nextScene) {
        ASSERT_TRUE(road->WaitForScreen("title", TitleShown, 30s)) << "the title screen was not seen";
        const std::string loaded = "Scene " + nextScene + " loaded";
        const auto deadline = Clock::now() + 30s;
        bool reached = false;
        while (!reached && Clock::now() < deadline) {
            road->Click(TitleTapX, TitleTapY);
            reached = road->Game().WaitForLog(loaded, 1500ms);
        }
        ASSERT_TRUE(reached) << "taps on the title never led to " << nextScene;
    }
    bool ClickUntilLog(int x, int y, const std::string& text, std::chrono::milliseconds timeout) {
        return road->ClickUntilLog(x, y, text, timeout);
    }
    // Plays along (see PlayAlong) until the result screen, or a box over it (the upload's
    // failure), shows; during the play, midway runs once after the given time.
    bool PlayUntilResult(std::chrono::milliseconds timeout, const std::function<void()>& midway = {},
                         std::chrono::milliseconds midwayAfter = 0ms) {
        const auto start = Clock::now();
        bool midwayDone = !midway;
        return PlayAlong(
            *road, timeout, XK_j, [](const Shot& s) { return ResultShown(s) || BoxShown(s); }, {},
            [&] {
                if (!midwayDone && Clock::now() - start > midwayAfter) {
                    midwayDone = true;
                    road->Screenshot("midway");
                    midway();
                }
            });
    }
    // From the song list: the first song's first chart, to its result.
    void PlayFirstChart(const std::string& name, const std::function<void()>& midway = {}) {
        road->Click(FirstSongX, FirstSongY);
        road->WaitForScreen(name + "-song", [](const Shot&) { return false; }, 1500ms);
        road->Click(FirstDifficultyX, FirstDifficultyY);
        ASSERT_TRUE(ClickUntilLog(JacketX, JacketY, "Scene PlayScene loaded", 20s)) << "the jacket did not start the chart";
        ASSERT_TRUE(road->WaitForScreen(name + "-play", PlayHudShown, 30s)) << "no play on the screen";
        ASSERT_TRUE(PlayUntilResult(150s, midway, 3s)) << "the play's result screen never showed";
        road->Screenshot(name + "-result");
    }

    std::string accessToken;
};

TEST_F(CloudRoadTest, SignedInPlayIsUploadedAndAServiceGoneMidPlayLosesNothing) {
    auto service = std::make_unique<CirrovaDouble>();
    ServiceScript script(*service);
    ASSERT_NO_FATAL_FAILURE(PointConfigAt(*service));
    ASSERT_NO_FATAL_FAILURE(StoreSignIn());

    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(TapThroughTitle("MainScene"));
    bool songList = false;
    for (int attempt = 0; attempt < 5 && !songList; ++attempt) {
        road->Click(MenuPlayX, MenuPlayY);
        songList = road->WaitForScreen("song-list", SongListWithSongs, 4s);
    }
    ASSERT_TRUE(songList) << "Play did not open a song list";

    // A signed-in play: the result screen uploads it, with its replay, under the player's sign-in.
    ASSERT_NO_FATAL_FAILURE(PlayFirstChart("first"));
    const auto uploadedBy = Clock::now() + 15s;
    while (script.Uploads().empty() && Clock::now() < uploadedBy) std::this_thread::sleep_for(100ms);
    ASSERT_EQ(script.Uploads().size(), 1u) << "the play was not uploaded";
    const nlohmann::json upload = script.Uploads().front();
    ASSERT_TRUE(upload.is_object());
    EXPECT_FALSE(upload.value("chart_id", "").empty());
    const std::string replay = Base64Decode(upload.value("replay", ""));
    EXPECT_GT(replay.size(), 16u) << "the upload carries no replay";
    for (const auto& request : service->Requests()) {
        if (request.Path == "/api/v1/game/score") {
            EXPECT_EQ(request.Header("authorization"), "Bearer " + accessToken);
        }
    }

    // Back to the song list; its Ranking opens the chart's online board (the player's last
    // choice), which asks the service and shows its rows: the rival's and the player's own.
    ASSERT_TRUE(ClickUntilLog(BackX, BackY, "Scene MainScene loaded", 20s)) << "the result's Back led nowhere";
    ASSERT_TRUE(road->WaitForScreen("song-list-after-play", SongListWithSongs, 15s));
    road->Click(SongRankingX, SongRankingY);
    ASSERT_TRUE(road->WaitForScreen("online-board", RankingShown, 10s)) << "Ranking did not open the ranking screen";
    const auto boardBy = Clock::now() + 10s;
    while (script.BoardRequests() == 0 && Clock::now() < boardBy) std::this_thread::sleep_for(100ms);
    EXPECT_GT(script.BoardRequests(), 0) << "the online board did not ask the service";
    road->WaitForScreen("online-board-rows", [](const Shot&) { return false; }, 2s);
    road->Click(RankingBackX, RankingBackY);
    ASSERT_TRUE(road->WaitForScreen("song-list-again", SongListWithSongs, 10s));

    // The next play loses the service half-way: the result screen says the upload failed and
    // offers Retry and Cancel; Retry fails again at once, Cancel lets the player leave.
    ASSERT_NO_FATAL_FAILURE(PlayFirstChart("second", [&] { service->Stop(); }));
    Shot box;
    ASSERT_TRUE(road->WaitForScreen("upload-failed", BoxShown, 20s, &box)) << "no word of the failed upload";
    const auto retry = TestSupport::FindBoxButton(box);
    road->Click(retry->X + retry->W / 2, retry->Y + retry->H / 2);
    road->WaitForScreen("retried", [](const Shot& s) { return !BoxShown(s); }, 3s);
    ASSERT_TRUE(road->WaitForScreen("upload-failed-again", BoxShown, 20s)) << "Retry hung";
    road->Key(XK_Escape); // the box's last button: Cancel
    EXPECT_TRUE(road->WaitForScreen("cancelled", [](const Shot& s) { return !BoxShown(s); }, 10s));
    ASSERT_TRUE(ClickUntilLog(BackX, BackY, "Scene MainScene loaded", 20s)) << "Back did not work after Cancel";
    EXPECT_EQ(script.Uploads().size(), 1u);

    // Nothing lost: the local records hold both plays.
    road->Game().Kill();
    const std::filesystem::path data = [&] {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(road->DataHome()))
            if (entry.path().filename() == "data.db") return entry.path();
        return std::filesystem::path();
    }();
    ASSERT_FALSE(data.empty());
    {
        Corvik::Storage::StorageService scores(data.string());
        scores.ScoresInit();
        const std::string chart = upload.value("chart_id", "");
        const auto plays = scores.GetScoresByChartIDOrderByScoreDesc(chart, 0, 100);
        scores.Dispose();
        EXPECT_GE(plays.size(), 2u) << "a play is missing from the local records of " << chart;
        int online = 0;
        for (const auto& play : plays) online += play.OnlineID == "road-score-1" ? 1 : 0;
        EXPECT_EQ(online, 1) << "the uploaded play does not keep its online id";
    }
    const auto secrets = std::filesystem::status(FindSecrets()).permissions();
    EXPECT_EQ(secrets & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << "secrets.db is readable by others";
    const std::string log = road->Game().Log();
    EXPECT_EQ(log.find(accessToken), std::string::npos) << "the log shows the access token";
    EXPECT_EQ(log.find("road-refresh"), std::string::npos) << "the log shows the refresh token";
}

} // namespace
