// The composition root: the real platform wired to the core. `kelvaro <command>` runs the
// command line on the same history and settings the tray application uses.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/linux/JsonUserDefaults.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/SystemScheduler.h"

int main(int argc, char** argv) {
    using namespace kelvaro;
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);

    LinuxFiles files;
    const auto defaultsPath = JsonUserDefaults::defaultPath();
    if (defaultsPath.empty() || files.applicationSupportDirectory().empty()) {
        std::cerr << "kelvaro: cannot find the home folder (set HOME)\n";
        return kExitFailure;
    }
    JsonUserDefaults defaults(files, defaultsPath);
    SystemScheduler scheduler;
    CommandContext context{files, defaults, scheduler, std::cin, std::cout, std::cerr};
    const int status = runCommandLine(args, context);
    scheduler.runUntilIdle();
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "kelvaro: cannot write to standard output\n";
        return kExitFailure;
    }
    return status;
}
