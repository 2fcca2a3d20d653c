#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "platform/Files.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"

namespace kelvaro {

class ClipStore;

// Exit statuses of the command line.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the command could not do its work
inline constexpr int kExitUsage = 2;    // the call itself was wrong

// What a command works on: the same files and settings as the application.
struct CommandContext {
    Files& files;
    UserDefaults& defaults;
    Scheduler& scheduler;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // The running application's history, when the command runs inside it; otherwise each command
    // opens the history from its files.
    ClipStore* store = nullptr;
    // Where relative paths are resolved; empty for the process's own working folder.
    std::filesystem::path workingDirectory = {};

    std::filesystem::path resolve(const std::filesystem::path& path) const {
        return workingDirectory.empty() || path.is_absolute() ? path : workingDirectory / path;
    }
};

// Runs `kelvaro <args...>` (args without the program name) and gives the exit status. Errors are
// one line on err, starting with "kelvaro: ".
int runCommandLine(std::span<const std::string> args, CommandContext& context);

// `kelvaro --help` and `kelvaro --version` (also an empty args, which prints the help): they
// need no files, settings or home folder. Gives the exit status, or nothing for any other call.
std::optional<int> runInformationCommand(std::span<const std::string> args, std::ostream& out);

}  // namespace kelvaro
