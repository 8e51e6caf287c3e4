// The orvane executable.
#include "src/Bootstrap/Program.h"
#include "src/Composition.h"

int main(int argc, char** argv) {
    Orvane::InstallGameServices();
    return Bootstrap::RunProgram(argc, argv);
}
