#include "app/InstanceClient.h"

#include <unistd.h>

#include <thread>

#include "app/HistoryCommands.h"

namespace kelvaro {

namespace {

// How long a starting instance may take between taking the lock and listening, and how long a
// command working on the files may hold the lock.
constexpr auto kLockHolderPatience = std::chrono::seconds(5);
constexpr auto kRetryInterval = std::chrono::milliseconds(10);

}  // namespace

bool isApplicationCommand(std::string_view name) {
    return name == "toggle" || name == "private";
}

bool runsInsideInstance(std::string_view name) {
    return name == "defaults" || isHistoryCommand(name);
}

std::variant<InstanceRequest, std::string> instanceRequestFor(
    std::span<const std::string> args, const std::filesystem::path& workingDirectory) {
    InstanceRequest request;
    const std::string_view name = args.empty() ? std::string_view() : std::string_view(args[0]);
    const auto operands = args.empty() ? args : args.subspan(1);
    if (name == "toggle") {
        if (!operands.empty()) return std::string("usage: kelvaro toggle");
        request.kind = InstanceRequestKind::togglePanel;
    } else if (name == "private") {
        if (operands.size() > 1 ||
            (operands.size() == 1 && operands[0] != "on" && operands[0] != "off"))
            return std::string("usage: kelvaro private [on|off]");
        request.kind = InstanceRequestKind::privateMode;
        request.arguments.assign(operands.begin(), operands.end());
    } else {
        request.kind = InstanceRequestKind::command;
        request.arguments.assign(args.begin(), args.end());
        request.workingDirectory = workingDirectory.string();
    }
    return request;
}

InstanceContact contactInstance(const InstanceEndpoint& endpoint, const InstanceRequest& request,
                                std::chrono::milliseconds replyTimeout) {
    InstanceContact contact;
    const auto deadline = std::chrono::steady_clock::now() + kLockHolderPatience;
    for (;;) {
        if (const int fd = connectToInstance(endpoint); fd >= 0) {
            auto reply = exchangeWithInstance(fd, encodeInstanceRequest(request), replyTimeout);
            ::close(fd);
            if (auto* error = std::get_if<std::string>(&reply)) {
                contact.error = std::move(*error);
            } else {
                contact.reply = std::move(std::get<InstanceReply>(reply));
            }
            return contact;
        }
        contact.lock = InstanceLock::tryAcquire(endpoint, contact.error);
        if (contact.lock || !contact.error.empty()) return contact;
        if (std::chrono::steady_clock::now() >= deadline) {
            contact.error = "another Kelvaro holds " + endpoint.lockPath.string() +
                            " but does not answer on " + endpoint.socketPath.string();
            return contact;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

}  // namespace kelvaro
