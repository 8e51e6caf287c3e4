// Integration::Cirrova: the cloud account service as the game sees it — the client interface, its
// errors, the garden catalogues, the online game configuration — with the offline client installed
// by default (this build talks to no cloud service, so Enabled() is false).
#pragma once

#include "src/Integration/CirrovaModels.h"
#include "src/Integration/OnlineConfiguration.h"
#include "src/Integration/Oidc/OidcClient.h"
#include "src/Corvik/Storage/KVStoreService.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Integration {

// The error codes of the service that the game reacts to.
struct CirrovaErrors {
    static constexpr const char* OK = "OK";
    static constexpr const char* GameSaveEmptyError = "GameSaveEmptyError";
    static constexpr const char* TokenExpireError = "TokenExpireError";
    static constexpr const char* TokenRevokedError = "TokenRevokedError";
    static constexpr const char* InvalidSessionError = "InvalidSessionError";
};

// The error record of the service {code, message}: the body of a failed call, or an envelope.
struct CirrovaError {
    std::string Code;
    std::string Message;
};

// The one error of a cloud call, with the service's code ("OK" for a failure that is not the
// service's own: a transport failure or an unreadable error answer).
class CirrovaException : public std::runtime_error {
public:
    // Code "OK" and the default text.
    CirrovaException();
    // "unknown error", code "OK", cause inside.
    explicit CirrovaException(std::exception_ptr cause);
    // From an error record: the message "Code: <code>, <message>", or the record's message alone
    // when its code is "OK"; the cause (may be none) inside.
    explicit CirrovaException(const CirrovaError& error, std::exception_ptr cause = nullptr);
    // A code and a message as they stand (the game's own failures that name a code).
    CirrovaException(std::string code, const std::string& message)
        : std::runtime_error(message), code_(std::move(code)) {}
    const std::string& Code() const { return code_; }
    // The failure this one wraps; none when it wraps none.
    const std::exception_ptr& Inner() const { return inner_; }
    // The service says the session can never be used again (expired, revoked or unknown), as opposed
    // to a failure of the transfer or of the service itself.
    bool IsSessionInvalid() const;

    static std::string Format(const CirrovaError& error);

private:
    std::string code_ = CirrovaErrors::OK;
    std::exception_ptr inner_;
};

// One garden item or plant of the catalogues.
struct GardenItem {
    std::uint32_t Id = 0;
    std::string Name;
};
struct GardenItemList {
    std::map<std::uint32_t, GardenItem> List;
};

class CirrovaClient {
public:
    virtual ~CirrovaClient() = default;
    // True while a sign-in token is held.
    virtual bool IsLogin() const = 0;
    // Refreshes the session when it is near its expiry; errors propagate.
    virtual Engine::Task<> RefreshSession(Engine::CancellationToken token) = 0;
    // Drops the token and removes the stored credential.
    virtual void Logout() = 0;
    // Starts, without awaiting, the loop that keeps the session refreshed.
    virtual void StartSessionDaemon() = 0;
    // Ends the session daemon's wait so that it looks at the session now (safe from any thread).
    virtual void EmitRefreshSession() {}
    virtual Engine::Task<GardenItemList> GetGardenItemList() = 0;
    virtual Engine::Task<GardenItemList> GetGardenPlantList() = 0;
    // The player's own items (signed in only).
    virtual Engine::Task<std::vector<std::uint32_t>> FetchUserItems(Engine::CancellationToken token) = 0;

    // The score, leaderboard and replay endpoints. A client that reaches no service fails them
    // with CirrovaException "Offline" (callers ask IsEnableAndLogin first and send nothing).
    // GET "/v1/game/charts/<chart id>/leaderboard" with with_myself, mode, limit and offset.
    virtual Engine::Task<LeaderBoardInfoResp> GetChartLeaderboard(Engine::CancellationToken token, std::string chartId,
                                                                  bool withMyself, std::string mode,
                                                                  std::int32_t limit, std::int32_t offset);
    // POST "v1/game/score" with the request as JSON body.
    virtual Engine::Task<UploadScoreResponse> UploadScore(Engine::CancellationToken token, UploadScoreRequest request);
    // GET "v1/game/scores/<id>": one stored score (a shared score link).
    virtual Engine::Task<ScoreResponseModel> GetScoreById(Engine::CancellationToken token, std::string id);
    // GET "v1/game/replays/<id>".
    virtual Engine::Task<ReplayInfoResponse> GetReplayInfo(Engine::CancellationToken token, std::string id);
    // The player's Reality as the service knows it. No client speaks it yet: the base fails
    // with "Offline", so no value is ever shown that the service did not send.
    virtual Engine::Task<double> GetPlayerReality(Engine::CancellationToken token);
    // The signed-in account (GET "v1/users/me").
    virtual Engine::Task<UserResponse> GetCurrentUser(Engine::CancellationToken token);
    // The bytes at a replay file's address.
    virtual Engine::Task<std::string> DownloadFile(Engine::CancellationToken token, std::string url);
    // GET "v1/game/config": the envelope's data (null when it has none).
    virtual Engine::Task<nlohmann::json> GetOnlineConfiguration(Engine::CancellationToken token);
    // The build is older than the service accepts: drop the authorisation for the rest of the run.
    virtual void OutOfDateDisable() {}
    // The sign-in provider the session refresh goes through (none: nothing refreshes).
    virtual void AttachOidc(std::shared_ptr<::Integration::Oidc::OidcClient>) {}
};

// The client of a build without a cloud service: never signed in, empty catalogues.
class OfflineCirrovaClient final : public CirrovaClient {
public:
    bool IsLogin() const override { return false; }
    Engine::Task<> RefreshSession(Engine::CancellationToken token) override;
    void Logout() override {}
    void StartSessionDaemon() override {}
    Engine::Task<GardenItemList> GetGardenItemList() override;
    Engine::Task<GardenItemList> GetGardenPlantList() override;
    Engine::Task<std::vector<std::uint32_t>> FetchUserItems(Engine::CancellationToken token) override;
};

struct Cirrova {
    // The client in use (the offline one unless SetClient replaced it). Main thread.
    static CirrovaClient& Client();
    // Installs a client; available says whether it reaches a service (false for the offline one).
    static void SetClient(std::unique_ptr<CirrovaClient> client, bool available);
    // The end of a run: the service's client and sign-in provider go (the offline client stays), while
    // the crypto library they hold keys of is still there; left to the static destructors they would
    // be destroyed after it and crash the exit.
    static void Shutdown();
    // Whether the installed client reaches a service.
    static bool Available();
    // Starts the service; a failure propagates. Marks the client initialised.
    static Engine::Task<> Init();
    // Makes the client of a configured service when Init runs (after the region is known); a
    // factory that throws fails Init. Installed by the composition root.
    static void SetClientFactory(std::function<std::unique_ptr<CirrovaClient>()> factory);
    // The sign-in provider of the service; none before Init, without a service, or when the
    // factory gives none. It may be there and not Enabled() when its discovery failed (logged;
    // the game plays on signed out).
    static std::shared_ptr<::Integration::Oidc::OidcClient> Oidc();
    // Makes the provider's client when Init runs, after the service's client; installed by the
    // composition root.
    static void SetOidcFactory(std::function<std::shared_ptr<::Integration::Oidc::OidcClient>()> factory);
    // Initialised, reaching a service, not ErrorOnInit and the version not out of date.
    static bool Enabled();
    static bool IsEnableAndLogin() { return Enabled() && Client().IsLogin(); }
    // The same; when it is false and showTipPopup is set, first shows the message box
    // "nouns.general.info" / "web.need.login.tip", whose closing runs popupCallback.
    static bool IsEnableAndLogin(bool showTipPopup, std::function<void()> popupCallback = {});
    // Set once the player chose to go on offline: Enabled is false for the rest of the run.
    static inline bool ErrorOnInit = false;
    // Back to the offline client, not initialised, ErrorOnInit clear.
    static void ResetForTesting();
};

// Wakes the session daemon whenever the application regains focus, so that a session that aged
// in the background is renewed at once. Made once by the cloud-session start-up; lives for the run.
struct CirrovaSessionGuard {
    // Subscribes to the application's focus changes (once; later calls do nothing).
    static void Ensure();
    // What a focus change does: on focus gained, a worker-pool job that calls EmitRefreshSession
    // on the client; its failures are dropped.
    static void OnFocus(bool hasFocus);
};

// The garden catalogues the start-up installs: items, plants, the player's items; sorted by Id.
struct Inventory {
    static void Initialize(std::vector<GardenItem> items, std::vector<GardenItem> plants);
    static void SetUserItems(std::vector<std::uint32_t> items);
    static const std::vector<GardenItem>& Items();
    static const std::vector<GardenItem>& Plants();
    static const std::vector<std::uint32_t>& UserItems();
};

// The online game configuration and the minimum-version gate. Both are published for readers on
// any thread: the configuration as a whole (never edited in place), the gate as an atomic flag.
struct OnlineStatus {
    static constexpr const char* CacheKey = "cirrova.game.config";
    // Without a service the defaults stay. Otherwise: the fetched configuration (cached in the
    // secret store only once its minimum version has parsed), else the cached copy, else the
    // defaults; then the gate: a minimum above this build's version closes it and disables the
    // client. A version text that does not parse fails with SemanticVersionFormatException.
    static Engine::Task<> InitializeFromServer();
    // The same with another store (tests) and another version of this build.
    static Engine::Task<> InitializeFromServer(const Corvik::Storage::KVStoreService& store, std::string appVersion);
    static std::shared_ptr<const Configuration> Instance();
    static void SetInstance(std::shared_ptr<const Configuration> configuration);
    static Configuration MakeDefaultConfig() { return Configuration{}; }
    static inline std::atomic<bool> IsCurrentVersionOutDated{false};
};

} // namespace Integration
