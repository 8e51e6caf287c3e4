#include "src/Integration/Oidc/OidcModels.h"

#include "engine/core/Log.h"
#include "src/Rpc/HTTP.h"
#include "src/Util/Base64UrlUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Integration::Oidc {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::int32_t JsonInt(const nlohmann::json& object, std::string_view name) {
    const auto& value = JsonMember(object, name);
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX)
            return static_cast<std::int32_t>(v);
    }
    return 0;
}

std::string Text(const nlohmann::json& object, std::string_view name) { return JsonText(object, name).value_or(""); }

nlohmann::ordered_json OrNull(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Standard Base64 (with padding) of "user:password".
std::string Base64Basic(const std::string& user, const std::string& password) {
    std::string out = Util::Base64UrlUtils::Encode(user + ":" + password);
    for (char& c : out)
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    out.append((4 - out.size() % 4) % 4, '=');
    return out;
}

} // namespace

const nlohmann::json& JsonMember(const nlohmann::json& object, std::string_view name) {
    static const nlohmann::json null;
    if (!object.is_object())
        return null;
    if (const auto it = object.find(name); it != object.end())
        return *it;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameIgnoringCase(it.key(), name))
            return *it;
    return null;
}

std::optional<std::string> JsonText(const nlohmann::json& object, std::string_view name) {
    const auto& value = JsonMember(object, name);
    if (value.is_string())
        return value.get<std::string>();
    return std::nullopt;
}

std::string OidcErrors::ResponseMessage(const Rpc::HttpResponse& response) {
    if (!response.ReasonPhrase.empty())
        return fmt::format("Request failed with status code {} ({})", response.StatusCode, response.ReasonPhrase);
    return fmt::format("Request failed with status code {}", response.StatusCode);
}

OpenIDServerConfiguration OpenIDServerConfiguration::FromJson(const nlohmann::json& j) {
    return {JsonText(j, "issuer"),         JsonText(j, "authorization_endpoint"),
            JsonText(j, "token_endpoint"), JsonText(j, "userinfo_endpoint"),
            JsonText(j, "device_authorization_endpoint"), JsonText(j, "jwks_uri")};
}

Token Token::FromJson(const nlohmann::json& j) {
    return {Text(j, "token_type"), JsonInt(j, "expires_in"), Text(j, "access_token"), Text(j, "scope"),
            Text(j, "refresh_token")};
}

nlohmann::ordered_json Token::ToJson() const {
    nlohmann::ordered_json j;
    j["token_type"] = TokenType;
    j["expires_in"] = ExpiresIn;
    j["access_token"] = AccessToken;
    j["scope"] = Scope;
    j["refresh_token"] = RefreshToken;
    return j;
}

nlohmann::json Token::GetClaims() const {
    std::vector<std::string_view> pieces;
    std::string_view rest = AccessToken;
    for (;;) {
        const auto dot = rest.find('.');
        pieces.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos)
            break;
        rest.remove_prefix(dot + 1);
    }
    if (pieces.size() != 3)
        throw std::invalid_argument("Steps must be 3 elements (Parameter 'AccessToken')");
    nlohmann::json claims;
    try {
        claims = nlohmann::json::parse(Util::Base64UrlUtils::Decode(pieces[1]));
    } catch (const std::exception&) {
        throw std::invalid_argument("invalid jwt claims");
    }
    if (!claims.is_object())
        throw std::invalid_argument("invalid jwt claims");
    return claims;
}

DateTimeOffset Token::GetExpiration() const {
    const nlohmann::json claims = GetClaims();
    const auto it = claims.find("exp");
    if (it == claims.end() || !it->is_number())
        throw std::invalid_argument("invalid jwt claims (Parameter 'AccessToken')");
    return DateTimeOffset(std::chrono::seconds(it->get<std::int64_t>()));
}

ErrorResponse ErrorResponse::FromJson(const nlohmann::json& j) {
    return {Text(j, "error"), JsonText(j, "error_description")};
}

std::string ErrorResponseException::MakeMessage(const ErrorResponse& error) {
    if (!error.ErrorDescription || error.ErrorDescription->empty())
        return error.Error;
    return error.Error + ": " + *error.ErrorDescription;
}

UserInfo UserInfo::FromJson(const nlohmann::json& j) {
    return {JsonText(j, "sub"), JsonText(j, "name"), JsonText(j, "zoneinfo"), JsonText(j, "preferred_username"),
            JsonText(j, "email"), JsonMember(j, "locale")};
}

Jwks Jwks::FromJson(const nlohmann::json& j) {
    Jwks set;
    const auto& keys = JsonMember(j, "keys");
    if (keys.is_array())
        for (const auto& k : keys)
            set.Keys.push_back({JsonText(k, "use"), JsonText(k, "kty"), JsonText(k, "kid"), JsonText(k, "alg"),
                                JsonText(k, "n"), JsonText(k, "e"), JsonText(k, "crv"), JsonText(k, "x")});
    return set;
}

Rpc::RestRequest ExchangeAccessTokenRequest::BuildRequest() const {
    std::vector<std::pair<std::string, std::string>> form{{"grant_type", GrantType}};
    const bool confidential = !ClientSecret.empty();
    if (!confidential)
        form.emplace_back("client_id", ClientID);
    if (GrantType == AuthorizationCodeGrant) {
        form.emplace_back("redirect_uri", RedirectUri.value_or(""));
        form.emplace_back("code", Code.value_or(""));
        form.emplace_back("code_verifier", CodeVerifier.value_or(""));
    } else if (GrantType == RefreshTokenGrant) {
        form.emplace_back("refresh_token", RefreshToken.value_or(""));
    } else if (GrantType == DeviceCodeGrant) {
        form.emplace_back("device_code", DeviceCode.value_or(""));
    } else {
        throw std::invalid_argument("Invalid grant type.");
    }
    Rpc::RestRequest request(TokenEndpoint, "POST");
    request.AddFormBody(form);
    if (confidential)
        // RFC 6749 section 2.3.1: both parts form-encoded before they are joined.
        request.AddHeader("Authorization", "Basic " + Base64Basic(Rpc::RestClient::FormUrlEncode(ClientID),
                                                                  Rpc::RestClient::FormUrlEncode(ClientSecret)));
    return request;
}

namespace {

// Sends request through the shared HTTP client. An unsuccessful answer goes to onFailure (which
// may throw a better error) and then fails with the shared text; the body of a success is parsed
// and must not be JSON null.
Engine::Task<nlohmann::json> Send(Rpc::RestRequest request, void (*onFailure)(const Rpc::HttpResponse&)) {
    Rpc::HttpResponse response;
    try {
        response = co_await Rpc::HTTP::Client().ExecuteAsync(std::move(request));
    } catch (const Rpc::HttpRequestException& e) {
        throw std::runtime_error(std::string(OidcErrors::Failed) + e.what());
    }
    if (!response.IsSuccessStatusCode()) {
        onFailure(response);
        throw std::runtime_error(std::string(OidcErrors::Failed) + OidcErrors::ResponseMessage(response));
    }
    if (response.Body.empty())
        throw std::runtime_error(OidcErrors::NoContent);
    nlohmann::json body = nlohmann::json::parse(response.Body);
    if (body.is_null())
        throw std::runtime_error(OidcErrors::NotReadable);
    co_return body;
}

} // namespace

Engine::Task<Token> ExchangeAccessTokenRequest::ExchangeAccessToken() const {
    const nlohmann::json body = co_await Send(BuildRequest(), [](const Rpc::HttpResponse& response) {
        // An OAuth error body says why; anything else gets the shared text.
        if (response.Body.empty())
            return;
        const nlohmann::json error = nlohmann::json::parse(response.Body, nullptr, false);
        if (error.is_object())
            throw ErrorResponseException(ErrorResponse::FromJson(error));
    });
    if (!body.is_object())
        throw std::runtime_error(OidcErrors::NotReadable);
    co_return Token::FromJson(body);
}

std::string ExchangeAccessTokenRequest::ToJson() const {
    nlohmann::ordered_json j;
    j["token_endpoint"] = TokenEndpoint;
    j["grant_type"] = GrantType;
    j["client_id"] = ClientID;
    j["client_secret"] = ClientSecret;
    j["redirect_uri"] = OrNull(RedirectUri);
    j["code"] = OrNull(Code);
    j["code_verifier"] = OrNull(CodeVerifier);
    j["refresh_token"] = OrNull(RefreshToken);
    j["device_code"] = OrNull(DeviceCode);
    return j.dump();
}

ExchangeAccessTokenRequest ExchangeAccessTokenRequest::FromJson(const std::string& json) {
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object())
        throw std::invalid_argument("Invalid JSON format for ExchangeAccessTokenRequest (Parameter 'json')");
    return {Text(j, "token_endpoint"), Text(j, "grant_type"), Text(j, "client_id"), Text(j, "client_secret"),
            JsonText(j, "redirect_uri"), JsonText(j, "code"), JsonText(j, "code_verifier"),
            JsonText(j, "refresh_token"), JsonText(j, "device_code")};
}

Engine::Task<nlohmann::json> SendForJson(Rpc::RestRequest request) {
    co_return co_await Send(std::move(request), [](const Rpc::HttpResponse& response) {
        if (!response.Body.empty())
            Engine::Log::Info("OpenID request failed: {}", response.Body.substr(0, 1024));
    });
}

} // namespace Integration::Oidc
