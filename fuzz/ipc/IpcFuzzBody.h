// One run of libCorvik's channel frame reading over arbitrary bytes from a peer: the fuzz target's
// body, also replayed by the tests.
#pragma once

#include "native/corvik/ipc/Channel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace IpcFuzz {

// Aborts (so that the fuzzer reports it) when a promise of the reader does not hold.
inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The bytes arrive from a peer that then closes; the frames are read until the end or a clean failure.
inline void Run(const std::uint8_t* data, std::size_t size) {
    using namespace Corvik::Native;
    if (size > 65536)
        return;
    int ends[2];
    Require(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0);
    const int buffer = 1 << 20;
    ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    ::setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    for (std::size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(ends[0], data + sent, size - sent, MSG_NOSIGNAL);
        Require(n > 0);
        sent += static_cast<std::size_t>(n);
    }
    ::close(ends[0]);
    SetTimeouts(ends[1]);
    IpcClient client(ends[1]);
    std::size_t consumed = 0;
    for (int frame = 0; frame <= static_cast<int>(size / 4) + 1; ++frame) {
        try {
            const std::string message = client.Receive();
            Require(message.size() <= kMaxFrameSize);
            consumed += message.size();
            if (message.empty() && consumed + 4 * static_cast<std::size_t>(frame + 1) > size)
                return;
        } catch (const Error& e) {
            Require(e.Status() < 0);
            return;
        }
    }
    Require(false); // more frames than the bytes can hold
}

} // namespace IpcFuzz
