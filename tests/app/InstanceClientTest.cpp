#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HistoryCommands.h"
#include "app/InstanceClient.h"

namespace kelvaro {
namespace {

using Args = std::vector<std::string>;

TEST(InstanceClientTest, CommandLinesBecomeTheirRequestsOrAUsageLine) {
    struct Case {
        Args args;
        std::optional<InstanceRequestKind> kind;  // none: a usage error
        Args arguments;
    };
    const std::vector<Case> cases{
        {{"toggle"}, InstanceRequestKind::togglePanel, {}},
        {{"toggle", "now"}, std::nullopt, {}},
        {{"private"}, InstanceRequestKind::privateMode, {}},
        {{"private", "on"}, InstanceRequestKind::privateMode, {"on"}},
        {{"private", "off"}, InstanceRequestKind::privateMode, {"off"}},
        {{"private", "yes"}, std::nullopt, {}},
        {{"private", "on", "off"}, std::nullopt, {}},
        {{"rename", "1", "a name"}, InstanceRequestKind::command, {"rename", "1", "a name"}},
    };
    for (const Case& c : cases) {
        const auto built = instanceRequestFor(c.args, "/home/user");
        const auto* request = std::get_if<InstanceRequest>(&built);
        ASSERT_EQ(request != nullptr, c.kind.has_value()) << c.args[0];
        if (!request) continue;
        EXPECT_EQ(request->kind, *c.kind);
        EXPECT_EQ(request->arguments, c.arguments);
        EXPECT_EQ(request->workingDirectory,
                  *c.kind == InstanceRequestKind::command ? "/home/user" : "");
    }
}

TEST(InstanceClientTest, OnlyHistoryAndSettingsCommandsRunInsideTheInstance) {
    for (const char* name : {"add", "list", "show", "pin", "rename", "delete", "clear", "export",
                             "import", "defaults"})
        EXPECT_TRUE(runsInsideInstance(name)) << name;
    for (const char* name : {"help", "--help", "toggle", "private", "bogus"})
        EXPECT_FALSE(runsInsideInstance(name)) << name;
    EXPECT_TRUE(isApplicationCommand("toggle"));
    EXPECT_TRUE(isApplicationCommand("private"));
}

TEST(InstanceClientTest, OnlyAnAddWithoutTextOrFilesReadsStandardInput) {
    struct Case {
        const char* name;
        Args args;
        bool reads;
    };
    for (const Case& c : {Case{"add", {}, true}, Case{"add", {"--app", "Editor"}, true},
                          Case{"add", {"text"}, false}, Case{"add", {"--file", "/a"}, false},
                          Case{"add", {"--bogus"}, false}, Case{"list", {}, false}}) {
        EXPECT_EQ(historyCommandReadsInput(c.name, c.args), c.reads)
            << c.name << " " << c.args.size();
    }
}

}  // namespace
}  // namespace kelvaro
