#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace kelvaro {

// What one in-process run of the command line printed and returned.
struct CommandOutcome {
    int status;
    std::string out;
    std::string err;
};

inline CommandOutcome runCommand(Files& files, UserDefaults& defaults, Scheduler& scheduler,
                                 const std::vector<std::string>& args,
                                 const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    CommandContext context{files, defaults, scheduler, in, out, err};
    const int status = runCommandLine(args, context);
    return {status, out.str(), err.str()};
}

}  // namespace kelvaro
