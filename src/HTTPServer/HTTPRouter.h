// HTTPRouter: a handler that picks a route by the request's path (first match in registration
// order, the router's ":name" and "*" patterns); 404 when none matches.
#pragma once

#include "src/HTTPServer/HTTPServer.h"
#include "src/Util/SimpleRouter.h"

namespace HTTPServer {

struct HTTPContext {
    HTTPContext(Engine::CancellationToken cts, const HttpRequest* request, HttpResponse* response)
        : Cts(std::move(cts)), Request(request), Response(response) {}
    Engine::CancellationToken Cts;
    const HttpRequest* Request;
    HttpResponse* Response;
};

class HTTPRouter : public IHandler {
public:
    Util::SimpleRouter<HTTPContext> Router;

    void Invoke(const Engine::CancellationToken& token, const HttpRequest& request, HttpResponse& response) override {
        if (auto handler = Router.GetHandler(request.Url))
            handler(HTTPContext(token, &request, &response));
        else
            response.StatusCode = 404;
    }
};

} // namespace HTTPServer
