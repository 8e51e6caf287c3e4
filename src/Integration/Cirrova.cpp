// The offline cloud client and the process-wide service state.
#include "src/Integration/Cirrova.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"
#include "src/Util/LogRedaction.h"

#include <algorithm>

namespace Integration {

namespace {

// Shared by Cirrova and Inventory. The client starts as the offline one, so Cirrova::Client() has
// an object to return even before Init.
struct ServiceState {
    std::unique_ptr<CirrovaClient> client = std::make_unique<OfflineCirrovaClient>();
    bool available = false;
    bool initialized = false;
    std::function<std::unique_ptr<CirrovaClient>()> factory;
    std::function<std::shared_ptr<Oidc::OidcClient>()> oidcFactory;
    std::shared_ptr<Oidc::OidcClient> oidc;
    std::vector<GardenItem> items;
    std::vector<GardenItem> plants;
    std::vector<std::uint32_t> userItems;
};

// Built on first use, so a setter called early, even from another static initialiser, finds it
// ready. Only its construction is synchronised by the language; access to the members is not.
ServiceState& State() {
    static ServiceState state;
    return state;
}

} // namespace

CirrovaException::CirrovaException() : std::runtime_error("Exception of type 'CirrovaException' was thrown.") {}

CirrovaException::CirrovaException(std::exception_ptr cause)
    : std::runtime_error("unknown error"), inner_(std::move(cause)) {}

// Format is static, so it can build the base class's text before this object's own members exist.
CirrovaException::CirrovaException(const CirrovaError& error, std::exception_ptr cause)
    : std::runtime_error(Format(error)), code_(error.Code), inner_(std::move(cause)) {}

// Code "TokenExpireError" with message "expired" gives "Code: TokenExpireError, expired"; with
// code "OK" the result is just "expired".
std::string CirrovaException::Format(const CirrovaError& error) {
    if (error.Code == CirrovaErrors::OK) return error.Message;
    return "Code: " + error.Code + ", " + error.Message;
}

// A transport failure carries the code "OK" and so gives false here: losing the connection does
// not count as losing the session.
bool CirrovaException::IsSessionInvalid() const {
    return code_ == CirrovaErrors::TokenExpireError || code_ == CirrovaErrors::TokenRevokedError ||
           code_ == CirrovaErrors::InvalidSessionError;
}

Engine::Task<> OfflineCirrovaClient::RefreshSession(Engine::CancellationToken) { co_return; }

Engine::Task<GardenItemList> OfflineCirrovaClient::GetGardenItemList() { co_return GardenItemList{}; }

Engine::Task<GardenItemList> OfflineCirrovaClient::GetGardenPlantList() { co_return GardenItemList{}; }

Engine::Task<std::vector<std::uint32_t>> OfflineCirrovaClient::FetchUserItems(Engine::CancellationToken) {
    co_return std::vector<std::uint32_t>{};
}

namespace {
[[noreturn]] void Offline() { throw CirrovaException("Offline", "The online service is not available in this build."); }
} // namespace

Engine::Task<LeaderBoardInfoResp> CirrovaClient::GetChartLeaderboard(Engine::CancellationToken, std::string, bool,
                                                                     std::string, std::int32_t, std::int32_t) {
    Offline();
    // Not reached, but needed: the co_return makes this function a coroutine, so the exception
    // from Offline goes to the task's promise. Without it the throw would come straight out of the
    // call. The same holds for the other endpoints below.
    co_return LeaderBoardInfoResp{};
}

Engine::Task<UploadScoreResponse> CirrovaClient::UploadScore(Engine::CancellationToken, UploadScoreRequest) {
    Offline();
    co_return UploadScoreResponse{};
}

Engine::Task<ScoreResponseModel> CirrovaClient::GetScoreById(Engine::CancellationToken, std::string) {
    Offline();
    co_return ScoreResponseModel{};
}

Engine::Task<ReplayInfoResponse> CirrovaClient::GetReplayInfo(Engine::CancellationToken, std::string) {
    Offline();
    co_return ReplayInfoResponse{};
}

Engine::Task<double> CirrovaClient::GetPlayerReality(Engine::CancellationToken) {
    Offline();
    co_return 0.0;
}

Engine::Task<UserResponse> CirrovaClient::GetCurrentUser(Engine::CancellationToken) {
    Offline();
    co_return UserResponse{};
}

Engine::Task<std::string> CirrovaClient::DownloadFile(Engine::CancellationToken, std::string) {
    Offline();
    co_return std::string{};
}

Engine::Task<nlohmann::json> CirrovaClient::GetOnlineConfiguration(Engine::CancellationToken) {
    Offline();
    co_return nlohmann::json{};
}

std::shared_ptr<Oidc::OidcClient> Cirrova::Oidc() { return State().oidc; }

void Cirrova::SetOidcFactory(std::function<std::shared_ptr<Oidc::OidcClient>()> factory) {
    State().oidcFactory = std::move(factory);
}

bool Cirrova::Available() { return State().available; }

CirrovaClient& Cirrova::Client() { return *State().client; }

// Replacing the client destroys the previous one, which ends any reference taken from Client()
// earlier. The new client must not be null, because Client() dereferences it without a check.
void Cirrova::SetClient(std::unique_ptr<CirrovaClient> client, bool available) {
    State().client = std::move(client);
    State().available = available;
}

// The factories and the inventory are kept; only the clients and the two flags go back. The
// provider is destroyed here only if nobody else still shares it.
void Cirrova::Shutdown() {
    State().client = std::make_unique<OfflineCirrovaClient>();
    State().available = false;
    State().initialized = false;
    State().oidc.reset();
}

void Cirrova::SetClientFactory(std::function<std::unique_ptr<CirrovaClient>()> factory) {
    State().factory = std::move(factory);
}

// Builds the service client first and the sign-in provider second, since the provider is attached
// to that client. The tests for an available client and an existing provider keep a repeated call
// from building either again once it is in place.
Engine::Task<> Cirrova::Init() {
    if (State().factory && !State().available) {
        std::unique_ptr<CirrovaClient> client = State().factory();
        // A factory that returns null leaves the offline client installed and available false, so
        // the provider step below is skipped too.
        if (client) SetClient(std::move(client), true);
    }
    if (!State().available)
        Engine::Log::Info("Cloud service: none in this build, playing offline");
    if (State().available && State().oidcFactory && !State().oidc) {
        std::shared_ptr<Oidc::OidcClient> oidc = State().oidcFactory();
        if (oidc) {
            try {
                // The local pointer keeps the provider alive across the wait. Until the wait ends,
                // Oidc() still returns none.
                co_await oidc->Init();
            } catch (const std::exception& e) {
                Engine::Log::Error("[Cirrova] The sign-in provider is unavailable: {}",
                                   Util::LogRedaction::Redact(e.what()));
            }
            // Reached after a caught failure as well, so the provider is stored and attached even
            // when its Init threw a std::exception.
            State().oidc = oidc;
            State().client->AttachOidc(oidc);
        }
    }
    // Set in offline play too; Enabled() then stays false because available is false.
    State().initialized = true;
    co_return;
}

bool Cirrova::Enabled() {
    return State().initialized && State().available && !ErrorOnInit && !OnlineStatus::IsCurrentVersionOutDated;
}

// Goes further than Shutdown: the fresh state also drops both factories and the inventory. The two
// flags below live outside ServiceState and need their own reset.
void Cirrova::ResetForTesting() {
    State() = ServiceState{};
    ErrorOnInit = false;
    OnlineStatus::IsCurrentVersionOutDated = false;
}

// Replaces both catalogues whole, which invalidates element references taken from Items() or
// Plants(). Entries with equal Ids end up in no particular order, as std::sort is not stable. The
// player's items are not touched; SetUserItems stores them in the order given.
void Inventory::Initialize(std::vector<GardenItem> items, std::vector<GardenItem> plants) {
    auto byId = [](const GardenItem& a, const GardenItem& b) { return a.Id < b.Id; };
    std::sort(items.begin(), items.end(), byId);
    std::sort(plants.begin(), plants.end(), byId);
    State().items = std::move(items);
    State().plants = std::move(plants);
}

void Inventory::SetUserItems(std::vector<std::uint32_t> items) { State().userItems = std::move(items); }
const std::vector<GardenItem>& Inventory::Items() { return State().items; }
const std::vector<GardenItem>& Inventory::Plants() { return State().plants; }
const std::vector<std::uint32_t>& Inventory::UserItems() { return State().userItems; }


// The local flag keeps repeated calls from adding a second handler, which would start two refresh
// jobs for each focus gain.
void CirrovaSessionGuard::Ensure() {
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    Engine::Application::FocusChanged().Subscribe([](bool hasFocus) { OnFocus(hasFocus); });
}

void CirrovaSessionGuard::OnFocus(bool hasFocus) {
    // Losing focus needs no work, and without a service there is no session to wake, so no job is
    // queued in either case.
    if (!hasFocus || !Cirrova::Available()) return;
    // The client is installed once during loading and kept for the run.
    CirrovaClient* client = &Cirrova::Client();
    // Nobody awaits this job, so the catch-all inside it is where a failure of the wake-up ends.
    Engine::Task<> job = Engine::RunOnThreadPool([client] {
        try {
            client->EmitRefreshSession();
        } catch (...) {
        }
    });
    job.Forget();
}

} // namespace Integration
