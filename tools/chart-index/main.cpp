// chart-index: builds the chart search's prebuilt index database.
#include "tools/chart-index/ChartIndexTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return ChartIndexTool::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
