// A second process for the channel tests: connects to a channel, sends its message, prints the reply.
#include "native/corvik/Corvik.h"

#include <cstdio>
#include <cstring>

// Connects to the channel named first, sends the second argument as one message and, with --reply,
// waits for an answer and prints it. Each failing step has its own exit code: 2 for usage, 3 for
// connecting, 4 for sending, 5 for receiving.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvik_ipc_peer CHANNEL MESSAGE [--reply]\n");
        return 2;
    }
    CorvikHandle client = nullptr;
    if (CorvikIPCClientCreate(&client, argv[1]) < 0) {
        return 3;
    }
    if (CorvikIPCClientSend(client, reinterpret_cast<const uint8_t*>(argv[2]), std::strlen(argv[2])) < 0) {
        return 4;
    }
    if (argc > 3 && std::strcmp(argv[3], "--reply") == 0) {
        CorvikHandle envelope = nullptr;
        if (CorvikIPCClientReceive(client, &envelope) < 0) {
            return 5;
        }
        const char* data = nullptr;
        uint64_t size = 0;
        CorvikGameModelBytesWrapperCStr(envelope, &data, &size);
        // Written by size, and before the destroy, because data points into the envelope.
        std::fwrite(data, 1, size, stdout);
        CorvikGameModelDataEnvelopDestroy(&envelope);
    }
    CorvikIPCClientDestroy(&client);
    return 0;
}
