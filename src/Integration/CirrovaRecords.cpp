// Integration::PostLogRecord: the debug-log upload.
#include "src/Integration/CirrovaRecords.h"

#include "src/Rpc/HttpMessage.h"
#include "src/Rpc/Redaction.h"

#include "engine/core/Log.h"

#include <exception>
#include <utility>

namespace Integration {

// Sends one debug record and turns whatever happens into an HttpAnswer: PostLogRecord awaits the
// transfer, names the status through HttpStatusName, and maps exceptions to status 0 with a name
// of their own.
std::string HttpStatusName(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "NoContent";
    case 400: return "BadRequest";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "NotFound";
    case 405: return "MethodNotAllowed";
    case 408: return "RequestTimeout";
    case 409: return "Conflict";
    case 413: return "RequestEntityTooLarge";
    case 415: return "UnsupportedMediaType";
    case 429: return "TooManyRequests";
    case 500: return "InternalServerError";
    case 501: return "NotImplemented";
    case 502: return "BadGateway";
    case 503: return "ServiceUnavailable";
    case 504: return "GatewayTimeout";
    // A code without a name comes back as digits, so 418 gives "418".
    default: return std::to_string(status);
    }
}

Engine::Task<Util::LogUtils::HttpAnswer> PostLogRecord(Rpc::RestClient& rest, std::string origin, std::string path,
                                                       std::string body) {
    Rpc::RestRequest request(origin + path, "POST");
    request.AddBody(std::move(body), "text/plain; charset=utf-8");
    Util::LogUtils::HttpAnswer answer;
    try {
        auto send = rest.ExecuteAsync(std::move(request));
        const Rpc::HttpResponse response = co_await std::move(send);
        answer.StatusCode = response.StatusCode;
        answer.StatusName = HttpStatusName(response.StatusCode);
        answer.StatusText = response.ReasonPhrase;
    } catch (const Rpc::HttpTimeoutException& e) {
        answer = {0, "RequestTimeout", e.what()};
    } catch (const std::exception& e) {
        answer = {0, "ConnectionFailed", e.what()};
    }
    // Status 0 also falls below 200, so a transfer without an answer is logged like a 404 is,
    // while a 204 stays silent. The warning does not change the result; the caller still has to
    // check the status.
    if (answer.StatusCode < 200 || answer.StatusCode > 299)
        Engine::Log::Warning("The debug record was not uploaded to {}: {} {}", Rpc::Redaction::Url(origin),
                             answer.StatusName, answer.StatusText);
    co_return answer;
}

} // namespace Integration
