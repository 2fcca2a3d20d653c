#include "app/InstanceClient.h"

#include <unistd.h>

#include <thread>

#include "app/HistoryCommands.h"

namespace kelvaro {

namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(10);

std::string describeWait(const InstanceEndpoint& endpoint, const InstanceLockHolder& holder) {
    switch (holder.kind) {
        case InstanceLockHolder::Kind::instance:
            return "the running Kelvaro (process " + std::to_string(holder.pid) + ") holds " +
                   endpoint.lockPath.string() + " but does not answer on " +
                   holder.socketPath.string();
        case InstanceLockHolder::Kind::command:
            return "other kelvaro commands kept the history busy for too long (the last one: "
                   "process " +
                   std::to_string(holder.pid) + "); try again";
        case InstanceLockHolder::Kind::unknown:
            break;
    }
    return "another process holds " + endpoint.lockPath.string() + " and has not said what it is";
}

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
                                std::chrono::milliseconds replyTimeout,
                                const InstancePatience& patience) {
    InstanceContact contact;
    const auto started = std::chrono::steady_clock::now();
    auto lastCommandSeen = started;
    for (;;) {
        contact.lock = InstanceLock::tryAcquire(endpoint, contact.error);
        if (contact.lock) contact.lock->announce(InstanceLockHolder::Kind::command);
        if (contact.lock || !contact.error.empty()) return contact;
        // The lock says where its holder listens, whatever this process's runtime folder is.
        const InstanceLockHolder holder = readInstanceLockHolder(endpoint);
        if (holder.kind == InstanceLockHolder::Kind::instance) {
            if (const int fd = connectToInstance(holder.socketPath); fd >= 0) {
                auto reply = exchangeWithInstance(fd, encodeInstanceRequest(request), replyTimeout);
                ::close(fd);
                if (auto* error = std::get_if<std::string>(&reply)) {
                    contact.error = std::move(*error);
                } else {
                    contact.reply = std::move(std::get<InstanceReply>(reply));
                }
                return contact;
            }
        }
        // A command that has just taken the lock has not announced itself yet: the few
        // seconds of a silent holder count from the last command seen.
        const auto now = std::chrono::steady_clock::now();
        if (holder.kind == InstanceLockHolder::Kind::command) lastCommandSeen = now;
        const bool outwaited = holder.kind == InstanceLockHolder::Kind::command
                                   ? now - started >= patience.queuedCommands
                                   : now - lastCommandSeen >= patience.silentHolder;
        if (outwaited) {
            contact.error = describeWait(endpoint, holder);
            return contact;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

}  // namespace kelvaro
