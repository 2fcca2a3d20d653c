#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Alerts.h"
#include "platform/Application.h"
#include "platform/Http.h"
#include "platform/Signal.h"
#include "platform/Workspace.h"

namespace kelvaro {

// The published version, as the version document states it.
struct VersionDocument {
    std::string version;
    std::string url;  // an absolute http or https address
    std::string notes;
    friend bool operator==(const VersionDocument&, const VersionDocument&) = default;
};

// A JSON object with the strings "version" and "url" and optionally "notes" (a value of another
// type counts as no notes). Nothing when the body is not such an object, or when "url" is not an
// absolute http or https address: the document comes from the network, and only a web page is
// ever opened from it.
std::optional<VersionDocument> parseVersionDocument(std::string_view body);

// Compares from the left; runs of decimal digits at the same place compare by their value, other
// characters by their code; a text that is a prefix of the other is smaller. Negative, zero or
// positive as a is smaller than, equal to or greater than b ("1.10" > "1.9", "1.2.0" > "1.2").
int compareVersionsNumerically(std::string_view a, std::string_view b);

// Asks, when the user wants it, whether a newer version is published, and says so in an alert.
// Nothing is downloaded or installed; every check fetches the document afresh and ends in its
// own alert, which says so when the document cannot be had.
class UpdateChecker {
public:
    static constexpr Seconds kTimeout{5};

    UpdateChecker(Http& http, Alerts& alerts, Application& application, Workspace& workspace,
                  std::string versionURL, std::string runningVersion);

    void checkForUpdates();
    void showUpdateAlert(const std::string& newestVersion, const std::string& url,
                         const std::string& notes);
    void showUpToDateAlert();
    // The check could not be done; reason says why in a sentence or two.
    void showCheckFailedAlert(const std::string& reason);

    const std::string& versionURL() const { return m_versionURL; }

private:
    void answered(const HttpResponse& response);

    Http& m_http;
    Alerts& m_alerts;
    Application& m_application;
    Workspace& m_workspace;
    std::string m_versionURL;
    std::string m_runningVersion;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
