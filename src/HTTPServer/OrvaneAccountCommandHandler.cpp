/*
 * Answers the posted result of a browser sign-in and passes it on at most once. Invoke turns a
 * request down at the first failing step: method, content type, JSON parsing, command type, an
 * earlier success, the shape of the state, and whether the sign-in still waits for it. The
 * accepted_ flag, guarded by the mutex, is what Finished reports and what answers later well-typed
 * commands with 409.
 */
#include "src/HTTPServer/OrvaneAccountCommandHandler.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace HTTPServer {

namespace {

// The text goes into the JSON unescaped, so it must contain no quotes, backslashes or control
// characters.
void JsonError(HttpResponse& response, int status, const char* error) {
    response.StatusCode = status;
    response.ContentType = "application/json";
    response.Body = std::string(R"({"error":")") + error + R"("})";
}

std::string TextMember(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// Null and an exception mean different answers in Invoke: null becomes 422, a parse error 400.
std::unique_ptr<ICommand> OrvaneAccountCommandTypeJsonConverter::ReadJson(std::string_view json) {
    const nlohmann::json value = nlohmann::json::parse(json);
    if (!value.is_object())
        return nullptr;
    const auto type = value.find("type");
    if (type == value.end() || !type->is_string() ||
        type->get<std::string>() != OrvaneOidcPkceAuhtorizationCallbackCommand::CommandType)
        return nullptr;
    auto command = std::make_unique<OrvaneOidcPkceAuhtorizationCallbackCommand>();
    command->Code = TextMember(value, "code");
    command->State = TextMember(value, "state");
    return command;
}

OrvaneAccountCommandHandler::OrvaneAccountCommandHandler(std::int32_t port, SignIn signIn)
    : port_(port), signIn_(std::move(signIn)) {}

bool OrvaneAccountCommandHandler::WellFormedState(std::string_view state, std::int32_t port) {
    // For port 8080 the prefix is "8080~", 5 characters, so only a state of 6 to 133 characters
    // passes the length test.
    const std::string prefix = std::to_string(port) + "~";
    if (state.size() <= prefix.size() || state.size() > prefix.size() + 128 || state.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : state.substr(prefix.size())) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

bool OrvaneAccountCommandHandler::Finished() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

void OrvaneAccountCommandHandler::Invoke(const Engine::CancellationToken&, const HttpRequest& request,
                                         HttpResponse& response) {
    if (request.Method != "POST") {
        response.StatusCode = 405;
        return;
    }
    if (request.ContentType != "application/json") {
        response.StatusCode = 422;
        return;
    }
    std::unique_ptr<ICommand> command;
    try {
        command = OrvaneAccountCommandTypeJsonConverter::ReadJson(request.Body);
    } catch (const nlohmann::json::exception&) {
        JsonError(response, 400, "Bad Request");
        return;
    }
    if (!command) {
        response.StatusCode = 422;
        return;
    }
    // ReadJson creates no other command type, which is what keeps this unchecked cast valid.
    auto& callback = static_cast<OrvaneOidcPkceAuhtorizationCallbackCommand&>(*command);
    {
        // Testing and setting accepted_ under one lock means that of two results arriving together
        // only one is taken. IsPending runs inside the lock, so it must not call Finished, which
        // takes the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        if (accepted_) {
            JsonError(response, 409, "Already Signed In");
            return;
        }
        // Checked before the state reaches the sign-in's store.
        if (!WellFormedState(callback.State, port_) || !signIn_.IsPending || !signIn_.IsPending(callback.State)) {
            Engine::Log::Warning("HTTPServer: a sign-in result with an unknown, used or expired state was refused");
            JsonError(response, 400, "Unknown State");
            return;
        }
        accepted_ = true;
    }
    // Runs after the lock is released, so the callback may call Finished without deadlock.
    if (signIn_.Callback)
        signIn_.Callback(callback);
}

} // namespace HTTPServer
