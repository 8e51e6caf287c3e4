// The orvane executable.
#include "src/Bootstrap/Program.h"
#include "src/Composition.h"
#include "src/DeepLink/DeepLinkService.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A second instance started by a link hands the link to the running one and ends.
    if (DeepLink::HandOffToRunningInstance(std::vector<std::string>(argv, argv + argc)))
        return 0;
    Orvane::InstallGameServices();
    return Bootstrap::RunProgram(argc, argv);
}
