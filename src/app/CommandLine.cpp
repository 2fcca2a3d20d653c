#include "app/CommandLine.h"

#include <ostream>

#include "KelvaroBuild.h"
#include "app/DefaultsCommand.h"
#include "app/HistoryCommands.h"

namespace kelvaro {

namespace {

constexpr std::string_view kUsage =
    "usage: kelvaro [COMMAND [ARGS...]]\n"
    "       kelvaro --help | --version\n"
    "\n"
    "Without a command, kelvaro starts the tray application (one per user; a second start\n"
    "opens the running one's panel).\n"
    "\n"
    "The running application:\n"
    "  toggle                          open or close its panel\n"
    "  private [on|off]                show or set private mode\n"
    "\n"
    "History (the same history the tray application keeps; while it runs, these commands work\n"
    "through it):\n"
    "  add [--app NAME] [TEXT...]      record a copy of TEXT, or of standard input\n"
    "  add [--app NAME] --file PATH... record copied files\n"
    "  list [--json] [--tab TAB] [--search QUERY]\n"
    "                                  list the history, newest first\n"
    "  show CLIP                       print a clip's full text\n"
    "  pin CLIP                        pin or unpin a clip\n"
    "  rename CLIP NAME                name a clip (an empty NAME removes the name)\n"
    "  delete CLIP                     delete a clip\n"
    "  clear                           delete every clip that is not pinned\n"
    "  export [--force] [PATH]         write the history to an export file\n"
    "  import PATH                     merge an export file into the history\n"
    "\n"
    "Settings:\n"
    "  defaults read [KEY]\n"
    "  defaults write KEY (--bool|--int|--string|--array) VALUE...\n"
    "  defaults delete KEY\n"
    "\n"
    "CLIP is a position in the history as `list` shows it (1 is the newest) or a clip's id.\n"
    "TAB is one of All, Pinned, Text, URL, Code, Email, Files, Emoji, Large.\n";

}  // namespace

std::optional<int> runInformationCommand(std::span<const std::string> args, std::ostream& out) {
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        out << kUsage;
        return kExitSuccess;
    }
    if (args[0] == "--version") {
        out << "kelvaro " << build::version << '\n';
        return kExitSuccess;
    }
    return std::nullopt;
}

int runCommandLine(std::span<const std::string> args, CommandContext& context) {
    if (const auto status = runInformationCommand(args, context.out)) return *status;
    const std::string& command = args[0];
    const auto rest = args.subspan(1);
    if (command == "defaults") return runDefaultsCommand(rest, context);
    if (isHistoryCommand(command)) return runHistoryCommand(command, rest, context);
    context.err << "kelvaro: unknown command " << command << " (see kelvaro --help)\n";
    return kExitUsage;
}

}  // namespace kelvaro
