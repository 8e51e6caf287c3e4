// Integration::CirrovaPkceLoginService: the browser sign-in of the cloud account. Begin starts the
// loopback callback server on a free port and gives the provider's authorisation address for the
// system browser; each result that arrives (from the server or the sign-in link, on any thread) is
// queued and handled on the main thread one at a time: checked against its pending request,
// exchanged for the token and handed to the sign-in completion. A failure is reported once.
#pragma once

#include "src/HTTPServer/HTTPServer.h"
#include "src/Integration/CirrovaSession.h"
#include "src/Integration/Oidc/OidcClient.h"

#include "engine/tasks/Task.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace Integration {

// The game's token from the provider's answer.
Token TokenFromOidc(const Oidc::Token& token);

class CirrovaPkceLoginService : public std::enable_shared_from_this<CirrovaPkceLoginService> {
public:
    struct Steps {
        // The sign-in completion with the token; false when it did not sign the player in.
        std::function<Engine::Task<bool>(Token)> Complete;
        // A failed sign-in with its reason (the game shows "web.login.failed").
        std::function<void(const std::string& reason)> Failed;
    };

    CirrovaPkceLoginService(std::shared_ptr<Oidc::OidcClient> oidc, Steps steps,
                            HTTPServer::HTTPServerOptions serverOptions = {});
    ~CirrovaPkceLoginService();

    // A new pending sign-in: (re)starts the callback server on a free port and returns the address
    // the browser opens. Throws std::logic_error while the provider is not initialised and the
    // server's error when no port can be bound.
    std::string Begin();
    // The server's port (0 before Begin).
    std::int32_t Port() const;
    bool IsPending(const std::string& state) const;
    // One result, from any thread: queued for the main thread.
    void Enqueue(std::string code, std::string state);
    // Handles one result now (main thread). Never throws; true when the player is signed in.
    Engine::Task<bool> Handle(std::string code, std::string state);
    // Stops the server; queued results are dropped. Idempotent.
    void Dispose();

private:
    Engine::Task<> Drain();
    std::shared_ptr<Oidc::OidcClient> oidc_;
    Steps steps_;
    HTTPServer::HTTPServerOptions serverOptions_;
    mutable std::mutex mutex_;
    std::deque<std::pair<std::string, std::string>> queue_;
    bool draining_ = false;
    bool disposed_ = false;
    std::unique_ptr<HTTPServer::HTTPServer> server_;
};

} // namespace Integration
