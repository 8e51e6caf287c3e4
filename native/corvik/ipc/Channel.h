// Local channels between processes of one user: Unix domain sockets in the runtime folder, length-prefixed
// frames.
#pragma once

#include "native/corvik/core/Boundary.h"

#include <chrono>
#include <string>
#include <string_view>

namespace Corvik::Native {

// Largest message a frame may carry: 8 MiB.
inline constexpr uint32_t kMaxFrameSize = 8u * 1024 * 1024;
// Seconds one whole message (a send, or the reading of one frame) may take: a peer that trickles
// its bytes cannot hold a connection longer.
inline constexpr int kIoTimeoutSeconds = 5;

// The socket path of a channel name (letters, digits, '.', '-', '_'; 1 to 64 characters) in
// $XDG_RUNTIME_DIR, else in a private "orvane-<uid>" folder of the temporary folder.
std::string SocketPath(std::string_view name);

// Fails with CORVIK_E_PEER_REJECTED unless the process at the other end of fd runs as this user.
void CheckPeer(int fd);

// Makes a connected socket non-blocking: every wait on it goes through the message deadline.
void SetTimeouts(int fd);

// One connected end of a channel.
class IpcClient : public Object {
public:
    static constexpr Kind kKind = Kind::IpcClient;
    // A client of the channel name, not yet connected.
    explicit IpcClient(std::string name) : Object(kKind), name_(std::move(name)) { SocketPath(name_); }
    // A connection accepted by a server.
    explicit IpcClient(int fd) : Object(kKind), fd_(fd) {}
    ~IpcClient() override { Disconnect(); }

    // Connects to the channel; CORVIK_E_NOT_FOUND when no server serves it.
    void Connect();
    // Sends one frame: a 4-byte little-endian length, then the bytes, within kIoTimeoutSeconds
    // (CORVIK_E_IO when the peer does not take them in time).
    void Send(const uint8_t* data, uint64_t size);
    // The bytes of the next frame, which must arrive whole within kIoTimeoutSeconds of the call
    // (CORVIK_E_IO otherwise, and the connection ends); empty once the peer has closed. A length
    // above the limit is refused before anything is allocated and ends the connection.
    std::string Receive();
    void Disconnect();
    // True for a connection handed to an accept handler: it belongs to the server.
    bool Accepted() const { return name_.empty(); }

private:
    using Deadline = std::chrono::steady_clock::time_point;
    // Waits until fd_ is ready for events, failing with CORVIK_E_IO once deadline has passed.
    void WaitReady(short events, Deadline deadline);
    void ReadExactly(char* into, size_t size, Deadline deadline);

    std::string name_;
    int fd_ = -1;
};

} // namespace Corvik::Native
