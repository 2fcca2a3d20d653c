#include "app/InstanceService.h"

#include <sstream>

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

std::string InstanceService::answerMessage(std::string_view header, std::string data) {
    auto request = decodeInstanceRequest(header, std::move(data));
    if (auto* error = std::get_if<std::string>(&request))
        return encodeInstanceReply({kExitUsage, {}, "kelvaro: invalid request: " + *error + "\n"});
    return encodeInstanceReply(answer(std::get<InstanceRequest>(request)));
}

}  // namespace kelvaro
