// Integration::CirrovaTransport: addresses, authorisation, the request chain, the error mapping
// and the envelope.
#include "src/Integration/CirrovaTransport.h"

#include "src/Rpc/NetworkTimeouts.h"

#include <fmt/format.h>

namespace Integration {

ChainNode RequestChain::MakeChain(const RequestOptions& options, ChainNode finalTask) {
    ChainNode node = std::move(finalTask);
    for (auto option = options.rbegin(); option != options.rend(); ++option) {
        if (!*option) continue;
        node = [delegate = *option, inner = node](Engine::CancellationToken token, Rpc::RestClient& client,
                                                  Rpc::RestRequest request) {
            return delegate->Invoke(std::move(token), client, std::move(request), inner);
        };
    }
    return node;
}

Engine::Task<CirrovaResponse> WithSignature::Invoke(Engine::CancellationToken token, Rpc::RestClient& client,
                                                    Rpc::RestRequest request, ChainNode next) {
    request.AddHeader("X-Cirrova-Signature-Request", "true");
    CirrovaResponse response = co_await next(std::move(token), client, std::move(request));
    // Header names match in any letter case; the first value counts.
    const auto first = [&](std::string_view name) -> std::optional<std::string> {
        const auto values = response.Headers.Values(name);
        if (values.empty()) return std::nullopt;
        return values.front();
    };
    std::optional<std::string> error = first("X-Cirrova-Signature-Error");
    if (error) {
        for (char& c : *error)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (error && *error == "true") {
        IsError = true;
    } else if (const auto signature = first("X-Cirrova-Signature")) {
        Signature = *signature;
        Body = response.Body;
    } else {
        IsError = true;
    }
    co_return response;
}

CirrovaTransport::CirrovaTransport(std::shared_ptr<Rpc::RestClient> rest, std::string apiEndpoint)
    : rest_(std::move(rest)), apiEndpoint_(std::move(apiEndpoint)) {
    while (!apiEndpoint_.empty() && apiEndpoint_.back() == '/') apiEndpoint_.pop_back();
}

std::string CirrovaTransport::BuildUrl(std::string_view resource) const {
    while (!resource.empty() && resource.front() == '/') resource.remove_prefix(1);
    return apiEndpoint_ + "/" + std::string(resource);
}

Rpc::RestRequest CirrovaTransport::BuildGetRequest(std::string_view url,
                                                   const std::vector<std::pair<std::string, std::string>>& query) const {
    Rpc::RestRequest request(BuildUrl(url), "GET");
    for (const auto& [name, value] : query) request.AddQueryParameter(name, value);
    if (const auto timeout = Rpc::NetworkTimeouts::General()) request.SetTimeout(*timeout);
    return request;
}

Rpc::RestRequest CirrovaTransport::BuildPostRequest(std::string_view url, const nlohmann::ordered_json& body,
                                                    const std::vector<std::pair<std::string, std::string>>& query) const {
    Rpc::RestRequest built = BuildGetRequest(url, query);
    Rpc::RestRequest request(built.Resource(), "POST");
    for (const auto& [name, value] : built.Query()) request.AddQueryParameter(name, value);
    if (built.Timeout()) request.SetTimeout(*built.Timeout());
    request.AddBody(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict), "application/json");
    return request;
}

void CirrovaTransport::SetAuthenticator(std::shared_ptr<const RequestAuthenticator> authenticator) {
    std::lock_guard lock(authMutex_);
    authenticator_ = std::move(authenticator);
}

std::shared_ptr<const RequestAuthenticator> CirrovaTransport::Authenticator() const {
    std::lock_guard lock(authMutex_);
    return authenticator_;
}

Engine::Task<CirrovaResponse> CirrovaTransport::SendRequest(Engine::CancellationToken token, Rpc::RestRequest request,
                                                            RequestOptions options) {
    // The authorisation current now stays with this request, whatever happens meanwhile.
    if (const auto authenticator = Authenticator()) request.AddHeader("Authorization", authenticator->HeaderValue);
    ChainNode finalTask = [](Engine::CancellationToken ct, Rpc::RestClient& client,
                             Rpc::RestRequest built) -> Engine::Task<CirrovaResponse> {
        CirrovaResponse response;
        try {
            Rpc::HttpResponse http = co_await client.ExecuteAsync(std::move(built), ct);
            response.StatusCode = http.StatusCode;
            response.Headers = std::move(http.Headers);
            response.Body = std::move(http.Body);
            response.IsSuccessful = http.IsSuccessStatusCode();
            if (!response.IsSuccessful)
                response.Error = std::make_exception_ptr(
                    Rpc::HttpRequestException(fmt::format("Request failed with status code {}", http.StatusCode)));
        } catch (...) {
            response.IsSuccessful = false;
            response.Error = std::current_exception();
        }
        co_return response;
    };
    ChainNode chain = RequestChain::MakeChain(options, std::move(finalTask));
    co_return co_await chain(std::move(token), *rest_, std::move(request));
}

Engine::Task<CirrovaResponse> CirrovaTransport::SendRequest(Engine::CancellationToken token, Rpc::RestRequest request) {
    CirrovaResponse response = co_await SendRequest(std::move(token), std::move(request), RequestOptions{});
    if (!response.IsSuccessful) RequestErrorHandle(response);
    co_return response;
}

void CirrovaTransport::RequestErrorHandle(const CirrovaResponse& response) {
    std::optional<CirrovaError> record;
    try {
        const nlohmann::json body = DeserializeResponse(response.Body);
        if (body.is_object()) {
            CirrovaError error;
            // A record's members are texts; a member of another type makes the body no record.
            if (const auto code = body.find("code"); code != body.end() && !code->is_null())
                error.Code = code->get<std::string>();
            if (const auto message = body.find("message"); message != body.end() && !message->is_null())
                error.Message = message->get<std::string>();
            record = std::move(error);
        }
    } catch (...) {
        record.reset();
    }
    if (record) throw CirrovaException(*record, response.Error);
    if (response.Error) {
        try {
            std::rethrow_exception(response.Error);
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (...) {
            throw CirrovaException(response.Error);
        }
    }
    throw CirrovaException();
}

nlohmann::json CirrovaTransport::DeserializeResponse(const std::string& body) {
    if (body.empty()) throw NullReferenceException();
    nlohmann::json json = nlohmann::json::parse(body);
    if (json.is_null()) throw NullReferenceException();
    return json;
}

nlohmann::json CirrovaTransport::EnvelopeData(const nlohmann::json& envelope) {
    if (!envelope.is_object()) throw nlohmann::json::type_error::create(302, "the answer is not an envelope", &envelope);
    CirrovaError error;
    const auto code = envelope.find("code");
    const bool hasCode = code != envelope.end() && !code->is_null();
    if (hasCode) error.Code = code->get<std::string>();
    if (const auto message = envelope.find("message"); message != envelope.end() && !message->is_null())
        error.Message = message->get<std::string>();
    // A missing code is not "OK".
    if (!hasCode || error.Code != CirrovaErrors::OK) throw CirrovaException(error);
    const auto data = envelope.find("data");
    return data == envelope.end() ? nlohmann::json() : *data;
}

Engine::Task<nlohmann::json> CirrovaTransport::SendRequestAndDeserialize(Engine::CancellationToken token,
                                                                         Rpc::RestRequest request,
                                                                         RequestOptions options) {
    CirrovaResponse response = co_await SendRequest(std::move(token), std::move(request), std::move(options));
    if (!response.IsSuccessful) RequestErrorHandle(response);
    co_return DeserializeResponse(response.Body);
}

Engine::Task<nlohmann::json> CirrovaTransport::SendRequestAndDeserializeBaseResponse(Engine::CancellationToken token,
                                                                                     Rpc::RestRequest request,
                                                                                     RequestOptions options) {
    const nlohmann::json envelope =
        co_await SendRequestAndDeserialize(std::move(token), std::move(request), std::move(options));
    co_return EnvelopeData(envelope);
}

} // namespace Integration
