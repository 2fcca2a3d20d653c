#include "shell/UpdateChecker.h"

#include <simdjson.h>

#include "shell/ShellConfig.h"

namespace kelvaro {

std::optional<VersionDocument> parseVersionDocument(std::string_view body) {
    if (body.empty()) return std::nullopt;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(simdjson::padded_string(body)).get(root) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;

    VersionDocument document;
    std::string_view text;
    if (object["version"].get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
    document.version = std::string(text);
    if (object["url"].get_string().get(text) != simdjson::SUCCESS || !isWebURL(text)) {
        return std::nullopt;
    }
    document.url = std::string(text);
    if (object["notes"].get_string().get(text) == simdjson::SUCCESS) {
        document.notes = std::string(text);
    }
    return document;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view digitRun(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    std::string_view run = text.substr(start, i - start);
    // Leading zeros do not change a number's value.
    while (run.size() > 1 && run.front() == '0') run.remove_prefix(1);
    return run;
}

}  // namespace

int compareVersionsNumerically(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compared as digit strings, so that numbers of any length compare right.
            const std::string_view x = digitRun(a, i);
            const std::string_view y = digitRun(b, j);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
            continue;
        }
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

UpdateChecker::UpdateChecker(Http& http, Alerts& alerts, Application& application,
                             Workspace& workspace, std::string versionURL,
                             std::string runningVersion)
    : m_http(http),
      m_alerts(alerts),
      m_application(application),
      m_workspace(workspace),
      m_versionURL(std::move(versionURL)),
      m_runningVersion(runningVersion.empty() ? "1.0" : std::move(runningVersion)) {}

void UpdateChecker::checkForUpdates() {
    // An answer that arrives after the checker is gone is dropped.
    m_http.get(m_versionURL, kTimeout, [this, alive = m_lifetime.watch()](HttpResponse response) {
        if (!alive.expired()) answered(response);
    });
}

void UpdateChecker::answered(const HttpResponse& response) {
    // Any body that reads as a version document counts, whatever the status. Every check is one
    // the user asked for, so one that cannot be done says so rather than ending in silence.
    if (!response.transportOk) {
        showCheckFailedAlert(
            "The update server could not be reached. Check the network connection and try "
            "again.");
        return;
    }
    const std::optional<VersionDocument> document = parseVersionDocument(response.body);
    if (!document) {
        showCheckFailedAlert("The update server's answer could not be read. Try again later.");
        return;
    }
    if (compareVersionsNumerically(document->version, m_runningVersion) > 0) {
        showUpdateAlert(document->version, document->url, document->notes);
    } else {
        showUpToDateAlert();
    }
}

void UpdateChecker::showUpdateAlert(const std::string& newestVersion, const std::string& url,
                                    const std::string& notes) {
    AlertRequest alert;
    alert.message = "Kelvaro update available";
    alert.informativeText = "Version " + newestVersion + " is available.";
    if (!notes.empty()) alert.informativeText += "\n\nRelease notes: " + notes;
    alert.buttons = {"Download Update", "Later"};
    m_application.activateIgnoringOtherApps();
    if (m_alerts.runModal(alert).buttonIndex == 0 && isWebURL(url)) {
        (void)m_workspace.openURL(url);
    }
}

void UpdateChecker::showUpToDateAlert() {
    AlertRequest alert;
    alert.message = "Kelvaro is up to date";
    alert.informativeText = "You're running the latest version.";
    alert.buttons = {"OK"};
    m_application.activateIgnoringOtherApps();
    (void)m_alerts.runModal(alert);
}

void UpdateChecker::showCheckFailedAlert(const std::string& reason) {
    AlertRequest alert;
    alert.message = "Kelvaro could not check for updates";
    alert.informativeText = reason;
    alert.style = AlertStyle::warning;
    alert.buttons = {"OK"};
    m_application.activateIgnoringOtherApps();
    (void)m_alerts.runModal(alert);
}

}  // namespace kelvaro
