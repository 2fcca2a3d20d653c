#pragma once

#include <string>
#include <string_view>

#include "preferences/AboutContent.h"

namespace kelvaro {

// The build's addresses, version and switches, as the shell uses them.
struct ShellConfig {
    std::string versionURL;           // the version document the update check fetches
    std::string moreAppsURL;          // the maker's page of its other applications
    std::string runningVersion;       // this build's version; "1.0" when the build sets none
    bool hasApplicationIcon = false;  // whether the backend ships an icon of the application's own
    // Whether "Check for Updates..." is offered. Without it no menu lists the item and nothing
    // ever fetches the version document.
    bool updateCheck = true;

    // What About shows of the application.
    ApplicationBundleInfo bundleInfo() const {
        return {std::string("Kelvaro"), runningVersion, hasApplicationIcon};
    }

    // The build's settings; a non-empty updateURLOverride (the KELVARO_UPDATE_URL environment
    // variable, so that tests and mirrors can serve the document locally) replaces the version
    // document's address when it is an absolute http or https address.
    static ShellConfig fromBuild(std::string_view updateURLOverride = {});
    // fromBuild with the override read from the environment.
    static ShellConfig fromBuildAndEnvironment();
};

// An absolute http or https address with a host and no white space or control characters.
bool isWebURL(std::string_view url);

}  // namespace kelvaro
