#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Http.h"
#include "platform/Scheduler.h"

// The network module's one export: a new Http that the caller owns and deletes, or null.
extern "C" kelvaro::Http* kelvaro_create_http();

namespace kelvaro {

// HTTP requests run by the network module (QtHttp and Qt's network libraries, built as a module
// of their own), which is loaded at the first request rather than at start: most runs check for
// no update, and the network libraries would cost every start their loading. Where no module
// loads, every request ends as a transport failure, on the main queue like any completion.
// Created and used on the main thread.
class LazyHttp final : public Http {
public:
    // The module's file name, as the build names it.
    static const char* const kModuleFile;

    // modulePaths are tried in order at the first request, until one loads.
    LazyHttp(Scheduler& scheduler, std::vector<std::filesystem::path> modulePaths);
    ~LazyHttp() override;
    LazyHttp(const LazyHttp&) = delete;
    LazyHttp& operator=(const LazyHttp&) = delete;

    // Where the application given by its executable finds its module: beside it, as in the build
    // tree, then in the library folder of the installation it belongs to.
    static std::vector<std::filesystem::path> modulePathsFor(
        const std::filesystem::path& executable);

    void get(const std::string& url, Seconds timeout, std::size_t maxBodyBytes,
             Completion completion) override;

private:
    // Loads the module unless it is loaded; on failure, why no path loaded.
    std::string load();

    Scheduler& m_scheduler;
    std::vector<std::filesystem::path> m_modulePaths;
    std::unique_ptr<Http> m_loaded;
};

}  // namespace kelvaro
