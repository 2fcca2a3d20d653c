#include "shell/ShellConfig.h"

#include <cstdlib>

#include "KelvaroBuild.h"

namespace kelvaro {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isWebURL(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    const std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    const std::size_t colon = authority.rfind(':');
    const std::string_view host =
        (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos)
            ? authority.substr(0, colon)
            : authority;
    return !host.empty();
}

ShellConfig ShellConfig::fromBuild(std::string_view updateURLOverride) {
    ShellConfig config{KELVARO_VERSION_URL, KELVARO_MORE_APPS_URL, std::string(build::version)};
    config.updateCheck = build::updateCheck;
    if (config.runningVersion.empty()) config.runningVersion = "1.0";
    if (isWebURL(updateURLOverride)) config.versionURL = std::string(updateURLOverride);
    return config;
}

ShellConfig ShellConfig::fromBuildAndEnvironment() {
    const char* override = std::getenv("KELVARO_UPDATE_URL");
    return fromBuild(override ? std::string_view(override) : std::string_view());
}

}  // namespace kelvaro
