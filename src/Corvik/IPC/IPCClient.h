// Corvik::IPC::IPCClient: one connection of a local channel.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Corvik::IPC {

// A connection to a channel: owned when made by Create, borrowed when handed to an accept
// handler (the server's connection stays the server's).
class IPCClient : public Common::Native::DisposableNativeObject {
public:
    IPCClient(void* tPtr, bool isEnabledDispose);

    // Connects to the channel name; EntityNotFoundException when no server serves it.
    static std::unique_ptr<IPCClient> Create(std::string_view name);

    // Sends one message (at most 8 MiB).
    void Send(const std::vector<std::uint8_t>& data) const;
    // The next message; empty once the peer has nothing more.
    std::vector<std::uint8_t> Receive() const;
    void Disconnect() const;
};

} // namespace Corvik::IPC
