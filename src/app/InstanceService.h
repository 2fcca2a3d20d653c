#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "instance/InstanceProtocol.h"

namespace kelvaro {

class ClipStore;

// What the running application lends to requests from other `kelvaro` processes.
class InstanceHost {
public:
    virtual ~InstanceHost() = default;
    virtual void openPanel() = 0;
    virtual void togglePanel() = 0;
    virtual bool isPrivateModeEnabled() const = 0;
    virtual void setPrivateModeEnabled(bool enabled) = 0;
    // The in-memory history the commands work on.
    virtual ClipStore& store() = 0;
};

// Answers the running instance's requests. A command runs the same command-line code as in a
// process of its own, on the application's in-memory history and settings, so the history the
// application shows stays the one truth and two commands at the same moment cannot lose each
// other's change. A request that cannot be decoded gets an error reply and changes nothing.
class InstanceService {
public:
    InstanceService(InstanceHost& host, Files& files, UserDefaults& defaults, Scheduler& scheduler)
        : m_host(host), m_files(files), m_defaults(defaults), m_scheduler(scheduler) {}

    // Runs the request; what it changed in the history may not be in the history file yet.
    InstanceReply answer(const InstanceRequest& request);
    // Runs the request and hands over the reply once what it changed in the history is in the
    // history file: at once for a request that changed nothing, else when the write that
    // carries the change ends. A write that fails makes the reply a failure that says why.
    using ReplyReady = std::function<void(InstanceReply)>;
    void answerOnceSaved(const InstanceRequest& request, ReplyReady ready);
    // The same for a received message, with the reply encoded.
    void answerMessage(std::string_view header, std::string data,
                       std::function<void(std::string)> ready);

private:
    InstanceHost& m_host;
    Files& m_files;
    UserDefaults& m_defaults;
    Scheduler& m_scheduler;
};

}  // namespace kelvaro
