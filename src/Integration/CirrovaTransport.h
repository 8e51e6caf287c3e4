// Integration::CirrovaTransport: how a request of the online service is addressed, authorised,
// sent through the per-call request options, and how a failed exchange becomes an error; the
// response envelope {code, message, data} of every answer.
#pragma once

#include "src/Integration/Cirrova.h"
#include "src/Rpc/RestClient.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Integration {

// A successful answer without a body, or whose JSON is null; also a missing stored value.
class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(const std::string& message = {}) : std::runtime_error(message) {}
};

// The raw outcome of one exchange: never thrown, always delivered.
struct CirrovaResponse {
    // A completed exchange with a 2xx status.
    bool IsSuccessful = false;
    int StatusCode = 0;
    Rpc::HttpHeaders Headers;
    std::string Body;
    // What failed: for an error status an Rpc::HttpRequestException "Request failed with status
    // code <n>"; a cancellation for a time-out or a cancelled token; the transport's failure.
    std::exception_ptr Error;
};

// The authorisation of a signed-in client: the header value "<type> <access token>". A new object
// per sign-in change; its identity marks the session (cached values compare it).
struct RequestAuthenticator {
    std::string HeaderValue;
};

class CirrovaTransport;

// One link of the request chain: the rest of the chain or the final send.
using ChainNode = std::function<Engine::Task<CirrovaResponse>(Engine::CancellationToken, Rpc::RestClient&,
                                                               Rpc::RestRequest)>;

// A per-call request option: may change the request, must call next as a transport would, and
// may look at or replace the response.
class IOptionDelegate {
public:
    virtual ~IOptionDelegate() = default;
    virtual Engine::Task<CirrovaResponse> Invoke(Engine::CancellationToken token, Rpc::RestClient& client,
                                                 Rpc::RestRequest request, ChainNode next) = 0;
};

using RequestOptions = std::vector<std::shared_ptr<IOptionDelegate>>;

// Asks the service to sign its answer ("X-Cirrova-Signature-Request: true") and captures the
// signature header and the raw body; a signature error, or no signature, sets IsError. One per call.
class WithSignature final : public IOptionDelegate {
public:
    Engine::Task<CirrovaResponse> Invoke(Engine::CancellationToken token, Rpc::RestClient& client,
                                         Rpc::RestRequest request, ChainNode next) override;
    bool IsError = false;
    std::string Signature;
    std::optional<std::string> Body;
};

struct RequestChain {
    // The node that runs options around finalTask, the first option outermost.
    static ChainNode MakeChain(const RequestOptions& options, ChainNode finalTask);
};

class CirrovaTransport {
public:
    // rest sends every request (the shared HTTP client in the game); apiEndpoint is the API base,
    // kept with every trailing "/" removed.
    CirrovaTransport(std::shared_ptr<Rpc::RestClient> rest, std::string apiEndpoint);

    const std::string& ApiEndpoint() const { return apiEndpoint_; }
    // The base, one "/", and the resource without its leading "/".
    std::string BuildUrl(std::string_view resource) const;
    // GET of BuildUrl(url) with the query pairs in order (values URL-encoded) and the general
    // time-out of the network settings, read now.
    Rpc::RestRequest BuildGetRequest(std::string_view url,
                                     const std::vector<std::pair<std::string, std::string>>& query = {}) const;
    // The same as POST with body as compact JSON text, written as it stands (nulls kept).
    Rpc::RestRequest BuildPostRequest(std::string_view url, const nlohmann::ordered_json& body,
                                      const std::vector<std::pair<std::string, std::string>>& query = {}) const;

    // The authorisation the next requests carry; none: signed out.
    void SetAuthenticator(std::shared_ptr<const RequestAuthenticator> authenticator);
    std::shared_ptr<const RequestAuthenticator> Authenticator() const;

    // Sends through the options; the outcome as it came, never checked.
    Engine::Task<CirrovaResponse> SendRequest(Engine::CancellationToken token, Rpc::RestRequest request,
                                              RequestOptions options);
    // The response of a successful exchange; an unsuccessful one raises (RequestErrorHandle).
    Engine::Task<CirrovaResponse> SendRequest(Engine::CancellationToken token, Rpc::RestRequest request);
    // Raises what describes a failed exchange: the service's error record as CirrovaException
    // (the transport failure inside), else a cancellation unchanged, else "unknown error", else
    // the default CirrovaException.
    [[noreturn]] static void RequestErrorHandle(const CirrovaResponse& response);

    // The body of a successful exchange as JSON; an empty body or null raises
    // NullReferenceException, unreadable JSON the reader's error.
    Engine::Task<nlohmann::json> SendRequestAndDeserialize(Engine::CancellationToken token, Rpc::RestRequest request,
                                                           RequestOptions options = {});
    // The envelope's "data" (null when absent); an envelope whose "code" is not "OK" raises
    // CirrovaException from it.
    Engine::Task<nlohmann::json> SendRequestAndDeserializeBaseResponse(Engine::CancellationToken token,
                                                                       Rpc::RestRequest request,
                                                                       RequestOptions options = {});
    static nlohmann::json DeserializeResponse(const std::string& body);
    // The envelope check on a read body.
    static nlohmann::json EnvelopeData(const nlohmann::json& envelope);

    Rpc::RestClient& Rest() const { return *rest_; }

private:
    std::shared_ptr<Rpc::RestClient> rest_;
    std::string apiEndpoint_;
    mutable std::mutex authMutex_;
    std::shared_ptr<const RequestAuthenticator> authenticator_;
};

} // namespace Integration
