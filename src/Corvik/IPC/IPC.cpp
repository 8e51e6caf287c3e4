// Local channel clients and servers over libCorvik.
#include "engine/core/Log.h"
#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/IPC/IPCServer.h"
#include "src/Corvik/Model/BytesWrapper.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

namespace Corvik::IPC {

using Binding::BindingC;
using Common::Native::StringExtension;
using Util::ExitCodeUtil;

namespace {

void DestroyClient(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::IPCClientDestroy(slot));
}
void DestroyServer(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::IPCServerDestroy(slot));
}

// The registry behind IPCServerHolder: weak entries, so that it never keeps a server alive.
struct Registry {
    // Guards the generator as well as the map, since std::mt19937 may not be used from several
    // threads at once.
    std::mutex mutex;
    std::unordered_map<std::int64_t, std::weak_ptr<IPCServer>> servers;
    // Default-seeded, so the sequence is the same in each run; unique ids come from the lookup in
    // Register, not from chance.
    std::mt19937 random;
};

Registry& Servers() {
    static Registry registry;
    return registry;
}

} // namespace

IPCClient::IPCClient(void* tPtr, bool isEnabledDispose)
    : DisposableNativeObject(tPtr, isEnabledDispose, &DestroyClient) {}

std::unique_ptr<IPCClient> IPCClient::Create(std::string_view name) {
    const auto bytes = StringExtension::CStr(name);
    void* slot = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::IPCClientCreate(&slot, bytes.data()));
    return std::make_unique<IPCClient>(slot, true);
}

void IPCClient::Send(const std::vector<std::uint8_t>& data) const {
    ExitCodeUtil::ThrowIfFailed(
        BindingC::IPCClientSend(NativePtr(), data.empty() ? nullptr : data.data(), data.size()));
}

std::vector<std::uint8_t> IPCClient::Receive() const {
    void* envelope = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::IPCClientReceive(NativePtr(), &envelope));
    return Model::BytesWrapper::TakeBytes(envelope);
}

void IPCClient::Disconnect() const {
    ExitCodeUtil::ThrowIfFailed(BindingC::IPCClientDisconnect(NativePtr()));
}

IPCServer::IPCServer(void* ptr) : DisposableNativeObject(ptr, true, &DestroyServer) {}

// Finalize is called here, while the object is still an IPCServer: virtual calls made from the
// base destructor would no longer reach the DisposeUnmanaged below, and the id would stay
// registered.
IPCServer::~IPCServer() {
    Finalize();
}

std::shared_ptr<IPCServer> IPCServer::Create(std::string_view name) {
    const auto bytes = StringExtension::CStr(name);
    void* slot = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::IPCServerCreate(&slot, bytes.data()));
    // The constructor is private, which rules out make_shared. Registration has to follow
    // construction, because the holder's weak entry can only be made from an existing shared_ptr.
    std::shared_ptr<IPCServer> server(new IPCServer(slot));
    server->handle_ = IPCServerHolder::Register(server);
    return server;
}

void IPCServer::OnAccept(AcceptHandler callback) {
    {
        // The handler is stored before the native registration, so a connection accepted right
        // after it already finds the handler.
        std::lock_guard lock(callbackMutex_);
        callbackCallback_ = std::move(callback);
    }
    // The native side gets the id rather than this, so a late callback fails its lookup instead of
    // reaching a destroyed server.
    ExitCodeUtil::ThrowIfFailed(
        BindingC::IPCServerOnAccept(NativePtr(), handle_, &IPCServerCBridge::IPCServerOnAcceptCallback));
}

void IPCServer::Listen() {
    ExitCodeUtil::ThrowIfFailed(BindingC::IPCServerStart(NativePtr()));
}

void IPCServer::Stop() {
    ExitCodeUtil::ThrowIfFailed(BindingC::IPCServerStop(NativePtr()));
}

void IPCServer::FireOnAcceptCallback(IPCClient& client) {
    AcceptHandler handler;
    {
        // Copies the handler under the lock and runs it outside, so a handler may call OnAccept
        // without deadlocking, and replacing it leaves a running call intact.
        std::lock_guard lock(callbackMutex_);
        handler = callbackCallback_;
    }
    if (handler) {
        handler(client);
    }
}

void IPCServer::DisposeUnmanaged() {
    // The native destroy stops the accept thread first, so no callback runs after it.
    DisposableNativeObject::DisposeUnmanaged();
    // Skipped when the native destroy throws; the leftover weak entry expires with the server, and
    // Register may then reuse its id.
    IPCServerHolder::Unregister(handle_);
}

std::int64_t IPCServerHolder::Register(const std::shared_ptr<IPCServer>& server) {
    auto& registry = Servers();
    std::lock_guard lock(registry.mutex);
    while (true) {
        // The mask keeps 31 bits, so ids run from 0 to 2147483647 and are never negative.
        const std::int64_t id = static_cast<std::int64_t>(registry.random() & 0x7FFFFFFFu);
        auto found = registry.servers.find(id);
        // An id held by a live server leads to another draw; an expired entry is simply
        // overwritten.
        if (found == registry.servers.end() || found->second.expired()) {
            registry.servers[id] = server;
            return id;
        }
    }
}

bool IPCServerHolder::Unregister(std::int64_t id) {
    auto& registry = Servers();
    std::lock_guard lock(registry.mutex);
    return registry.servers.erase(id) > 0;
}

std::shared_ptr<IPCServer> IPCServerHolder::Get(std::int64_t id) {
    auto& registry = Servers();
    std::lock_guard lock(registry.mutex);
    auto found = registry.servers.find(id);
    // lock() also yields null when the entry is still in the map but its server is already being
    // destroyed.
    return found == registry.servers.end() ? nullptr : found->second.lock();
}

// Neither checks nor reserves the id, so it may match a live server's; each call also advances the
// generator Register draws from.
std::int64_t IPCServerHolder::GenerateRandomId() {
    auto& registry = Servers();
    std::lock_guard lock(registry.mutex);
    return static_cast<std::int64_t>(registry.random() & 0x7FFFFFFFu);
}

std::uint64_t IPCServerCBridge::IPCServerOnAcceptCallback(void* ctx, void* ipcClient) noexcept {
    // Exceptions have to end here: the caller is native code and the function is noexcept, so one
    // that escaped would terminate the process.
    try {
        if (ctx == nullptr) {
            return 1;
        }
        // The shared_ptr keeps the server alive until the handler has returned, even if its other
        // owners let go meanwhile.
        auto server = IPCServerHolder::Get(*static_cast<const std::int64_t*>(ctx));
        if (!server) {
            return 1;
        }
        // Passing false makes the wrapper a borrower, so its destruction leaves the connection to
        // the native server.
        IPCClient client(ipcClient, false);
        server->FireOnAcceptCallback(client);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
    return 0;
}

} // namespace Corvik::IPC
