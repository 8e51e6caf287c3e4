// Corvik::IPC::IPCServer: a local channel server whose accepted connections go to a handler.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Corvik/IPC/IPCClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>
#include <unordered_map>

namespace Corvik::IPC {

// A server of one channel name. Accepted connections arrive on the server's native thread,
// each as a borrowed IPCClient valid only during the handler call.
class IPCServer : public Common::Native::DisposableNativeObject {
public:
    using AcceptHandler = std::function<void(IPCClient& client)>;

    static std::shared_ptr<IPCServer> Create(std::string_view name);
    ~IPCServer() override;

    // Stores the handler and registers the accept callback with the native server.
    void OnAccept(AcceptHandler callback);
    // Starts accepting.
    void Listen();
    void Stop();
    // Runs the handler with client, when one is set.
    void FireOnAcceptCallback(IPCClient& client);

    // The server's id in IPCServerHolder.
    std::int64_t Id() const { return handle_; }

protected:
    void DisposeUnmanaged() override;

private:
    explicit IPCServer(void* ptr);

    std::int64_t handle_ = 0;
    std::mutex callbackMutex_;
    AcceptHandler callbackCallback_;
};

// Every live server by id, for the accept callback.
class IPCServerHolder {
public:
    // Adds server under a fresh id (non-negative, 32-bit, unique among live servers).
    static std::int64_t Register(const std::shared_ptr<IPCServer>& server);
    static bool Unregister(std::int64_t id);
    static std::shared_ptr<IPCServer> Get(std::int64_t id);
    static std::int64_t GenerateRandomId();
};

// The accept callback libCorvik calls.
struct IPCServerCBridge {
    // ctx points at the server's id: 1 for an id no longer registered, else the handler runs
    // (its exception logged, never passed on) and 0.
    static std::uint64_t IPCServerOnAcceptCallback(void* ctx, void* ipcClient) noexcept;
};

} // namespace Corvik::IPC
