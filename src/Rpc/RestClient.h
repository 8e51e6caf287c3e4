// Rpc::RestClient: requests by resource path with query, form and JSON bodies over one back end.
#pragma once

#include "src/Rpc/HttpMessage.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Rpc {

// One request of the REST client: a resource (absolute URL, or a path under the base URL), its
// query parameters, headers and body.
class RestRequest {
public:
    explicit RestRequest(std::string resource, std::string method = "GET")
        : resource_(std::move(resource)), method_(std::move(method)) {}

    RestRequest& AddQueryParameter(std::string name, std::string value);
    RestRequest& AddHeader(std::string name, std::string value);
    // The JSON text of body without members whose value is null, no indentation, as
    // application/json.
    RestRequest& AddJsonBody(const nlohmann::json& body);
    // The fields form-URL-encoded, as application/x-www-form-urlencoded.
    RestRequest& AddFormBody(const std::vector<std::pair<std::string, std::string>>& fields);
    // Raw bytes with their content type.
    RestRequest& AddBody(std::string bytes, std::string contentType);
    RestRequest& SetTimeout(std::chrono::milliseconds timeout);
    // The largest body taken (HttpRequest::DefaultMaxBodyBytes unless set).
    RestRequest& SetMaxBodyBytes(std::size_t bytes);

    const std::string& Resource() const { return resource_; }
    const std::string& Method() const { return method_; }
    const std::vector<std::pair<std::string, std::string>>& Query() const { return query_; }
    const HttpHeaders& Headers() const { return headers_; }
    const std::optional<std::string>& Body() const { return body_; }
    const std::string& ContentType() const { return contentType_; }
    const std::optional<std::chrono::milliseconds>& Timeout() const { return timeout_; }
    std::size_t MaxBodyBytes() const { return maxBodyBytes_; }

private:
    std::string resource_;
    std::string method_;
    std::vector<std::pair<std::string, std::string>> query_;
    HttpHeaders headers_;
    std::optional<std::string> body_;
    std::string contentType_;
    std::optional<std::chrono::milliseconds> timeout_;
    std::size_t maxBodyBytes_ = HttpRequest::DefaultMaxBodyBytes;
};

// A hook called before each request is sent (the Accept-Language header is one).
class IRestInterceptor {
public:
    virtual ~IRestInterceptor() = default;
    virtual void BeforeRequest(HttpRequest& request, const Engine::CancellationToken& token) = 0;
};

struct RestClientOptions {
    // Joined with relative resources; may be empty when every resource is absolute.
    std::string BaseUrl;
    std::string UserAgent;
    std::vector<std::shared_ptr<IRestInterceptor>> Interceptors;
};

// Stamps every request with the user agent, the default headers and the interceptors' headers,
// and sends it through a back end it does not own. Safe to share between threads once set up.
class RestClient {
public:
    RestClient(std::shared_ptr<HttpMessageHandler> handler, RestClientOptions options);

    // Sent with every request; add them before the first send.
    void AddDefaultHeader(std::string name, std::string value);

    // The request as it goes to the back end.
    HttpRequest BuildRequest(const RestRequest& request, const Engine::CancellationToken& token = {}) const;
    Engine::Task<HttpResponse> ExecuteAsync(RestRequest request, Engine::CancellationToken token = {});

    const RestClientOptions& Options() const { return options_; }
    HttpMessageHandler& Handler() const { return *handler_; }

    // Form URL encoding: ASCII letters, digits and - _ . ! * ( ) stay, a space becomes '+',
    // every other byte is a %XX escape.
    static std::string FormUrlEncode(std::string_view text);

private:
    std::shared_ptr<HttpMessageHandler> handler_;
    RestClientOptions options_;
    HttpHeaders defaultHeaders_;
};

} // namespace Rpc
