// Integration::RestCirrovaClient: a cloud client over the game's REST client that speaks the
// score, leaderboard and replay endpoints of the online service with a bearer token.
#pragma once

#include "src/Integration/Cirrova.h"
#include "src/Rpc/RestClient.h"

#include <memory>
#include <string>

namespace Integration {

// Signed in while it holds a token. The session, garden and item endpoints are not spoken yet:
// RefreshSession does nothing and the catalogues are empty. An answer outside 2xx fails with
// CirrovaException (the answer's "code" and "message" when it carries them, else the status);
// a failed transfer fails with the REST client's error.
class RestCirrovaClient final : public CirrovaClient {
public:
    RestCirrovaClient(std::shared_ptr<Rpc::RestClient> rest, std::string token);

    bool IsLogin() const override { return !token_.empty(); }
    Engine::Task<> RefreshSession(Engine::CancellationToken token) override;
    void Logout() override { token_.clear(); }
    void StartSessionDaemon() override {}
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
    Engine::Task<std::string> DownloadFile(Engine::CancellationToken token, std::string url) override;

    // Percent-encodes every byte but ASCII letters, digits and - _ . ~, so that a text from
    // outside stays one path segment.
    static std::string EncodePathSegment(std::string_view text);

private:
    Engine::Task<nlohmann::json> SendJson(Rpc::RestRequest request, Engine::CancellationToken token);
    std::shared_ptr<Rpc::RestClient> rest_;
    std::string token_;
};

} // namespace Integration
