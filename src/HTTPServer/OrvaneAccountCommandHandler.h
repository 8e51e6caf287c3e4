// The handler of the sign-in server: takes the browser sign-in's result, posted by the service's
// completion page as {"type":"OIDCPKCEAuthorizationCallback","code":…,"state":…}, checks it and
// hands it to the sign-in once. A state that this game did not issue for this server, or one that
// was used or has expired, is refused; after one accepted result the server stops.
#pragma once

#include "src/HTTPServer/HTTPServer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace HTTPServer {

struct ICommand {
    virtual ~ICommand() = default;
    virtual std::string Type() const = 0;
};

struct OrvaneOidcPkceAuhtorizationCallbackCommand : ICommand {
    static constexpr const char* CommandType = "OIDCPKCEAuthorizationCallback";
    std::string Type() const override { return CommandType; }
    std::string Code;
    std::string State;
};

// Reads a command from JSON text: the callback command when the text is an object whose "type" is
// exactly "OIDCPKCEAuthorizationCallback" ("code" and "state" taken, other members ignored); none
// for any other JSON value. Throws nlohmann's parse error for text that is not JSON.
struct OrvaneAccountCommandTypeJsonConverter {
    static std::unique_ptr<ICommand> ReadJson(std::string_view json);
};

class OrvaneAccountCommandHandler : public IHandler {
public:
    // The sign-in's side: whether a state is one it issued and still waits for (not used, not
    // expired), and the hand-over of an accepted result (which only starts the completion).
    struct SignIn {
        std::function<bool(const std::string& state)> IsPending;
        std::function<void(const OrvaneOidcPkceAuhtorizationCallbackCommand&)> Callback;
    };

    // port: the server's port, which every state this server takes begins with ("{port}~").
    OrvaneAccountCommandHandler(std::int32_t port, SignIn signIn);

    void Invoke(const Engine::CancellationToken& token, const HttpRequest& request, HttpResponse& response) override;
    bool Finished() const override;

    // "{port}~" followed by 1 to 128 characters of the sign-in's state set: letters, digits, "-",
    // "." and "_".
    static bool WellFormedState(std::string_view state, std::int32_t port);

private:
    std::int32_t port_;
    SignIn signIn_;
    mutable std::mutex mutex_;
    bool accepted_ = false;
};

} // namespace HTTPServer
