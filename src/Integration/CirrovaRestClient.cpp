// Integration::RestCirrovaClient: requests and answers of the score endpoints.
#include "src/Integration/CirrovaRestClient.h"

#include "src/Rpc/NetworkTimeouts.h"
#include "src/Translation/LanguageManager.h"

#include <fmt/format.h>

#include <cctype>

namespace Integration {

RestCirrovaClient::RestCirrovaClient(std::shared_ptr<Rpc::RestClient> rest, std::string token)
    : rest_(std::move(rest)), token_(std::move(token)) {}

std::string RestCirrovaClient::EncodePathSegment(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

Engine::Task<> RestCirrovaClient::RefreshSession(Engine::CancellationToken) { co_return; }
Engine::Task<GardenItemList> RestCirrovaClient::GetGardenItemList() { co_return GardenItemList{}; }
Engine::Task<GardenItemList> RestCirrovaClient::GetGardenPlantList() { co_return GardenItemList{}; }
Engine::Task<std::vector<std::uint32_t>> RestCirrovaClient::FetchUserItems(Engine::CancellationToken) {
    co_return std::vector<std::uint32_t>{};
}

Engine::Task<nlohmann::json> RestCirrovaClient::SendJson(Rpc::RestRequest request, Engine::CancellationToken token) {
    if (!token_.empty()) request.AddHeader("Authorization", "Bearer " + token_);
    if (!request.Timeout())
        if (const auto timeout = Rpc::NetworkTimeouts::General()) request.SetTimeout(*timeout);
    const Rpc::HttpResponse response = co_await rest_->ExecuteAsync(std::move(request), token);
    nlohmann::json body = nlohmann::json::parse(response.Body, nullptr, false);
    if (!response.IsSuccessStatusCode()) {
        std::string code = std::to_string(response.StatusCode);
        std::string message = fmt::format("HTTP {} {}", response.StatusCode, response.ReasonPhrase);
        if (body.is_object()) {
            if (body.contains("code") && body["code"].is_string()) code = body["code"].get<std::string>();
            if (body.contains("message") && body["message"].is_string()) message = body["message"].get<std::string>();
        }
        throw CirrovaException(code, message);
    }
    if (body.is_discarded()) throw CirrovaException("ParseError", "The service's answer is not JSON.");
    co_return body;
}

Engine::Task<LeaderBoardInfoResp> RestCirrovaClient::GetChartLeaderboard(Engine::CancellationToken token,
                                                                         std::string chartId, bool withMyself,
                                                                         std::string mode, std::int32_t limit,
                                                                         std::int32_t offset) {
    Rpc::RestRequest request("/v1/game/charts/" + EncodePathSegment(chartId) + "/leaderboard");
    request.AddQueryParameter("with_myself", withMyself ? "true" : "false");
    request.AddQueryParameter("mode", mode);
    request.AddQueryParameter("limit", std::to_string(limit));
    request.AddQueryParameter("offset", std::to_string(offset));
    const nlohmann::json body = co_await SendJson(std::move(request), token);
    co_return body.get<LeaderBoardInfoResp>();
}

Engine::Task<UploadScoreResponse> RestCirrovaClient::UploadScore(Engine::CancellationToken token,
                                                                 UploadScoreRequest upload) {
    Rpc::RestRequest request("v1/game/score", "POST");
    request.AddJsonBody(nlohmann::json(upload));
    const nlohmann::json body = co_await SendJson(std::move(request), token);
    co_return body.get<UploadScoreResponse>();
}

Engine::Task<ScoreResponseModel> RestCirrovaClient::GetScoreById(Engine::CancellationToken token, std::string id) {
    const nlohmann::json body = co_await SendJson(Rpc::RestRequest("v1/game/scores/" + EncodePathSegment(id)), token);
    // The record comes in the service's envelope ("data").
    const auto data = body.find("data");
    co_return (data != body.end() && data->is_object() ? *data : body).get<ScoreResponseModel>();
}

Engine::Task<ReplayInfoResponse> RestCirrovaClient::GetReplayInfo(Engine::CancellationToken token, std::string id) {
    const nlohmann::json body = co_await SendJson(Rpc::RestRequest("v1/game/replays/" + EncodePathSegment(id)), token);
    co_return body.get<ReplayInfoResponse>();
}

Engine::Task<UserResponse> RestCirrovaClient::GetCurrentUser(Engine::CancellationToken token) {
    const nlohmann::json body = co_await SendJson(Rpc::RestRequest("v1/users/me"), token);
    co_return body.get<UserResponse>();
}

Engine::Task<std::string> RestCirrovaClient::DownloadFile(Engine::CancellationToken token, std::string url) {
    Rpc::RestRequest request(std::move(url));
    request.SetMaxBodyBytes(Rpc::HttpRequest::DownloadMaxBodyBytes);
    if (const auto timeout = Rpc::NetworkTimeouts::Download()) request.SetTimeout(*timeout);
    const Rpc::HttpResponse response = co_await rest_->ExecuteAsync(std::move(request), token);
    if (!response.IsSuccessStatusCode())
        throw CirrovaException(std::to_string(response.StatusCode), Translation::Lang::Get("general.downloadable_file.download.fail"));
    if (response.Body.empty()) throw CirrovaException("NoBytes", "Error downloading file, no bytes received");
    co_return response.Body;
}

} // namespace Integration
