#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "instance/InstanceProtocol.h"
#include "platform/linux/InstanceChannel.h"

namespace kelvaro {

// The commands that only the running application can carry out: `toggle` and `private`.
bool isApplicationCommand(std::string_view name);
// Whether a command reads or changes the history or the settings, and so runs inside the
// running application when there is one.
bool runsInsideInstance(std::string_view name);

// The request a command line makes of the running application, or a one-line usage error.
// The caller fills in the standard input of a command that reads it.
std::variant<InstanceRequest, std::string> instanceRequestFor(
    std::span<const std::string> args, const std::filesystem::path& workingDirectory);

// What came of trying to reach the running instance.
struct InstanceContact {
    std::optional<InstanceReply> reply;  // it answered
    std::optional<InstanceLock> lock;    // none runs, and the caller now holds the lock
    std::string error;                   // neither: why
};

// How long a command waits for the lock's holder. A starting instance may take a few seconds
// between taking the lock and answering. Commands that work on the files while no instance runs
// hold the lock for as long as their work takes, and many may be started at once: a command
// waits its turn among them for much longer.
struct InstancePatience {
    std::chrono::milliseconds silentHolder{std::chrono::seconds(5)};
    std::chrono::milliseconds queuedCommands{std::chrono::seconds(120)};
};

// Sends the request to the running instance (the holder of the history's lock, at the socket it
// recorded there) and waits at most replyTimeout for its answer; or, when none runs, takes the
// lock for the caller, announced as a command's. A holder that has not said where it listens,
// or does not answer there, is starting: it is given a few seconds. Other commands holding the
// lock are waited for, in turn.
InstanceContact contactInstance(const InstanceEndpoint& endpoint, const InstanceRequest& request,
                                std::chrono::milliseconds replyTimeout,
                                const InstancePatience& patience = {});

}  // namespace kelvaro
