// The orvane executable.
#include "src/Bootstrap/Program.h"

int main(int argc, char** argv) { return Bootstrap::RunProgram(argc, argv); }
