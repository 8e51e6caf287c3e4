// The replay tool's commands: "info FILE" and "verify FILE --chart CHART".
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ReplayTool {

// Prints the metadata and the record counts of a replay file; 0, or 1 with the reason on err.
int Info(const std::string& file, std::ostream& out, std::ostream& err);
// Re-judges the replay's recorded inputs on the chart (packed or plain chart text) without a
// window and compares counters and per-note levels with the stored ones; 0 when they all equal.
int Verify(const std::string& file, const std::string& chart, std::ostream& out, std::ostream& err);
// The command line (without the program name); 2 for a usage error.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ReplayTool
