// Local channels of libCorvik: another process, framing limits, peers and channel names.
#include "tests/native/corvik/TestSupport.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace CorvikTest;

namespace {

// What an accept handler saw, for the test thread to wait on.
struct Inbox {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> messages;
    std::vector<int64_t> statuses;
    int64_t id = 0;
    std::string reply;

    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return statuses.size() >= count; });
    }
};

Inbox* inbox = nullptr;

// Reads one message of every accepted connection, answers with the reply when there is one.
uint64_t OnAccept(void* ctx, CorvikHandle client) {
    CorvikHandle envelope = nullptr;
    const int64_t status = CorvikIPCClientReceive(client, &envelope);
    std::string message;
    if (status >= 0) {
        message = Take(envelope);
    }
    if (!inbox->reply.empty()) {
        CorvikIPCClientSend(client, reinterpret_cast<const uint8_t*>(inbox->reply.data()),
                            inbox->reply.size());
    }
    std::lock_guard lock(inbox->mutex);
    inbox->id = *static_cast<int64_t*>(ctx);
    inbox->messages.push_back(message);
    inbox->statuses.push_back(status);
    inbox->changed.notify_all();
    return 0;
}

// A started server on a channel of a private runtime folder.
class CorvikIpc : public ::testing::Test {
protected:
    void SetUp() override {
        inbox = &inbox_;
        ASSERT_EQ(CorvikIPCServerCreate(&server_, "deeplink"), 0) << LastError();
        ASSERT_EQ(CorvikIPCServerOnAccept(server_, 4242, &OnAccept), 0);
        ASSERT_EQ(CorvikIPCServerStart(server_), 0) << LastError();
    }
    void TearDown() override {
        EXPECT_EQ(CorvikIPCServerDestroy(&server_), 0);
        inbox = nullptr;
    }
    std::string SocketPath() const { return runtime_ / "orvane-ipc-deeplink.sock"; }

    // A raw connection to the channel.
    int Connect() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, SocketPath().c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    TempFolder runtime_;
    ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.Path().string()};
    CorvikHandle server_ = nullptr;
    Inbox inbox_;
};

TEST_F(CorvikIpc, AnotherProcessSendsAMessageThatTheServerReceives) {
    inbox_.reply = "ok";
    const std::string command =
        std::string(CORVIK_IPC_PEER) +
        " deeplink '{\"Type\":\"deeplink\",\"Payload\":" + "\"orvane://garden\"}' --reply > " +
        runtime_ / "reply.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(inbox_.WaitFor(1));
    EXPECT_EQ(inbox_.statuses[0], 0);
    EXPECT_EQ(inbox_.messages[0], "{\"Type\":\"deeplink\",\"Payload\":\"orvane://garden\"}");
    EXPECT_EQ(inbox_.id, 4242);
    EXPECT_EQ(ReadFile(runtime_ / "reply.txt"), "ok");
    EXPECT_EQ(Mode(SocketPath()), 0600u);
}

TEST_F(CorvikIpc, FramesAboveEightMebibytesAreRefused) {
    CorvikHandle client = nullptr;
    ASSERT_EQ(CorvikIPCClientCreate(&client, "deeplink"), 0) << LastError();
    std::vector<uint8_t> big(8u * 1024 * 1024 + 1, 'x');
    EXPECT_EQ(CorvikIPCClientSend(client, big.data(), big.size()), CORVIK_E_LIMIT_EXCEEDED);
    big.pop_back();
    EXPECT_EQ(CorvikIPCClientSend(client, big.data(), big.size()), 0) << "exactly 8 MiB passes";
    ASSERT_TRUE(inbox_.WaitFor(1));
    EXPECT_EQ(inbox_.messages[0].size(), big.size());
    CorvikIPCClientDestroy(&client);

    // A peer that does not use our sender: the length alone is refused.
    const int fd = Connect();
    const uint32_t length = 8u * 1024 * 1024 + 1;
    const unsigned char header[4] = {
        static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    ASSERT_EQ(::send(fd, header, sizeof header, MSG_NOSIGNAL), 4);
    ASSERT_TRUE(inbox_.WaitFor(2));
    EXPECT_EQ(inbox_.statuses[1], CORVIK_E_LIMIT_EXCEEDED);
    ::close(fd);
}

TEST_F(CorvikIpc, EmptyMessagesClosedPeersAndCutFrames) {
    CorvikHandle client = nullptr;
    ASSERT_EQ(CorvikIPCClientCreate(&client, "deeplink"), 0);
    EXPECT_EQ(CorvikIPCClientSend(client, nullptr, 0), 0);
    ASSERT_TRUE(inbox_.WaitFor(1));
    EXPECT_EQ(inbox_.statuses[0], 0);
    EXPECT_EQ(inbox_.messages[0], "");
    // The server closed its side after the handler: the client reads the end as an empty message.
    CorvikHandle envelope = nullptr;
    ASSERT_EQ(CorvikIPCClientReceive(client, &envelope), 0);
    EXPECT_EQ(Take(envelope), "");
    EXPECT_EQ(CorvikIPCClientDisconnect(client), 0);
    EXPECT_EQ(CorvikIPCClientSend(client, nullptr, 0), CORVIK_E_WRONG_STATE);
    EXPECT_EQ(CorvikIPCClientConnect(client), 0) << "a client can connect again";
    CorvikIPCClientDestroy(&client);

    const int fd = Connect();
    const unsigned char header[6] = {10, 0, 0, 0, 'a', 'b'};
    ASSERT_EQ(::send(fd, header, sizeof header, MSG_NOSIGNAL), 6);
    ::close(fd);
    ASSERT_TRUE(inbox_.WaitFor(3));
    // Connections are served side by side, so the reconnected client and the cut frame may be
    // reported in either order: the cut frame is the read error among them.
    std::lock_guard lock(inbox_.mutex);
    EXPECT_NE(std::find(inbox_.statuses.begin() + 1, inbox_.statuses.end(), CORVIK_E_IO), inbox_.statuses.end());
}

// An idle peer and one that trickles its frame a byte a second hold up no other connection, and
// each message has a whole-message deadline: neither holds its own connection past it.
TEST_F(CorvikIpc, SlowPeersHoldUpNoOtherConnection) {
    const auto start = std::chrono::steady_clock::now();
    const int idle = Connect();
    const int trickle = Connect();
    std::atomic<bool> stop{false};
    std::thread trickler([&] {
        const char frame[] = "\x0c\0\0\0trickle-slow";
        for (std::size_t i = 0; i < sizeof frame - 1 && !stop; ++i) {
            ::send(trickle, frame + i, 1, MSG_NOSIGNAL);
            for (int t = 0; t < 10 && !stop; ++t)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const int prompt = Connect();
    const char frame[] = "\x06\0\0\0prompt";
    ASSERT_EQ(::send(prompt, frame, sizeof frame - 1, MSG_NOSIGNAL), ssize_t(sizeof frame - 1));
    ASSERT_TRUE(inbox_.WaitFor(1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "held up by a slow peer";
    {
        std::lock_guard lock(inbox_.mutex);
        EXPECT_EQ(inbox_.messages[0], "prompt");
        EXPECT_EQ(inbox_.statuses[0], 0);
    }
    // The other two fail at their deadline (5 s), long before the trickle would be complete (16 s).
    ASSERT_TRUE(inbox_.WaitFor(3));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
    {
        std::lock_guard lock(inbox_.mutex);
        EXPECT_EQ(inbox_.statuses[1], CORVIK_E_IO);
        EXPECT_EQ(inbox_.statuses[2], CORVIK_E_IO);
    }
    stop = true;
    trickler.join();
    for (int fd : {idle, trickle, prompt})
        ::close(fd);
}

// An accept handler may destroy its own server (the binding drops its last reference there): the
// server ends everything else and goes once the handler returns.
TEST_F(CorvikIpc, AHandlerMayDestroyItsOwnServer) {
    static CorvikHandle own = nullptr;
    static std::atomic<int64_t> status{1};
    ASSERT_EQ(CorvikIPCServerCreate(&own, "selfdestroy"), 0);
    ASSERT_EQ(CorvikIPCServerOnAccept(own, 1,
                                      [](void*, CorvikHandle) -> uint64_t {
                                          status = CorvikIPCServerDestroy(&own);
                                          return 0;
                                      }),
              0);
    ASSERT_EQ(CorvikIPCServerStart(own), 0) << LastError();
    CorvikHandle client = nullptr;
    ASSERT_EQ(CorvikIPCClientCreate(&client, "selfdestroy"), 0) << LastError();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (status == 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(own, nullptr);
    CorvikIPCClientDestroy(&client);
    CorvikHandle again = nullptr;
    EXPECT_EQ(CorvikIPCClientCreate(&again, "selfdestroy"), CORVIK_E_NOT_FOUND) << "the channel is gone";
}

TEST_F(CorvikIpc, ChannelsAreExclusiveAndServersRestart) {
    CorvikHandle second = nullptr;
    ASSERT_EQ(CorvikIPCServerCreate(&second, "deeplink"), 0);
    EXPECT_EQ(CorvikIPCServerStart(second), CORVIK_E_ADDRESS_IN_USE);
    EXPECT_EQ(CorvikIPCServerStart(server_), CORVIK_E_WRONG_STATE);
    ASSERT_EQ(CorvikIPCServerStop(server_), 0);
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    CorvikHandle client = nullptr;
    EXPECT_EQ(CorvikIPCClientCreate(&client, "deeplink"), CORVIK_E_NOT_FOUND);
    ASSERT_EQ(CorvikIPCServerStart(second), 0) << "the channel is free again";
    ASSERT_EQ(CorvikIPCServerDestroy(&second), 0);
    ASSERT_EQ(CorvikIPCServerStart(server_), 0) << "a stopped server starts again";
}

TEST_F(CorvikIpc, StaleSocketsOfDeadServersAreReplaced) {
    ASSERT_EQ(CorvikIPCServerStop(server_), 0);
    // A socket file nobody listens on, as a crashed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, SocketPath().c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_EQ(CorvikIPCServerStart(server_), 0) << LastError();
}

TEST(CorvikIpcNames, BadNamesAndUnsafeRuntimeFolders) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());
    const std::string names[] = {"", "../escape", "a/b", "with space", std::string(65, 'n')};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        CorvikHandle handle = nullptr;
        EXPECT_EQ(CorvikIPCServerCreate(&handle, name.c_str()), CORVIK_E_INVALID_ARGUMENT);
        EXPECT_EQ(CorvikIPCClientCreate(&handle, name.c_str()), CORVIK_E_INVALID_ARGUMENT);
    }
    ::chmod(runtime.Path().c_str(), 0755);
    CorvikHandle server = nullptr;
    EXPECT_EQ(CorvikIPCServerCreate(&server, "deeplink"), CORVIK_E_IO);
    EXPECT_NE(LastError().find("private"), std::string::npos);
}

} // namespace
