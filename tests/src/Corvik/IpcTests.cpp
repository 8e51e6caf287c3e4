// Local channels through the binding: server registry, accept bridge, borrowed and owned clients.
#include "tests/src/Corvik/CorvikTestSupport.h"

#include <algorithm>

#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/IPC/IPCServer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace CorvikBindingTest;
using namespace Corvik::IPC;
using Corvik::Exceptions::EntityNotFoundException;

namespace {

// A server on a channel of a private runtime folder, collecting what its handler receives.
class IpcChannel : public ::testing::Test {
protected:
    // Creates the server without listening. Each test calls Listen itself when it needs
    // connections.
    IpcChannel() : server_(IPCServer::Create("orvane-test")) {}

    // Waits on the condition and gives up after ten seconds with false, so a lost message fails
    // the test instead of hanging it. The predicate runs under the mutex and also covers messages
    // that arrived before the wait began.
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return received_.size() >= count; });
    }

    // Declaration order matters. The folder must exist before the environment variable points to
    // it, and both must be ready before the server is created. Destruction runs in reverse, so the
    // server goes first.
    TempFolder runtime_;
    ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.Path().string()};
    std::shared_ptr<IPCServer> server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_, because handlers append from server threads while the test thread waits.
    std::vector<std::string> received_;
};

TEST_F(IpcChannel, AcceptedConnectionsReachTheHandlerAsBorrowedClients) {
    server_->OnAccept([this](IPCClient& client) {
        EXPECT_FALSE(client.IsEnabledDispose());
        const auto bytes = client.Receive();
        client.Send({'o', 'k'});
        // Disposing a borrowed client must not destroy the connection, which stays with the
        // server. The object count at the end of the test shows it.
        client.Dispose();
        std::lock_guard lock(mutex_);
        received_.emplace_back(bytes.begin(), bytes.end());
        changed_.notify_all();
    });
    server_->Listen();
    // Taken after Listen, so whatever the listening server itself holds is part of the baseline.
    const std::int64_t before = LiveNativeObjects();
    auto client = IPCClient::Create("orvane-test");
    const std::string message = "{\"Type\":\"deeplink\",\"Payload\":\"orvane:///garden\"}";
    client->Send(std::vector<std::uint8_t>(message.begin(), message.end()));
    EXPECT_EQ(client->Receive(), (std::vector<std::uint8_t>{'o', 'k'}));
    EXPECT_TRUE(client->Receive().empty()) << "the server has nothing more";
    // The handler replies before it records the message, so the client can already have "ok" while
    // received_ is still empty. Without this wait, reading received_[0] would be a race.
    ASSERT_TRUE(WaitFor(1));
    EXPECT_EQ(received_[0], message);
    client->Dispose();
    client->Dispose();
    // The server drops its connection on its own thread just after the handler returns.
    for (int i = 0; i < 2000 && LiveNativeObjects() != before; ++i) {
        // Polls up to 2000 times with a pause of 1 ms. Running out is not an error here, as the
        // comparison below decides.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(LiveNativeObjects(), before)
        << "the owned client was destroyed once, the borrowed one by its server";
    server_->Stop();
}

TEST_F(IpcChannel, EmptyMessagesAndHandlerFailures) {
    server_->OnAccept([this](IPCClient& client) {
        const auto bytes = client.Receive();
        {
            std::lock_guard lock(mutex_);
            received_.emplace_back(bytes.begin(), bytes.end());
            changed_.notify_all();
        }
        // Thrown after the message is recorded, so WaitFor can still count it. The exception must
        // stop at the bridge, or it would end the process.
        throw std::runtime_error("handler failure stays on this side");
    });
    server_->Listen();
    // The client is a temporary that is gone at the end of the statement. Sending zero bytes must
    // still lead to a handler call, which records an empty string.
    IPCClient::Create("orvane-test")->Send({});
    IPCClient::Create("orvane-test")->Send({'x'});
    ASSERT_TRUE(WaitFor(2));
    // Connections are handled side by side: their messages come in either order.
    std::lock_guard lock(mutex_);
    auto received = received_;
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (decltype(received){"", "x"}));
}

TEST_F(IpcChannel, BridgeAnswersByRegisteredId) {
    std::int64_t id = server_->Id();
    EXPECT_EQ(IPCServerHolder::Get(id), server_);
    // No handler yet: accepted connections are still answered 0.
    EXPECT_EQ(IPCServerCBridge::IPCServerOnAcceptCallback(&id, nullptr), 0u);
    // Looks for an id that no server holds, starting beside the known one: 5 would start at 4, and
    // 0 starts at 1. The loop moves on while the id is taken.
    std::int64_t unknown = id == 0 ? 1 : id - 1;
    while (IPCServerHolder::Get(unknown)) {
        ++unknown;
    }
    int calls = 0;
    server_->OnAccept([&](IPCClient&) { ++calls; });
    EXPECT_EQ(IPCServerCBridge::IPCServerOnAcceptCallback(&unknown, nullptr), 1u);
    EXPECT_EQ(calls, 0);
    // The fixture still holds its shared_ptr, so it is Dispose and not destruction that takes the
    // id out of the registry. Afterwards the bridge answers 1, as for an unknown id, and the
    // handler is not run.
    server_->Dispose();
    EXPECT_EQ(IPCServerHolder::Get(id), nullptr);
    EXPECT_EQ(IPCServerCBridge::IPCServerOnAcceptCallback(&id, nullptr), 1u)
        << "a released server takes no calls";
    EXPECT_EQ(calls, 0);
}

// The fixture has created a server under this very name but has not called Listen, so creating it
// is not enough for a client to connect.
TEST_F(IpcChannel, NoServerMeansEntityNotFound) {
    EXPECT_THROW(IPCClient::Create("orvane-test"), EntityNotFoundException);
}

} // namespace
