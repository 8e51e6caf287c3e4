// Integration::RestCirrovaClient: the cloud client over the game's REST client: the account,
// save, score, replay, leaderboard, configuration and telemetry endpoints of the online service,
// sent through the service's request pipeline (CirrovaTransport) with the sign-in's authorisation.
#pragma once

#include "src/Integration/Cirrova.h"
#include "src/Integration/CirrovaGardenModels.h"
#include "src/Integration/CirrovaSession.h"
#include "src/Integration/CirrovaTransport.h"
#include "src/Integration/OfflineStorage.h"
#include "src/Rpc/RestClient.h"

#include <atomic>
#include <memory>
#include <string>

namespace Integration {

// Signed in while it holds an authorisation. Every envelope call raises as the pipeline says:
// CirrovaException with the service's code for its refusals, with "OK" for a transport failure,
// the cancellation itself for a time-out or a cancelled call. An "OK" envelope without data fails
// the typed calls with NullReferenceException rather than handing out an empty record.
class RestCirrovaClient final : public CirrovaClient {
public:
    // apiEndpoint: the API base (such as "https://host/api/"); token: the access token, empty when
    // signed out; tokenType: its type.
    RestCirrovaClient(std::shared_ptr<Rpc::RestClient> rest, std::string apiEndpoint, std::string token,
                      std::string tokenType = "Bearer");
    // The API base is the REST client's base address.
    RestCirrovaClient(std::shared_ptr<Rpc::RestClient> rest, std::string token);

    bool IsLogin() const override { return transport_.Authenticator() != nullptr; }
    // The current authorisation object; a new one per sign-in change, none while signed out.
    std::shared_ptr<const RequestAuthenticator> GetCacheIdentifier() const { return transport_.Authenticator(); }
    // Uses token (type and access token trimmed); an empty access token signs out.
    void SetToken(const std::string& accessToken, const std::string& tokenType = "Bearer");
    // Keeps the sign-in in this credential store from now on: the stored token (if any) signs the
    // client in, sign-out removes it, and the session refresh runs on it.
    void AttachCredentials(std::shared_ptr<CirrovaCredentialManager> credentials);
    // Stores the token (failures propagate) and signs the client in with it.
    void UpdateOidcSession(const Token& token);
    Engine::Task<> RefreshSession(Engine::CancellationToken token) override;
    // Drops the authorisation and the stored credential.
    void Logout() override;
    void StartSessionDaemon() override;
    // Wakes the session daemon (the application regained focus).
    void EmitRefreshSession() override;
    ~RestCirrovaClient() override;
    Engine::Task<GardenItemList> GetGardenItemList() override;
    Engine::Task<GardenItemList> GetGardenPlantList() override;
    Engine::Task<std::vector<std::uint32_t>> FetchUserItems(Engine::CancellationToken token) override;

    Engine::Task<LeaderBoardInfoResp> GetChartLeaderboard(Engine::CancellationToken token, std::string chartId,
                                                          bool withMyself, std::string mode, std::int32_t limit,
                                                          std::int32_t offset) override;
    Engine::Task<UploadScoreResponse> UploadScore(Engine::CancellationToken token, UploadScoreRequest request) override;
    Engine::Task<ScoreResponseModel> GetScoreById(Engine::CancellationToken token, std::string id) override;
    Engine::Task<ReplayInfoResponse> GetReplayInfo(Engine::CancellationToken token, std::string id) override;
    Engine::Task<UserResponse> GetCurrentUser(Engine::CancellationToken token) override;
    // The Reality of the cloud save's description (GET "v1/game/save/info"); a save without one
    // fails, and so does an account without a cloud save ("GameSaveEmptyError").
    Engine::Task<double> GetPlayerReality(Engine::CancellationToken token) override;
    Engine::Task<std::string> DownloadFile(Engine::CancellationToken token, std::string url) override;

    Engine::Task<nlohmann::json> GetOnlineConfiguration(Engine::CancellationToken token) override {
        return GetConfig(std::move(token));
    }
    // Drops the authorisation; later SetToken calls keep the client signed out for this run.
    void OutOfDateDisable() override;
    // The session refresh goes through this provider's refresh-token grant from now on; a refusal
    // of the grant (the refresh token was used or revoked) signs the player out.
    void AttachOidc(std::shared_ptr<Oidc::OidcClient> oidc) override;

    // PATCH "v1/user" {"nickname"}: the service's plain result; not cancellable by the caller.
    Engine::Task<CommonResult> SetUserNickname(std::string nickname);
    // PATCH "v1/user" {"replay_visibility"}; a value outside the two raises before sending.
    Engine::Task<CommonResult> SetUserReplayVisibility(ReplayVisibility visibility);
    // GET "v1/game/save/info".
    Engine::Task<GetSaveInfoResponse> GetSaveInfo(Engine::CancellationToken token);
    // GET "v1/game/save".
    Engine::Task<DownloadSaveResponse> DownloadSave(Engine::CancellationToken token);
    // POST "v1/game/save" as a multipart form: file part "file" and the field "meta"; the answer's
    // body is not read.
    Engine::Task<> UpdateSave(Engine::CancellationToken token, std::string save, std::string metaJson);
    // GET "v1/game/config" with the online-configuration time-out; the envelope's data (may be null).
    Engine::Task<nlohmann::json> GetConfig(Engine::CancellationToken token, RequestOptions options = {});
    // POST "v1/game/telemetry/device_info"; every failure of the exchange is absorbed.
    Engine::Task<> UploadDeviceInfo(Engine::CancellationToken token, nlohmann::ordered_json record);

    // The path and query of a cloud replay link, checked: a relative "v1/..." path without "..",
    // scheme, host or backslash; anything else throws std::invalid_argument.
    static std::string BuildReplayHeadUrl(std::string replayIdAndQuery);
    // Percent-encodes every byte but ASCII letters, digits and - _ . ~, so that a text from
    // outside stays one path segment.
    static std::string EncodePathSegment(std::string_view text);

    // Garden and shop. The pot, upgrade, list, buy and shop calls end themselves 5000 ms after they
    // start (a cancellation failure) and cannot be cancelled by the caller.
    Engine::Task<GameGarden> GetGardenWaterInfo(Engine::CancellationToken token);
    Engine::Task<GameGarden> GetGardenPots(Engine::CancellationToken token);
    // The items, fetched with a server signature; a signed answer replaces the stored copy under
    // "GetPlayerInventory". An empty signature raises "Signature is null", a missing body "Body is
    // null"; an answer without signature leaves the copy as it was.
    Engine::Task<GameGarden> GetPlayerInventory(Engine::CancellationToken token);
    // The stored copy while it verifies, is in its window and belongs to the stored sign-in.
    std::optional<GameGarden> GetPlayerOfflineInventory() const;
    Engine::Task<GameGardenItemList<GameGardenItem>> GetGardenItems();
    Engine::Task<GameGardenItemList<GameGardenPlant>> GetGardenPlants();
    Engine::Task<GameGardenItemList<GameGardenUpgrade>> GetGardenUpgradeList();
    Engine::Task<> PostGardenPotWatering(std::int32_t index);
    Engine::Task<> PostGardenPotPlanting(std::int32_t index, std::int32_t plantId, std::vector<GameGardenRequireReq> submits);
    Engine::Task<GameGardenPotResp> PostGardenPotHarvest(std::int32_t index);
    Engine::Task<> PostGardenPotRemove(std::int32_t index);
    Engine::Task<CommonResult> PostGardenLevelUpgrade(std::vector<GameGardenRequireReq> submits);
    Engine::Task<CommonResult> PostGardenPotActivate(std::int32_t index, std::vector<GameGardenRequireReq> submits);
    Engine::Task<DropletResultResponse> PostDropletSummary(Engine::CancellationToken token, std::string scoreId);
    Engine::Task<CommonResult> PostGardenBuy(std::uint32_t packId, std::vector<GameGardenRequireReq> require);
    Engine::Task<GameGardenShopListResp> GetRedeemList();
    // Where signed answers are kept (none: the inventory is not stored).
    void SetOfflineStorage(std::shared_ptr<const OfflineStorage> storage) { offline_ = std::move(storage); }
    static constexpr const char* InventoryStorageKey = "GetPlayerInventory";
    static constexpr int GardenCallTimeoutMs = 5000;

    CirrovaTransport& Transport() { return transport_; }

private:
    Engine::Task<Token> RefreshThroughOidc(std::string refreshToken);
    template <typename T> Engine::Task<T> Envelope(Engine::CancellationToken token, Rpc::RestRequest request);
    Engine::Task<GameGarden> GetGardenStatus(Engine::CancellationToken token, std::string type, RequestOptions options);
    Engine::Task<GameGardenPotResp> PostGardenAction(std::int32_t index, std::string action, std::int32_t plantId,
                                                     std::vector<GameGardenRequireReq> require);
    Engine::Task<CommonResult> PostGardenUpgrade(std::string type, std::int32_t index,
                                                 std::vector<GameGardenRequireReq> require);
    template <typename T> Engine::Task<T> Bounded(Rpc::RestRequest request);
    CirrovaTransport transport_;
    std::shared_ptr<const OfflineStorage> offline_;
    std::atomic<bool> outOfDateDisable_{false};
    std::shared_ptr<CirrovaCredentialManager> credentials_;
    std::shared_ptr<Oidc::OidcClient> oidc_;
    std::unique_ptr<CirrovaSession> session_;
    std::optional<Engine::Task<>> daemon_;
};

} // namespace Integration
