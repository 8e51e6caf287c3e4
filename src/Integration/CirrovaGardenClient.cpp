// Integration::RestCirrovaClient: the garden and shop endpoints and the signed inventory copy.
#include "src/Integration/CirrovaRestClient.h"

#include <stdexcept>

namespace Integration {

namespace {

// The envelope's data as T; an "OK" envelope without data raises NullReferenceException.
template <typename T>
Engine::Task<T> EnvelopeOf(CirrovaTransport& transport, Engine::CancellationToken token, Rpc::RestRequest request,
                           RequestOptions options = {}) {
    const nlohmann::json data =
        co_await transport.SendRequestAndDeserializeBaseResponse(std::move(token), std::move(request), std::move(options));
    if (data.is_null()) throw NullReferenceException("The service's answer holds no data.");
    co_return data.get<T>();
}

// A pot call whose answer carries nothing the caller uses: its envelope is checked (errors still
// raise) and its data, null included, is dropped.
Engine::Task<> AnswerlessPotCall(CirrovaTransport& transport, int timeoutMs, Rpc::RestRequest request) {
    Engine::CancellationTokenSource source;
    source.CancelAfter(timeoutMs);
    try {
        co_await transport.SendRequestAndDeserializeBaseResponse(source.Token(), std::move(request), RequestOptions{});
        source.Dispose();
    } catch (...) {
        source.Dispose();
        throw;
    }
}

} // namespace

template <typename T> Engine::Task<T> RestCirrovaClient::Bounded(Rpc::RestRequest request) {
    Engine::CancellationTokenSource source;
    source.CancelAfter(GardenCallTimeoutMs);
    try {
        T result = co_await EnvelopeOf<T>(transport_, source.Token(), std::move(request));
        source.Dispose();
        co_return result;
    } catch (...) {
        source.Dispose();
        throw;
    }
}

Engine::Task<GameGarden> RestCirrovaClient::GetGardenStatus(Engine::CancellationToken token, std::string type,
                                                           RequestOptions options) {
    Rpc::RestRequest request = transport_.BuildGetRequest("v1/game/garden/", {{"type", type}});
    co_return co_await EnvelopeOf<GameGarden>(transport_, std::move(token), std::move(request), std::move(options));
}

Engine::Task<GameGarden> RestCirrovaClient::GetGardenWaterInfo(Engine::CancellationToken token) {
    std::string type = "base";
    co_return co_await GetGardenStatus(std::move(token), std::move(type), RequestOptions{});
}

Engine::Task<GameGarden> RestCirrovaClient::GetGardenPots(Engine::CancellationToken token) {
    std::string type = "pot";
    co_return co_await GetGardenStatus(std::move(token), std::move(type), RequestOptions{});
}

Engine::Task<GameGarden> RestCirrovaClient::GetPlayerInventory(Engine::CancellationToken token) {
    auto signature = std::make_shared<WithSignature>();
    RequestOptions options{signature};
    std::string type = "item";
    GameGarden garden = co_await GetGardenStatus(std::move(token), std::move(type), std::move(options));
    if (signature->IsError) co_return garden;
    const std::string decoded = OfflineStorage::Base64Decode(signature->Signature);
    if (decoded.empty()) throw std::runtime_error("Signature is null");
    if (!signature->Body) throw std::runtime_error("Body is null");
    if (offline_)
        offline_->Set(InventoryStorageKey, *signature->Body, std::vector<std::uint8_t>(decoded.begin(), decoded.end()));
    co_return garden;
}

std::optional<GameGarden> RestCirrovaClient::GetPlayerOfflineInventory() const {
    if (!offline_) return std::nullopt;
    std::optional<Token> token;
    if (credentials_) {
        try {
            token = credentials_->GetCredential();
        } catch (const std::exception&) {
            token.reset();
        }
    }
    std::optional<nlohmann::json> data;
    try {
        data = offline_->Get(InventoryStorageKey, token);
    } catch (const std::exception&) {
        return std::nullopt; // a damaged copy is no copy
    }
    if (!data || data->is_null()) return std::nullopt;
    try {
        return data->get<GameGarden>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Engine::Task<GameGardenItemList<GameGardenItem>> RestCirrovaClient::GetGardenItems() {
    Rpc::RestRequest request = transport_.BuildGetRequest("v1/game/garden/list", {{"type", "item"}});
    co_return co_await Bounded<GameGardenItemList<GameGardenItem>>(std::move(request));
}

Engine::Task<GameGardenItemList<GameGardenPlant>> RestCirrovaClient::GetGardenPlants() {
    Rpc::RestRequest request = transport_.BuildGetRequest("v1/game/garden/list", {{"type", "plant"}});
    co_return co_await Bounded<GameGardenItemList<GameGardenPlant>>(std::move(request));
}

Engine::Task<GameGardenItemList<GameGardenUpgrade>> RestCirrovaClient::GetGardenUpgradeList() {
    Rpc::RestRequest request = transport_.BuildGetRequest("v1/game/garden/list", {{"type", "upgrade"}});
    co_return co_await Bounded<GameGardenItemList<GameGardenUpgrade>>(std::move(request));
}

Engine::Task<GameGardenPotResp> RestCirrovaClient::PostGardenAction(std::int32_t index, std::string action,
                                                                    std::int32_t plantId,
                                                                    std::vector<GameGardenRequireReq> require) {
    co_return co_await Bounded<GameGardenPotResp>(
        transport_.BuildPostRequest("v1/game/garden/pot", GardenActionRequest(index, action, plantId, require)));
}

Engine::Task<> RestCirrovaClient::PostGardenPotWatering(std::int32_t index) {
    co_await AnswerlessPotCall(transport_, GardenCallTimeoutMs,
                               transport_.BuildPostRequest("v1/game/garden/pot",
                                                           GardenActionRequest(index, "patch", 0, {})));
}

Engine::Task<> RestCirrovaClient::PostGardenPotPlanting(std::int32_t index, std::int32_t plantId,
                                                        std::vector<GameGardenRequireReq> submits) {
    co_await AnswerlessPotCall(transport_, GardenCallTimeoutMs,
                               transport_.BuildPostRequest("v1/game/garden/pot",
                                                           GardenActionRequest(index, "post", plantId, submits)));
}

Engine::Task<GameGardenPotResp> RestCirrovaClient::PostGardenPotHarvest(std::int32_t index) {
    co_return co_await PostGardenAction(index, std::string("get"), 0, std::vector<GameGardenRequireReq>{});
}

Engine::Task<> RestCirrovaClient::PostGardenPotRemove(std::int32_t index) {
    co_await AnswerlessPotCall(transport_, GardenCallTimeoutMs,
                               transport_.BuildPostRequest("v1/game/garden/pot",
                                                           GardenActionRequest(index, "delete", 0, {})));
}

Engine::Task<CommonResult> RestCirrovaClient::PostGardenUpgrade(std::string type, std::int32_t index,
                                                                std::vector<GameGardenRequireReq> require) {
    co_return co_await Bounded<CommonResult>(
        transport_.BuildPostRequest("v1/game/garden/upgrade", GardenUpgradeRequest(type, index, require)));
}

Engine::Task<CommonResult> RestCirrovaClient::PostGardenLevelUpgrade(std::vector<GameGardenRequireReq> submits) {
    co_return co_await PostGardenUpgrade(std::string("garden"), 0, std::move(submits));
}

Engine::Task<CommonResult> RestCirrovaClient::PostGardenPotActivate(std::int32_t index,
                                                                    std::vector<GameGardenRequireReq> submits) {
    co_return co_await PostGardenUpgrade(std::string("pot"), index, std::move(submits));
}

Engine::Task<DropletResultResponse> RestCirrovaClient::PostDropletSummary(Engine::CancellationToken token,
                                                                          std::string scoreId) {
    co_return co_await EnvelopeOf<DropletResultResponse>(
        transport_, std::move(token), transport_.BuildPostRequest("v1/game/garden/checkout", DropletSummaryRequest(scoreId)));
}

Engine::Task<CommonResult> RestCirrovaClient::PostGardenBuy(std::uint32_t packId, std::vector<GameGardenRequireReq> require) {
    co_return co_await Bounded<CommonResult>(
        transport_.BuildPostRequest("v1/game/garden/buy", GardenBuyRequest(packId, require)));
}

Engine::Task<GameGardenShopListResp> RestCirrovaClient::GetRedeemList() {
    co_return co_await Bounded<GameGardenShopListResp>(transport_.BuildGetRequest("v1/game/garden/shop"));
}

} // namespace Integration
