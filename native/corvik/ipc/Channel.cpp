// Local channels between processes of one user: socket paths, peer checks and framing.
#include "native/corvik/ipc/Channel.h"

#include <fcntl.h>
#include <poll.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Corvik::Native {

namespace {

// A folder that only this user can enter: owned by us, no access for group or others.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    // lstat looks at the path itself, so a symbolic link fails the folder test even when it points
    // to a private folder. Mode 0700 passes; 0750 leaves 050 under the mask and fails.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset or relative value falls through to the temporary folder. An absolute one that is
    // not private is an error instead, with no fallback.
    if (runtime != nullptr && runtime[0] == '/') {
        if (!IsPrivateFolder(runtime)) {
            Fail(CORVIK_E_IO, std::string("$XDG_RUNTIME_DIR is not a private folder: ") + runtime);
        }
        return runtime;
    }
    const char* temporary = std::getenv("TMPDIR");
    // TMPDIR counts only when absolute. For user 1000 without it, the folder is /tmp/orvane-1000.
    const std::string folder = std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
                               "/orvane-" + std::to_string(::geteuid());
    // EEXIST is normal, as an earlier run or another process may have made the folder. It says
    // nothing about the owner or mode, so the check below runs in both cases.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Fail(CORVIK_E_IO, "cannot create " + folder + ": " + std::strerror(errno));
    }
    if (!IsPrivateFolder(folder)) {
        Fail(CORVIK_E_IO, "not a private folder of this user: " + folder);
    }
    return folder;
}

} // namespace

std::string SocketPath(std::string_view name) {
    if (name.empty() || name.size() > 64) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "a channel name has 1 to 64 characters");
    }
    // Without '/' among the allowed characters, a name cannot lead out of the runtime folder.
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-' || c == '_';
        if (!allowed) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "a channel name holds letters, digits, '.', '-' and '_' only");
        }
    }
    std::string path = RuntimeFolder() + "/orvane-ipc-" + std::string(name) + ".sock";
    // Equal length is refused too, because the terminating zero needs a place: Connect copies
    // size() + 1 bytes into sun_path on the strength of this check. In /tmp/orvane-1000 a
    // 64-character name gives a path of 97 characters.
    if (path.size() >= sizeof(sockaddr_un::sun_path)) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "socket path too long: " + path);
    }
    return path;
}

// Compares the user the kernel recorded for the other end with our effective user. Any other user
// is rejected, root included, unless we run as root. The descriptor stays open on failure; closing
// it is up to the caller.
void CheckPeer(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        Fail(CORVIK_E_IO, std::string("SO_PEERCRED: ") + std::strerror(errno));
    }
    if (peer.uid != ::geteuid()) {
        Fail(CORVIK_E_PEER_REJECTED, "the peer runs as user " + std::to_string(peer.uid));
    }
}

// Sets no time limit itself: it makes the descriptor non-blocking and keeps its other flags. Send
// and Receive then get EAGAIN instead of hanging, and WaitReady applies the deadline.
void SetTimeouts(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        Fail(CORVIK_E_IO, std::string("fcntl: ") + std::strerror(errno));
    }
}

void IpcClient::WaitReady(short events, Deadline deadline) {
    while (true) {
        // Worked out anew on each pass, so interrupted polls do not extend the wait. The steady
        // clock is unaffected by changes to the system time. Less than a full millisecond rounds
        // down to 0 and counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                               std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            Fail(CORVIK_E_IO, "the peer did not complete the message within " +
                                  std::to_string(kIoTimeoutSeconds) + " s");
        }
        pollfd watched{fd_, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            Fail(CORVIK_E_IO, std::string("poll: ") + std::strerror(errno));
        }
        // Also true for a hang-up or socket error, which the caller's next send or receive then
        // reports. A result of 0 loops back to the deadline check.
        if (ready > 0) {
            return;
        }
    }
}

// Does nothing when already connected. The new descriptor stays in a local until the peer has been
// checked, so fd_ never holds an unchecked connection made here.
void IpcClient::Connect() {
    if (fd_ >= 0) {
        return;
    }
    if (name_.empty()) {
        Fail(CORVIK_E_WRONG_STATE, "an accepted connection cannot connect again");
    }
    const std::string path = SocketPath(name_);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Fail(CORVIK_E_IO, std::string("socket: ") + std::strerror(errno));
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        // Either there is no socket file, or one is left behind with nobody listening. Both mean
        // that no server is running, which callers can tell apart from other failures by the code.
        if (error == ENOENT || error == ECONNREFUSED) {
            Fail(CORVIK_E_NOT_FOUND, "no server on channel \"" + name_ + "\"");
        }
        Fail(CORVIK_E_IO, "connect " + path + ": " + std::strerror(error));
    }
    try {
        CheckPeer(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    SetTimeouts(fd);
    fd_ = fd;
}

// A frame is a 4-byte little-endian length followed by the payload, so 300 bytes are announced as
// 2C 01 00 00. Null data is fine with size 0, which sends the header alone.
void IpcClient::Send(const uint8_t* data, uint64_t size) {
    if (fd_ < 0) {
        Fail(CORVIK_E_WRONG_STATE, "not connected");
    }
    if (data == nullptr && size != 0) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "null data with a non-zero size");
    }
    if (size > kMaxFrameSize) {
        Fail(CORVIK_E_LIMIT_EXCEEDED, "message of " + std::to_string(size) + " bytes, at most " +
                                          std::to_string(kMaxFrameSize) + " allowed");
    }
    const uint32_t length = static_cast<uint32_t>(size);
    const unsigned char header[4] = {
        static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    const uint64_t total = sizeof header + size;
    // One deadline covers the whole message, so a peer that reads slowly cannot renew it with each
    // partial send.
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kIoTimeoutSeconds);
    uint64_t sent = 0;
    while (sent < total) {
        iovec parts[2];
        int count = 0;
        // sent counts header and payload together. For a 10-byte payload, sent = 2 leaves 2 header
        // bytes and the whole payload; sent = 6 leaves 8 bytes starting at data + 2.
        if (sent < sizeof header) {
            parts[count++] = {const_cast<unsigned char*>(header) + sent, sizeof header - sent};
            parts[count++] = {const_cast<uint8_t*>(data), size};
        } else {
            parts[count++] = {const_cast<uint8_t*>(data) + (sent - sizeof header), total - sent};
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = count;
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error; otherwise SIGPIPE could end the
        // process.
        const ssize_t n = ::sendmsg(fd_, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitReady(POLLOUT, deadline);
            continue;
        }
        if (n < 0) {
            Fail(CORVIK_E_IO, std::string("send: ") + std::strerror(errno));
        }
        sent += static_cast<uint64_t>(n);
    }
}

void IpcClient::ReadExactly(char* into, size_t size, Deadline deadline) {
    size_t done = 0;
    // With size 0 recv is not called at all. That matters for an empty payload, since a
    // zero-length read returns 0 and would be taken for a closed channel.
    while (done < size) {
        const ssize_t n = ::recv(fd_, into + done, size - done, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitReady(POLLIN, deadline);
            continue;
        }
        if (n < 0) {
            Fail(CORVIK_E_IO, std::string("receive: ") + std::strerror(errno));
        }
        if (n == 0) {
            Fail(CORVIK_E_IO, "the peer closed the channel inside a message");
        }
        done += static_cast<size_t>(n);
    }
}

std::string IpcClient::Receive() {
    if (fd_ < 0) {
        Fail(CORVIK_E_WRONG_STATE, "not connected");
    }
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kIoTimeoutSeconds);
    unsigned char header[4];
    ssize_t first = 0;
    try {
        while (true) {
            // The first read is made here and not through ReadExactly because a close before any
            // header byte is a normal end, returned as an empty string. Inside a message it is an
            // error.
            first = ::recv(fd_, header, sizeof header, 0);
            if (first < 0 && errno == EINTR) {
                continue;
            }
            if (first < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                WaitReady(POLLIN, deadline);
                continue;
            }
            break;
        }
        if (first < 0) {
            Fail(CORVIK_E_IO, std::string("receive: ") + std::strerror(errno));
        }
        if (first == 0) {
            return {};
        }
        // The header may arrive in pieces: after a first read of 1 byte, the remaining 3 are
        // fetched here under the same deadline.
        ReadExactly(reinterpret_cast<char*>(header) + first, sizeof header - static_cast<size_t>(first), deadline);
    } catch (...) {
        // A frame cut by the deadline leaves the stream unframed.
        Disconnect();
        throw;
    }
    const uint32_t length = static_cast<uint32_t>(header[0]) | static_cast<uint32_t>(header[1]) << 8 |
                            static_cast<uint32_t>(header[2]) << 16 | static_cast<uint32_t>(header[3]) << 24;
    // Checked before the string is allocated, so the peer's length field cannot demand more memory
    // than the limit.
    if (length > kMaxFrameSize) {
        // The rest of the stream cannot be trusted to be framed any more.
        Disconnect();
        Fail(CORVIK_E_LIMIT_EXCEEDED, "frame of " + std::to_string(length) + " bytes, at most " +
                                          std::to_string(kMaxFrameSize) + " allowed");
    }
    std::string payload(length, '\0');
    try {
        ReadExactly(payload.data(), length, deadline);
    } catch (...) {
        // Part of the payload may still be on its way, and the next Receive would read it as a
        // header. Closing prevents that.
        Disconnect();
        throw;
    }
    return payload;
}

void IpcClient::Disconnect() {
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // Makes a repeated call harmless and lets Connect open a new connection if there is a
        // name. A stale number might by then belong to another open file.
        fd_ = -1;
    }
}

} // namespace Corvik::Native
