#include "app/CommandLine.h"

#include <ostream>

namespace kelvaro {

int runCommandLine(std::span<const std::string> args, CommandContext& context) {
    context.err << "kelvaro: unknown command" << (args.empty() ? "" : " " + args.front()) << '\n';
    return kExitUsage;
}

}  // namespace kelvaro
