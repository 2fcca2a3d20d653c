// The composition root: the real platform wired to the core. `kelvaro <command>` runs the
// command line on the same history and settings the tray application uses, through the running
// application when there is one.
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HistoryCommands.h"
#include "app/InstanceClient.h"
#include "app/TrayApplication.h"
#include "platform/linux/JsonUserDefaults.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/SystemScheduler.h"
#include "store/ClipStore.h"

namespace {

using namespace kelvaro;

// A command may import or export a large history inside the application; a panel request is
// answered at once.
constexpr auto kCommandReplyTimeout = std::chrono::seconds(120);
constexpr auto kPanelReplyTimeout = std::chrono::seconds(5);

int runOnFiles(const std::vector<std::string>& args, std::istream& in) {
    LinuxFiles files;
    const auto defaultsPath = JsonUserDefaults::defaultPath();
    if (defaultsPath.empty() || files.applicationSupportDirectory().empty()) {
        std::cerr << "kelvaro: cannot find the home folder (set HOME)\n";
        return kExitFailure;
    }
    JsonUserDefaults defaults(files, defaultsPath);
    SystemScheduler scheduler;
    CommandContext context{files, defaults, scheduler, in, std::cout, std::cerr};
    const int status = runCommandLine(args, context);
    scheduler.runUntilIdle();
    return status;
}

// The lock and socket of the history in the user's application-support folder.
std::variant<InstanceEndpoint, std::string> historyEndpoint() {
    return prepareInstanceEndpoint(
        ClipStore::dataFolderIn(LinuxFiles().applicationSupportDirectory()));
}

std::filesystem::path workingDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : path;
}

int runThroughInstance(const std::vector<std::string>& args) {
    const bool applicationOnly = isApplicationCommand(args[0]);
    auto built = instanceRequestFor(args, workingDirectory());
    if (auto* usage = std::get_if<std::string>(&built)) {
        std::cerr << "kelvaro: " << *usage << '\n';
        return kExitUsage;
    }
    InstanceRequest request = std::move(std::get<InstanceRequest>(built));
    if (historyCommandReadsInput(args[0], std::span(args).subspan(1))) {
        std::string error;
        auto text = readAddedText(std::cin, error);
        if (!text) {
            std::cerr << "kelvaro: " << error << '\n';
            return kExitFailure;
        }
        request.input = std::move(*text);
    }
    std::istringstream input(request.input);

    auto endpoint = historyEndpoint();
    if (auto* error = std::get_if<std::string>(&endpoint)) {
        std::cerr << "kelvaro: " << *error << '\n';
        return kExitFailure;
    }
    InstanceContact contact =
        contactInstance(std::get<InstanceEndpoint>(endpoint), request,
                        applicationOnly ? kPanelReplyTimeout : kCommandReplyTimeout);
    if (contact.reply) {
        std::cout << contact.reply->output;
        std::cerr << contact.reply->errors;
        return contact.reply->status;
    }
    if (!contact.lock) {
        std::cerr << "kelvaro: " << contact.error << '\n';
        return kExitFailure;
    }
    if (applicationOnly) {
        std::cerr << "kelvaro: Kelvaro is not running (start it with `kelvaro`)\n";
        return kExitFailure;
    }
    // No instance runs: the command works on the files, holding the lock meanwhile so that an
    // application starting now waits for it instead of loading a history about to change.
    return runOnFiles(args, input);
}

// Whether the X11 display Qt is about to use can be opened; says why not in one line.
bool canOpenDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::cerr << "kelvaro: Kelvaro needs an X11 display, and none is set (DISPLAY is empty; "
                     "on Wayland it runs through XWayland)\n";
        return false;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!opened) std::cerr << "kelvaro: cannot open the X11 display " << display << '\n';
    return opened;
}

int startApplication(int argc, char** argv) {
    // Kelvaro is an X11 client: on a Wayland session, even one that asks Qt programs for
    // Wayland, it runs through XWayland. Other platforms set on purpose (offscreen) stay.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform || std::string_view(platform).starts_with("wayland"))
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (std::string_view(std::getenv("QT_QPA_PLATFORM")) == "xcb" && !canOpenDisplay())
        return kExitFailure;

    auto endpoint = historyEndpoint();
    if (auto* error = std::get_if<std::string>(&endpoint)) {
        std::cerr << "kelvaro: " << *error << '\n';
        return kExitFailure;
    }
    const InstanceEndpoint& where = std::get<InstanceEndpoint>(endpoint);
    // A second start opens the running instance's panel and leaves.
    InstanceContact contact = contactInstance(
        where, InstanceRequest{InstanceRequestKind::openPanel, {}, {}, {}}, kPanelReplyTimeout);
    if (contact.reply) {
        std::cerr << contact.reply->errors;
        return contact.reply->status;
    }
    if (!contact.lock) {
        std::cerr << "kelvaro: " << contact.error << '\n';
        return kExitFailure;
    }
    std::string error = where.socketError;
    const int listening = error.empty() ? listenForInstanceRequests(where, error) : -1;
    if (listening < 0) {
        std::cerr << "kelvaro: " << error << '\n';
        return kExitFailure;
    }
    contact.lock->announce(InstanceLockHolder::Kind::instance, where.socketPath);
    return runTrayApplication(argc, argv, std::move(*contact.lock), listening);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return startApplication(argc, argv);
    const bool throughInstance = isApplicationCommand(args[0]) || runsInsideInstance(args[0]);
    const std::optional<int> information = runInformationCommand(args, std::cout);
    const int status = information       ? *information
                       : throughInstance ? runThroughInstance(args)
                                         : runOnFiles(args, std::cin);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "kelvaro: cannot write to standard output\n";
        return kExitFailure;
    }
    return status;
}
