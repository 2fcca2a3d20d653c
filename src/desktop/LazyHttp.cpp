#include "desktop/LazyHttp.h"

#include <dlfcn.h>

#include <utility>

namespace kelvaro {

const char* const LazyHttp::kModuleFile = KELVARO_HTTP_MODULE_FILE;

LazyHttp::LazyHttp(Scheduler& scheduler, std::vector<std::filesystem::path> modulePaths)
    : m_scheduler(scheduler), m_modulePaths(std::move(modulePaths)) {}

LazyHttp::~LazyHttp() = default;

std::vector<std::filesystem::path> LazyHttp::modulePathsFor(
    const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    return {folder / kModuleFile,
            (folder / KELVARO_HTTP_MODULE_DIR_FROM_BINDIR / kModuleFile).lexically_normal()};
}

std::string LazyHttp::load() {
    if (m_loaded) return {};
    std::string why;
    for (const std::filesystem::path& path : m_modulePaths) {
        // A module once loaded stays for the rest of the run, whatever came of it: Qt keeps
        // pointers into the libraries it has seen (the types they registered, their threads),
        // so unloading one is never safe.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        std::string failure;
        if (!module) {
            failure = ::dlerror();  // names the file
        } else {
            const auto create = reinterpret_cast<decltype(&kelvaro_create_http)>(
                ::dlsym(module, "kelvaro_create_http"));
            if (create) m_loaded.reset(create());
            if (m_loaded) return {};
            failure = path.string() +
                      (create ? ": the module made no client" : ": not the network module");
        }
        if (!why.empty()) why += "; ";
        why += failure;
    }
    return why.empty() ? "no network module to load" : why;
}

void LazyHttp::get(const std::string& url, Seconds timeout, std::size_t maxBodyBytes,
                   Completion completion) {
    const std::string error = load();
    if (!m_loaded) {
        m_scheduler.post([completion = std::move(completion), error] {
            completion({false, 0, {}, "the network module could not be loaded (" + error + ")"});
        });
        return;
    }
    m_loaded->get(url, timeout, maxBodyBytes, std::move(completion));
}

}  // namespace kelvaro
