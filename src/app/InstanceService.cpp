#include "app/InstanceService.h"

#include <sstream>

#include "app/HistoryCommands.h"
#include "store/ClipStore.h"

namespace kelvaro {

InstanceReply InstanceService::answer(const InstanceRequest& request) {
    switch (request.kind) {
        case InstanceRequestKind::openPanel:
            m_host.openPanel();
            return {};
        case InstanceRequestKind::togglePanel:
            m_host.togglePanel();
            return {};
        case InstanceRequestKind::privateMode:
            if (!request.arguments.empty())
                m_host.setPrivateModeEnabled(request.arguments[0] == "on");
            return {kExitSuccess, m_host.isPrivateModeEnabled() ? "on\n" : "off\n", {}};
        case InstanceRequestKind::command:
            break;
    }
    std::istringstream in(request.input);
    std::ostringstream out, err;
    CommandContext context{m_files, m_defaults, m_scheduler,     in,
                           out,     err,        &m_host.store(), request.workingDirectory};
    const int status = runCommandLine(request.arguments, context);
    return {status, std::move(out).str(), std::move(err).str()};
}

void InstanceService::answerOnceSaved(const InstanceRequest& request, ReplyReady ready) {
    ClipStore& store = m_host.store();
    const std::uint64_t savesBefore = store.saveCount();
    InstanceReply reply = answer(request);
    if (store.saveCount() == savesBefore) {
        ready(std::move(reply));
        return;
    }
    store.whenSaved(
        [reply = std::move(reply), ready = std::move(ready)](const FileStatus& saved) mutable {
            if (!saved) {
                reply.status = kExitFailure;
                reply.errors += historyNotSavedMessage(saved);
            }
            ready(std::move(reply));
        });
}

void InstanceService::answerMessage(std::string_view header, std::string data,
                                    std::function<void(std::string)> ready) {
    auto request = decodeInstanceRequest(header, std::move(data));
    if (auto* error = std::get_if<std::string>(&request)) {
        ready(encodeInstanceReply({kExitUsage, {}, "kelvaro: invalid request: " + *error + "\n"}));
        return;
    }
    answerOnceSaved(
        std::get<InstanceRequest>(request),
        [ready = std::move(ready)](InstanceReply reply) { ready(encodeInstanceReply(reply)); });
}

}  // namespace kelvaro
