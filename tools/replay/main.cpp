// replay: inspect and verify replay files.
#include "tools/replay/ReplayTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return ReplayTool::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
