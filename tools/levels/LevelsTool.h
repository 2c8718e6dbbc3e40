#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// The tool's whole command line (without the program name); returns the exit status.
int RunLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
