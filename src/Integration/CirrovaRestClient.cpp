// Integration::RestCirrovaClient: requests and answers of the account, save, score, replay,
// leaderboard, configuration and telemetry endpoints.
#include "src/Integration/CirrovaRestClient.h"
#include "src/Integration/CirrovaSignIn.h"

#include "src/Rpc/NetworkTimeouts.h"
#include "engine/core/Log.h"
#include "src/Translation/LanguageManager.h"

#include <fmt/format.h>

#include <cctype>
#include <random>
#include <stdexcept>

namespace Integration {

namespace {

// Builds the service's requests and keeps their authorisation in step with the sign-in. The typed
// endpoint methods hand their request to Envelope, which unwraps the answer's data and converts
// it; configuration, save upload, telemetry and file download take their own way. SetToken and
// Logout decide which authenticator transport_ carries. AttachCredentials loads the stored sign-in
// and creates session_, whose callbacks lead back into this object to refresh and apply tokens.
// Until it has run the session methods do nothing, and without AttachOidc no refresh can succeed.
std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// The same request with another method (the builders give GET and POST).
Rpc::RestRequest WithMethod(const Rpc::RestRequest& built, std::string method) {
    // Everything the builder set has to be copied by hand here. Body and timeout are optional and
    // copied only when present; a new property of RestRequest that is not added here would be lost
    // in PATCH requests and the save upload.
    Rpc::RestRequest request(built.Resource(), std::move(method));
    for (const auto& [name, value] : built.Query()) request.AddQueryParameter(name, value);
    for (const auto& [name, value] : built.Headers().Fields()) request.AddHeader(name, value);
    if (built.Body()) request.AddBody(*built.Body(), built.ContentType());
    if (built.Timeout()) request.SetTimeout(*built.Timeout());
    request.SetMaxBodyBytes(built.MaxBodyBytes());
    return request;
}

std::string Boundary() {
    // One generator for each thread, seeded on first use, so concurrent uploads need no lock. The
    // result is the fixed prefix followed by 32 hexadecimal digits.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return fmt::format("----OrvaneForm{:016x}{:016x}", random(), random());
}

} // namespace

RestCirrovaClient::RestCirrovaClient(std::shared_ptr<Rpc::RestClient> rest, std::string apiEndpoint,
                                     std::string token, std::string tokenType)
    : transport_(std::move(rest), std::move(apiEndpoint)) {
    SetToken(token, tokenType);
}

// rest is passed on as a copy, not moved: the same argument list reads its BaseUrl, and the order
// in which arguments are evaluated is not fixed.
RestCirrovaClient::RestCirrovaClient(std::shared_ptr<Rpc::RestClient> rest, std::string token)
    : RestCirrovaClient(rest, rest->Options().BaseUrl, std::move(token)) {}

// Drops the authorisation and sets the flag that makes SetToken return early, so a later sign-in
// or token refresh cannot put an authenticator back.
void RestCirrovaClient::OutOfDateDisable() {
    transport_.SetAuthenticator(nullptr);
    outOfDateDisable_ = true;
}

// Both texts are trimmed, since a stray line break would end up inside the header: "Bearer " and "
// abc\n" give "Bearer abc". A token that is empty or only white space removes the authenticator,
// which is how AttachCredentials signs out.
void RestCirrovaClient::SetToken(const std::string& accessToken, const std::string& tokenType) {
    if (outOfDateDisable_) {
        Engine::Log::Info("[Cirrova] client is disabled due to out-of-date, skipping auth update");
        return;
    }
    const std::string access = Trim(accessToken);
    if (access.empty()) {
        transport_.SetAuthenticator(nullptr);
        return;
    }
    auto authenticator = std::make_shared<RequestAuthenticator>();
    authenticator->HeaderValue = Trim(tokenType) + " " + access;
    transport_.SetAuthenticator(std::move(authenticator));
}

// Makes any text fit for a single path segment, working byte by byte. Letters, digits and "-_.~"
// stay; every other byte becomes a percent sign and two upper-case hexadecimal digits. An id "a/b
// c" becomes "a%2Fb%20c", so its slash cannot add a path level.
std::string RestCirrovaClient::EncodePathSegment(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    // "." and ".." are path steps, not names: escape them so they stay one segment.
    if (out == ".") return "%2E";
    if (out == "..") return "%2E%2E";
    return out;
}

std::string RestCirrovaClient::BuildReplayHeadUrl(std::string replayIdAndQuery) {
    const std::string_view text = replayIdAndQuery;
    // The path rules stop at the first "?" or "#", so a query may hold colons, percent signs and
    // double slashes. Without either mark the whole text is the path.
    const std::string_view path = text.substr(0, text.find_first_of("?#"));
    const auto refuse = [&](const char* why) {
        throw std::invalid_argument(fmt::format("Not a replay address ({}).", why));
    };
    if (path.rfind("v1/", 0) != 0) refuse("not under v1/");
    if (path.find(':') != std::string_view::npos || path.find("//") != std::string_view::npos) refuse("scheme or host");
    // Percent signs are refused altogether, because an escaped step such as "%2E%2E" would not
    // match the plain segment comparison below.
    if (path.find('\\') != std::string_view::npos || path.find('%') != std::string_view::npos) refuse("escaped path");
    std::size_t start = 0;
    // The comparison includes the end of the path, so the last segment is checked too. For the
    // final one end equals the path's size, and start then moves one past it and ends the loop.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == ".." || segment == ".") refuse("path steps");
        start = end + 1;
    }
    // Runs over the whole text, query included, unlike the rules above.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F || c == ' ') refuse("control characters");
    return replayIdAndQuery;
}

// The common way of the typed endpoints: the transport unwraps the answer, and get finds the
// from_json overload of T. Null data throws here, before the conversion, so callers see one
// distinct error for an answer without content.
template <typename T>
Engine::Task<T> RestCirrovaClient::Envelope(Engine::CancellationToken token, Rpc::RestRequest request) {
    const nlohmann::json data =
        co_await transport_.SendRequestAndDeserializeBaseResponse(std::move(token), std::move(request));
    if (data.is_null()) throw NullReferenceException("The service's answer holds no data.");
    co_return data.get<T>();
}

// The callbacks given to session_ hold a plain this, so the session is disposed before any member
// they use is destroyed.
RestCirrovaClient::~RestCirrovaClient() {
    if (session_) session_->Dispose();
}

// Signs in with the stored token if there is one, then builds a session around this object.
// credentials_ is set first because both the token lookup and the callbacks use it.
void RestCirrovaClient::AttachCredentials(std::shared_ptr<CirrovaCredentialManager> credentials) {
    credentials_ = std::move(credentials);
    try {
        const Token token = credentials_->GetCredential();
        SetToken(token.AccessToken, token.TokenType);
    } catch (const std::exception&) {
        // No stored sign-in (or an unreadable one): signed out.
        SetToken("");
    }
    CirrovaSession::Seams seams;
    seams.IsLogin = [this] { return IsLogin(); };
    seams.StoredToken = [this]() -> std::optional<Token> {
        try {
            return credentials_->GetCredential();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    // Until a sign-in provider is attached nothing refreshes.
    seams.OidcEnabled = [this] { return oidc_ && oidc_->Enabled(); };
    seams.Refresh = [this](std::string refreshToken) -> Engine::Task<Token> { return RefreshThroughOidc(std::move(refreshToken)); };
    seams.Apply = [this](const Token& token) { UpdateOidcSession(token); };
    session_ = std::make_unique<CirrovaSession>(std::move(seams));
}

void RestCirrovaClient::AttachOidc(std::shared_ptr<Oidc::OidcClient> oidc) { oidc_ = std::move(oidc); }

// Trades the refresh token for a new one. A refusal of the grant signs the player out and throws
// TokenRevokedError; other errors pass to the caller and leave the stored sign-in in place, so a
// network failure does not cost the player the account session.
Engine::Task<Token> RestCirrovaClient::RefreshThroughOidc(std::string refreshToken) {
    // The local copy keeps the provider alive across the await, even if AttachOidc replaces the
    // member meanwhile.
    std::shared_ptr<Oidc::OidcClient> oidc = oidc_;
    if (!oidc) throw std::runtime_error("No sign-in provider.");
    bool refused = false;
    Oidc::Token fresh;
    try {
        fresh = co_await oidc->RefreshToken(refreshToken).ExchangeAccessToken();
    } catch (const Oidc::ErrorResponseException& e) {
        // The provider refused the grant itself: this sign-in can never be refreshed again.
        if (e.BaseResponseException().Error != "invalid_grant") throw;
        refused = true;
    }
    if (refused) {
        Engine::Log::Warning("[Cirrova] The sign-in provider refused the refresh token; signing out");
        Logout();
        throw CirrovaException(CirrovaErrors::TokenRevokedError, "The sign-in can no longer be refreshed.");
    }
    Token token;
    token.TokenType = fresh.TokenType;
    // A lifetime of 0 or less leaves the default of Token in place, as TokenFromOidc does.
    if (fresh.ExpiresIn > 0) token.ExpiresIn = fresh.ExpiresIn;
    token.AccessToken = fresh.AccessToken;
    token.Scope = fresh.Scope;
    token.RefreshToken = fresh.RefreshToken;
    co_return token;
}

// Stores the token, puts it in the request header, and only then tells the session, so the session
// is not notified before requests can use the new token.
void RestCirrovaClient::UpdateOidcSession(const Token& token) {
    if (credentials_) credentials_->UpdateCredential(token);
    SetToken(token.AccessToken, token.TokenType);
    if (session_) session_->NoteTokenApplied();
}

// Removes the authorisation before publishing, so listeners of the event already find the client
// signed out.
void RestCirrovaClient::Logout() {
    transport_.SetAuthenticator(nullptr);
    if (credentials_) credentials_->RemoveCredential();
    CirrovaSignInEvents::Publish(false);
}

void RestCirrovaClient::StartSessionDaemon() {
    // daemon_ doubles as the started mark: a second call finds it set and does not start another
    // loop.
    if (session_ && !daemon_) daemon_ = session_->StartSessionDaemon();
}

void RestCirrovaClient::EmitRefreshSession() {
    if (session_) session_->EmitRefreshSession();
}

Engine::Task<> RestCirrovaClient::RefreshSession(Engine::CancellationToken) {
    if (session_) co_await session_->RefreshSession();
}
Engine::Task<GardenItemList> RestCirrovaClient::GetGardenItemList() {
    auto fetch = GetGardenItems();
    const GameGardenItemList<GameGardenItem> items = co_await std::move(fetch);
    GardenItemList list;
    for (const auto& [id, item] : items.List) list.List[id] = GardenItem{id, item.Name};
    co_return list;
}

Engine::Task<GardenItemList> RestCirrovaClient::GetGardenPlantList() {
    auto fetch = GetGardenPlants();
    const GameGardenItemList<GameGardenPlant> plants = co_await std::move(fetch);
    GardenItemList list;
    for (const auto& [id, plant] : plants.List) list.List[id] = GardenItem{id, plant.Name};
    co_return list;
}

// Returns the ids of the items the player owns at least one of. When neither the service nor the
// stored copy delivers, the service's own error is thrown again.
Engine::Task<std::vector<std::uint32_t>> RestCirrovaClient::FetchUserItems(Engine::CancellationToken token) {
    // The signed answer refreshes the stored copy; without the service the stored copy answers
    // while it verifies, is in its window and is this account's.
    std::optional<GameGarden> garden;
    std::exception_ptr failure;
    try {
        auto fetch = GetPlayerInventory(token);
        garden = co_await std::move(fetch);
    } catch (const Engine::OperationCanceledException&) {
        // A cancellation asked for by the caller ends the call. One that arose elsewhere, with
        // this token untouched, counts as a failed request and falls back to the stored copy.
        if (token.IsCancellationRequested()) throw;
        failure = std::current_exception();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!garden) {
        garden = GetPlayerOfflineInventory();
        // failure is set here, because garden stays empty only when one of the handlers above ran.
        if (!garden) std::rethrow_exception(failure);
        Engine::Log::Warning("[Cirrova] The items come from the stored copy: the service did not answer");
    }
    std::vector<std::uint32_t> owned;
    for (const auto& [id, item] : garden->Items)
        if (item.Count > 0) owned.push_back(item.ItemId != 0 ? item.ItemId : id);
    co_return owned;
}

Engine::Task<double> RestCirrovaClient::GetPlayerReality(Engine::CancellationToken token) {
    // The service keeps the Reality of the cloud save in the save's description.
    auto fetch = GetSaveInfo(std::move(token));
    const GetSaveInfoResponse info = co_await std::move(fetch);
    // Parsing with exceptions off turns an empty or broken text into a discarded value, which is
    // no object. It therefore ends in the same exception as a missing or non-numeric member:
    // {"reality_value": 12.5} gives 12.5, the string "12.5" throws.
    const nlohmann::json meta = nlohmann::json::parse(info.Meta, nullptr, false);
    if (!meta.is_object() || !meta.contains("reality_value") || !meta["reality_value"].is_number())
        throw CirrovaException(CirrovaErrors::OK, "The cloud save carries no Reality.");
    co_return meta["reality_value"].get<double>();
}

Engine::Task<LeaderBoardInfoResp> RestCirrovaClient::GetChartLeaderboard(Engine::CancellationToken token,
                                                                         std::string chartId, bool withMyself,
                                                                         std::string mode, std::int32_t limit,
                                                                         std::int32_t offset) {
    Rpc::RestRequest request = transport_.BuildGetRequest("/v1/game/charts/" + EncodePathSegment(chartId) + "/leaderboard",
                                                          {{"with_myself", withMyself ? "true" : "false"},
                                                           {"mode", mode},
                                                           {"limit", std::to_string(limit)},
                                                           {"offset", std::to_string(offset)}});
    co_return co_await Envelope<LeaderBoardInfoResp>(std::move(token), std::move(request));
}

Engine::Task<UploadScoreResponse> RestCirrovaClient::UploadScore(Engine::CancellationToken token,
                                                                 UploadScoreRequest upload) {
    Rpc::RestRequest request = transport_.BuildPostRequest("v1/game/score", ToWire(upload));
    co_return co_await Envelope<UploadScoreResponse>(std::move(token), std::move(request));
}

Engine::Task<ScoreResponseModel> RestCirrovaClient::GetScoreById(Engine::CancellationToken token, std::string id) {
    co_return co_await Envelope<ScoreResponseModel>(std::move(token),
                                                    transport_.BuildGetRequest("v1/game/scores/" + EncodePathSegment(id)));
}

Engine::Task<ReplayInfoResponse> RestCirrovaClient::GetReplayInfo(Engine::CancellationToken token, std::string id) {
    co_return co_await Envelope<ReplayInfoResponse>(std::move(token),
                                                    transport_.BuildGetRequest("v1/game/replays/" + EncodePathSegment(id)));
}

Engine::Task<UserResponse> RestCirrovaClient::GetCurrentUser(Engine::CancellationToken token) {
    co_return co_await Envelope<UserResponse>(std::move(token), transport_.BuildGetRequest("v1/user"));
}

Engine::Task<CommonResult> RestCirrovaClient::SetUserNickname(std::string nickname) {
    nlohmann::ordered_json body{{"nickname", nickname}};
    // Built as a POST to get the JSON body, then copied with the method the user endpoint expects.
    Rpc::RestRequest request = WithMethod(transport_.BuildPostRequest("v1/user", body), "PATCH");
    co_return co_await Envelope<CommonResult>(Engine::CancellationToken{}, std::move(request));
}

Engine::Task<CommonResult> RestCirrovaClient::SetUserReplayVisibility(ReplayVisibility visibility) {
    nlohmann::ordered_json body{{"replay_visibility", SerializeReplayVisibility(visibility)}};
    Rpc::RestRequest request = WithMethod(transport_.BuildPostRequest("v1/user", body), "PATCH");
    co_return co_await Envelope<CommonResult>(Engine::CancellationToken{}, std::move(request));
}

Engine::Task<GetSaveInfoResponse> RestCirrovaClient::GetSaveInfo(Engine::CancellationToken token) {
    co_return co_await Envelope<GetSaveInfoResponse>(std::move(token), transport_.BuildGetRequest("v1/game/save/info"));
}

Engine::Task<DownloadSaveResponse> RestCirrovaClient::DownloadSave(Engine::CancellationToken token) {
    co_return co_await Envelope<DownloadSaveResponse>(std::move(token), transport_.BuildGetRequest("v1/game/save"));
}

// Sends the save and its description as two form parts, "file" and "meta", assembled by hand. The
// service's answer data is not read; completion without an exception is the result.
Engine::Task<> RestCirrovaClient::UpdateSave(Engine::CancellationToken token, std::string save, std::string metaJson) {
    Rpc::RestRequest request = WithMethod(transport_.BuildGetRequest("v1/game/save"), "POST");
    const std::string boundary = Boundary();
    std::string body;
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"file\"\r\n";
    body += "Content-Type: application/octet-stream\r\n\r\n";
    // The bytes go in raw, without Base64, as std::string may hold zero bytes. Each delimiter
    // below begins with its own line break, which is not part of the content before it.
    body += save;
    body += "\r\n--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"meta\"\r\n\r\n";
    body += metaJson;
    // The two dashes after the boundary mark the end of the form; without them the body counts as
    // unfinished.
    body += "\r\n--" + boundary + "--\r\n";
    request.AddBody(std::move(body), "multipart/form-data; boundary=" + boundary);
    co_await transport_.SendRequest(std::move(token), std::move(request));
}

// Skips Envelope and returns the data as it came, so null is possible and the caller has to deal
// with it.
Engine::Task<nlohmann::json> RestCirrovaClient::GetConfig(Engine::CancellationToken token, RequestOptions options) {
    Rpc::RestRequest request = transport_.BuildGetRequest("v1/game/config");
    if (const auto timeout = Rpc::NetworkTimeouts::OnlineConfiguration()) request.SetTimeout(*timeout);
    co_return co_await transport_.SendRequestAndDeserializeBaseResponse(std::move(token), std::move(request),
                                                                        std::move(options));
}

Engine::Task<> RestCirrovaClient::UploadDeviceInfo(Engine::CancellationToken token, nlohmann::ordered_json record) {
    Rpc::RestRequest request = transport_.BuildPostRequest("v1/game/telemetry/device_info", record);
    try {
        co_await transport_.SendRequest(std::move(token), std::move(request));
    } catch (...) {
        // Telemetry never fails its caller.
    }
}

// Fetches raw bytes from a full address, so it uses the REST client directly instead of the
// envelope methods. A status outside the success range throws with the number as its code, such as
// "404"; a success with an empty body throws "NoBytes", so a returned string is never empty.
Engine::Task<std::string> RestCirrovaClient::DownloadFile(Engine::CancellationToken token, std::string url) {
    Rpc::RestRequest request(std::move(url));
    // Sets the limit meant for downloads on this request in place of the request's default.
    request.SetMaxBodyBytes(Rpc::HttpRequest::DownloadMaxBodyBytes);
    if (const auto timeout = Rpc::NetworkTimeouts::Download()) request.SetTimeout(*timeout);
    const Rpc::HttpResponse response = co_await transport_.Rest().ExecuteAsync(std::move(request), token);
    if (!response.IsSuccessStatusCode())
        throw CirrovaException(std::to_string(response.StatusCode), Translation::Lang::Get("general.downloadable_file.download.fail"));
    if (response.Body.empty()) throw CirrovaException("NoBytes", "Error downloading file, no bytes received");
    co_return response.Body;
}

} // namespace Integration
