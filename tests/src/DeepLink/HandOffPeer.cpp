// A second instance in miniature: hands its "--vex-deep-link" to the running one over IPC.
// Exit 0 when handed over, 3 when no instance took it.
#include "src/DeepLink/DeepLinkService.h"

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    const char* channel = std::getenv("ORVANE_TEST_CHANNEL");
    return DeepLink::HandOffToRunningInstance(args, channel ? channel : DeepLink::VexDeepLink::ChannelName)
               ? 0
               : 3;
}
