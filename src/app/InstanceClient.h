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

// Sends the request to the running instance and waits at most replyTimeout for its answer. An
// instance that holds the lock but does not listen yet is starting: it is given a few seconds.
InstanceContact contactInstance(const InstanceEndpoint& endpoint, const InstanceRequest& request,
                                std::chrono::milliseconds replyTimeout);

}  // namespace kelvaro
