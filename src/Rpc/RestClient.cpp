// The REST client: URLs, bodies and the headers every request carries.
#include "src/Rpc/RestClient.h"

#include "engine/core/Log.h"
#include "src/Rpc/Redaction.h"

#include <fmt/format.h>

namespace Rpc {

namespace {

// The JSON value without members (at any depth) whose value is null.
nlohmann::json WithoutNulls(const nlohmann::json& value) {
    // Only object members are dropped. A null array element stays, so later elements keep their
    // positions: {"a":null,"b":[null,{"c":null}]} becomes {"b":[null,{}]}.
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, member] : value.items()) {
            if (!member.is_null()) {
                out[key] = WithoutNulls(member);
            }
        }
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value) {
            out.push_back(WithoutNulls(element));
        }
        return out;
    }
    return value;
}

} // namespace

RestRequest& RestRequest::AddQueryParameter(std::string name, std::string value) {
    query_.emplace_back(std::move(name), std::move(value));
    return *this;
}

RestRequest& RestRequest::AddHeader(std::string name, std::string value) {
    headers_.Add(std::move(name), std::move(value));
    return *this;
}

RestRequest& RestRequest::AddJsonBody(const nlohmann::json& body) {
    // The dump is compact and leaves non-ASCII text unescaped. The replace handler puts U+FFFD in
    // place of invalid UTF-8, where the default handler would throw.
    return AddBody(WithoutNulls(body).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                   "application/json; charset=utf-8");
}

RestRequest& RestRequest::AddFormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        // Testing text for emptiness is enough to place the "&", because each pair adds at least
        // its "=".
        text += (text.empty() ? "" : "&") + RestClient::FormUrlEncode(name) + "=" + RestClient::FormUrlEncode(value);
    }
    return AddBody(std::move(text), "application/x-www-form-urlencoded");
}

// A request holds one body: a later AddBody, AddJsonBody or AddFormBody replaces both the bytes
// and the content type of an earlier one.
RestRequest& RestRequest::AddBody(std::string bytes, std::string contentType) {
    body_ = std::move(bytes);
    contentType_ = std::move(contentType);
    return *this;
}

RestRequest& RestRequest::SetMaxBodyBytes(std::size_t bytes) {
    maxBodyBytes_ = bytes;
    return *this;
}

RestRequest& RestRequest::SetTimeout(std::chrono::milliseconds timeout) {
    timeout_ = timeout;
    return *this;
}

std::string RestClient::FormUrlEncode(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The unsigned value keeps bytes above 127 at two hex digits. "a b&c" becomes "a+b%26c",
        // and "é" in UTF-8 becomes "%C3%A9".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')';
        if (plain) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += fmt::format("%{:02X}", u);
        }
    }
    return out;
}

RestClient::RestClient(std::shared_ptr<HttpMessageHandler> handler, RestClientOptions options)
    : handler_(std::move(handler)), options_(std::move(options)) {}

void RestClient::AddDefaultHeader(std::string name, std::string value) {
    // Set rather than Add, so giving the same default header again replaces its value.
    defaultHeaders_.Set(std::move(name), std::move(value));
}

// Assembles the transport request in a fixed order: URL, default headers, user agent,
// interceptors, then the request's own headers, body and limits. An interceptor therefore sees the
// URL and the client's headers, but not yet what the caller added or the body.
HttpRequest RestClient::BuildRequest(const RestRequest& request, const Engine::CancellationToken& token) const {
    HttpRequest out;
    out.Method = request.Method();
    const std::string& resource = request.Resource();
    // rfind with position 0 tests for a prefix. An absolute resource ignores BaseUrl, which lets
    // one client reach several hosts.
    const bool absolute = resource.rfind("http://", 0) == 0 || resource.rfind("https://", 0) == 0;
    if (absolute || options_.BaseUrl.empty()) {
        out.Url = resource;
    } else {
        std::string base = options_.BaseUrl;
        while (!base.empty() && base.back() == '/') {
            base.pop_back();
        }
        out.Url = base + (resource.empty() || resource.front() == '/' ? "" : "/") + resource;
    }
    std::string query;
    for (const auto& [name, value] : request.Query()) {
        query += (query.empty() ? "" : "&") + FormUrlEncode(name) + "=" + FormUrlEncode(value);
    }
    if (!query.empty()) {
        // A resource may bring its own query: "/items?a=1" with parameter b=2 becomes
        // "/items?a=1&b=2".
        out.Url += (out.Url.find('?') == std::string::npos ? "?" : "&") + query;
    }
    for (const auto& [name, value] : defaultHeaders_.Fields()) {
        out.Headers.Add(name, value);
    }
    if (!options_.UserAgent.empty()) {
        out.Headers.Set("User-Agent", options_.UserAgent);
    }
    for (const auto& interceptor : options_.Interceptors) {
        interceptor->BeforeRequest(out, token);
    }
    for (const auto& [name, value] : request.Headers().Fields()) {
        // Add keeps a default header of the same name beside the caller's. Both are in the list,
        // and HttpHeaders::Get returns the caller's because it is last.
        out.Headers.Add(name, value);
    }
    // An empty body that was set still counts as content and gets its Content-Type; a request
    // without a body gets neither.
    if (request.Body()) {
        out.Content = *request.Body();
        out.ContentHeaders.Set("Content-Type", request.ContentType());
    }
    out.Timeout = request.Timeout();
    out.MaxBodyBytes = request.MaxBodyBytes();
    return out;
}

// request is taken by value so that it outlives the suspension; its method is still needed for the
// log lines afterwards. BuildRequest runs outside the try block, so an exception from an
// interceptor reaches the caller without a log line here.
Engine::Task<HttpResponse> RestClient::ExecuteAsync(RestRequest request, Engine::CancellationToken token) {
    HttpRequest http = BuildRequest(request, token);
    // Taken before http is moved into SendAsync, since both log lines below need the URL.
    const std::string shown = Redaction::Url(http.Url);
    try {
        HttpResponse response = co_await handler_->SendAsync(std::move(http), token);
        // An error status is logged but still returned as a normal response, so callers must check
        // the status themselves.
        if (!response.IsSuccessStatusCode()) {
            Engine::Log::Info("HTTP {} {}: {} {}", request.Method(), shown, response.StatusCode, response.ReasonPhrase);
        }
        // Time-outs and cancellations are not HttpRequestException, so they pass to the caller
        // without the warning below.
        co_return response;
    } catch (const HttpRequestException& e) {
        Engine::Log::Warning("HTTP {} {} failed: {}", request.Method(), shown, Redaction::Text(e.what()));
        throw;
    }
}

} // namespace Rpc
