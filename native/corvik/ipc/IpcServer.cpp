// The channel server: binds the channel's socket and hands each accepted connection to the caller's callback.
#include "native/corvik/api/CorvikIpc.h"
#include "native/corvik/core/Envelope.h"
#include "native/corvik/ipc/Channel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <algorithm>
#include <list>
#include <system_error>
#include <thread>

using namespace Corvik::Native;

namespace {

// Connections handled at once; further ones are closed at once until a handler ends.
constexpr int kMaxPeers = 8;

// A server of one channel name; accepts on its own thread while started and runs the accept
// handler of each connection on a thread of that connection, so that a slow peer never holds up
// the others (each message has its own deadline, see IpcClient).
class IpcServer : public Object {
    // A connection being handled: its thread, its socket (-1 once closed) and whether it has ended.
    struct Handler {
        std::thread thread;
        int fd = -1;
        bool done = false;
    };

public:
    static constexpr Kind kKind = Kind::IpcServer;
    explicit IpcServer(std::string name) : Object(kKind), name_(std::move(name)) { SocketPath(name_); }
    ~IpcServer() override { Stop(); }

    void SetCallback(int64_t id, CorvikIPCServerOnAcceptCallback callback) {
        std::lock_guard lock(mutex_);
        id_ = id;
        callback_ = callback;
    }

    void Start() {
        if (thread_.joinable()) {
            Fail(CORVIK_E_WRONG_STATE, "the server is already started");
        }
        path_ = SocketPath(name_);
        RemoveStaleSocket();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            Fail(CORVIK_E_IO, std::string("socket: ") + std::strerror(errno));
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            const int error = errno;
            ::close(fd);
            Fail(error == EADDRINUSE ? CORVIK_E_ADDRESS_IN_USE : CORVIK_E_IO,
                 "bind " + path_ + ": " + std::strerror(error));
        }
        // The runtime folder is private already; the socket itself is the user's alone too.
        if (::chmod(path_.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path_.c_str());
            Fail(CORVIK_E_IO, "listen " + path_ + ": " + std::strerror(error));
        }
        const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path_.c_str());
            Fail(CORVIK_E_IO, std::string("eventfd: ") + std::strerror(error));
        }
        listenFd_ = fd;
        wakeFd_ = wake;
        thread_ = std::thread([this] { AcceptLoop(); });
    }

    void Stop() {
        if (IsAcceptThread()) {
            Fail(CORVIK_E_WRONG_STATE, "a server cannot be stopped from its own accept handler");
        }
        StopExcept(std::thread::id());
    }

    // Destroying from one of its own accept handlers: everything else stops now, and that handler
    // deletes the server once its callback has returned.
    void DestroyFromHandler() {
        StopExcept(std::this_thread::get_id());
        std::lock_guard lock(mutex_);
        destroyedByHandler_ = true;
    }

    // True on the accepting thread and on the thread of any running accept handler.
    bool IsAcceptThread() {
        if (thread_.joinable() && std::this_thread::get_id() == thread_.get_id()) {
            return true;
        }
        std::lock_guard lock(mutex_);
        const auto self = std::this_thread::get_id();
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [&](const Handler& handler) { return handler.thread.get_id() == self; });
    }

private:
    // A socket left by a server that died is removed; a live one means the channel is taken.
    void RemoveStaleSocket() {
        struct stat info {};
        if (::lstat(path_.c_str(), &info) != 0) {
            return;
        }
        if (!S_ISSOCK(info.st_mode)) {
            Fail(CORVIK_E_IO, "not a socket: " + path_);
        }
        IpcClient probe(name_);
        try {
            probe.Connect();
        } catch (const Error& e) {
            if (e.Status() == CORVIK_E_NOT_FOUND) {
                ::unlink(path_.c_str());
                return;
            }
            throw;
        }
        Fail(CORVIK_E_ADDRESS_IN_USE, "another process serves the channel \"" + name_ + "\"");
    }

    // Stops accepting, ends the connections being handled (but the one of thread self) and joins them.
    void StopExcept(std::thread::id self) {
        if (thread_.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
            thread_.join();
            ::close(listenFd_);
            ::close(wakeFd_);
            listenFd_ = wakeFd_ = -1;
            ::unlink(path_.c_str());
        }
        // Handlers still reading or writing are woken by their sockets' end, then joined.
        std::list<Handler> others;
        {
            std::lock_guard lock(mutex_);
            for (auto it = handlers_.begin(); it != handlers_.end();) {
                if (it->thread.get_id() == self) {
                    ++it;
                    continue;
                }
                if (it->fd >= 0) {
                    ::shutdown(it->fd, SHUT_RDWR);
                }
                auto next = std::next(it);
                others.splice(others.end(), handlers_, it);
                it = next;
            }
        }
        for (Handler& handler : others) {
            if (handler.thread.joinable()) {
                handler.thread.join();
            }
        }
    }

    void AcceptLoop() {
        pollfd watched[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        while (true) {
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (watched[1].revents != 0) {
                return;
            }
            if ((watched[0].revents & POLLIN) == 0) {
                continue;
            }
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            const int64_t status = Guard([&] {
                CheckPeer(fd);
                SetTimeouts(fd);
            });
            std::unique_lock lock(mutex_);
            // Handlers that have ended are joined here, so that their threads do not pile up.
            std::size_t running = 0;
            for (auto it = handlers_.begin(); it != handlers_.end();) {
                if (it->done) {
                    it->thread.join();
                    it = handlers_.erase(it);
                } else {
                    ++running;
                    ++it;
                }
            }
            if (status < 0 || running >= kMaxPeers) {
                lock.unlock();
                ::close(fd);
                continue;
            }
            Handler& handler = handlers_.emplace_back();
            handler.fd = fd;
            try {
                handler.thread = std::thread([this, &handler, id = id_, callback = callback_] {
                    Handle(handler, id, callback);
                });
            } catch (const std::system_error&) {
                handlers_.pop_back();
                lock.unlock();
                ::close(fd);
            }
        }
    }

    // One connection on its own thread; the entry stays until the accept loop or Stop joins it.
    void Handle(Handler& handler, int64_t id, CorvikIPCServerOnAcceptCallback callback) {
        {
            IpcClient client(handler.fd);
            if (callback != nullptr) {
                int64_t ctx = id;
                callback(&ctx, static_cast<Object*>(&client));
            }
            // Out of Stop's reach before the connection closes.
            std::lock_guard lock(mutex_);
            handler.fd = -1;
        }
        bool destroyed = false;
        {
            std::lock_guard lock(mutex_);
            handler.done = true;
            destroyed = destroyedByHandler_;
        }
        if (destroyed) {
            // The callback destroyed the server: nothing else runs any more, and nothing of it is
            // touched after this.
            handler.thread.detach();
            delete this;
        }
    }

    std::string name_;
    std::string path_;
    std::mutex mutex_;
    std::list<Handler> handlers_;
    bool destroyedByHandler_ = false;
    int64_t id_ = 0;
    CorvikIPCServerOnAcceptCallback callback_ = nullptr;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::thread thread_;
};

} // namespace

int64_t CorvikIPCServerCreate(CorvikHandle* slot, const char* name) {
    return Guard([&] {
        Out(slot, "slot");
        Emit(slot, std::make_unique<IpcServer>(std::string(TextIn(name))));
    });
}

int64_t CorvikIPCServerDestroy(CorvikHandle* slot) {
    return Guard([&] {
        Out(slot, "slot");
        if (*slot != nullptr) {
            auto& server = Expect<IpcServer>(*slot);
            if (server.IsAcceptThread()) {
                *slot = nullptr;
                server.DestroyFromHandler();
                return int64_t{CORVIK_OK};
            }
        }
        return DestroyInSlot<IpcServer>(slot);
    });
}

int64_t CorvikIPCServerStart(CorvikHandle server) {
    return Guard([&] { Expect<IpcServer>(server).Start(); });
}

int64_t CorvikIPCServerStop(CorvikHandle server) {
    return Guard([&] { Expect<IpcServer>(server).Stop(); });
}

int64_t CorvikIPCServerOnAccept(CorvikHandle server, int64_t id, CorvikIPCServerOnAcceptCallback callback) {
    return Guard([&] { Expect<IpcServer>(server).SetCallback(id, callback); });
}

int64_t CorvikIPCClientCreate(CorvikHandle* slot, const char* name) {
    return Guard([&] {
        Out(slot, "slot");
        auto client = std::make_unique<IpcClient>(std::string(TextIn(name)));
        client->Connect();
        Emit(slot, std::move(client));
    });
}

int64_t CorvikIPCClientDestroy(CorvikHandle* slot) {
    return Guard([&] {
        Out(slot, "slot");
        if (*slot != nullptr && Expect<IpcClient>(*slot).Accepted()) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "an accepted connection belongs to its server");
        }
        return DestroyInSlot<IpcClient>(slot);
    });
}

int64_t CorvikIPCClientConnect(CorvikHandle client) {
    return Guard([&] { Expect<IpcClient>(client).Connect(); });
}

int64_t CorvikIPCClientSend(CorvikHandle client, const uint8_t* data, uint64_t size) {
    return Guard([&] { Expect<IpcClient>(client).Send(data, size); });
}

int64_t CorvikIPCClientReceive(CorvikHandle client, CorvikHandle* envelope) {
    return Guard([&] {
        auto& self = Expect<IpcClient>(client);
        Out(envelope, "envelope");
        EmitBytes(envelope, self.Receive());
    });
}

int64_t CorvikIPCClientDisconnect(CorvikHandle client) {
    return Guard([&] { Expect<IpcClient>(client).Disconnect(); });
}
