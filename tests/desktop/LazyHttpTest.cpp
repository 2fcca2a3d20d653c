#include "desktop/LazyHttp.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "LoopbackServer.h"
#include "X11TestSupport.h"
#include "desktop/QtScheduler.h"

namespace kelvaro {
namespace {

using testing_http::LoopbackServer;
using testing_x11::waitUntil;

class LazyHttpTest : public testing::Test {
protected:
    std::optional<HttpResponse> fetch(Http& http, const std::string& url) {
        std::optional<HttpResponse> result;
        bool insideGet = true;
        http.get(url, Seconds(10), 1 << 20, [&](HttpResponse r) {
            EXPECT_FALSE(insideGet) << "the completion came inside get()";
            result = std::move(r);
        });
        insideGet = false;
        waitUntil([&] { return result.has_value(); });
        return result;
    }
    QtScheduler scheduler;
};

// The build tree lays the application and its module side by side, as the installed program
// finds them relative to itself.
TEST_F(LazyHttpTest, TheApplicationsModuleIsLoadedAtTheFirstRequestAndAnswersIt) {
    const auto paths = LazyHttp::modulePathsFor(KELVARO_TEST_APPLICATION);
    ASSERT_FALSE(paths.empty());
    const std::filesystem::path beside = paths.front();
    LazyHttp http(scheduler, paths);
    EXPECT_EQ(::dlopen(beside.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the module was loaded before any request";

    LoopbackServer server(
        QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\n{\"version\":1}"));
    const auto response = fetch(http, server.url());
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->transportOk) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "{\"version\":1}");
    void* loaded = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr) << "the request was not answered by " << beside;
    if (loaded) ::dlclose(loaded);  // the reference RTLD_NOLOAD took
}

// No module at all, a file of that name that is no library, and a library that is not the
// module: every request completes, later, as a transport failure that names what was tried.
TEST_F(LazyHttpTest, AModuleThatDoesNotLoadEndsEveryRequestAsATransportFailure) {
    std::string folderTemplate = std::filesystem::temp_directory_path() / "kelvaro-http-XXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate.data()), nullptr);
    const std::filesystem::path folder = folderTemplate;
    const std::filesystem::path notALibrary = folder / LazyHttp::kModuleFile;
    std::ofstream(notALibrary) << "not a library\n";

    const std::filesystem::path cases[] = {folder / "missing" / LazyHttp::kModuleFile, notALibrary,
                                           KELVARO_TEST_OTHER_LIBRARY};
    LoopbackServer server(QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}"));
    for (const std::filesystem::path& path : cases) {
        LazyHttp http(scheduler, {path});
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto response = fetch(http, server.url());
            ASSERT_TRUE(response.has_value()) << path;
            EXPECT_FALSE(response->transportOk) << path;
            EXPECT_NE(response->error.find(path.string()), std::string::npos) << response->error;
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelvaro
