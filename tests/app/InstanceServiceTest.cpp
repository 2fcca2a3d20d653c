#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/InstanceService.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"

namespace kelvaro {
namespace {

// The running application as the service sees it: its history and what was asked of its panel.
class RecordingHost final : public InstanceHost {
public:
    RecordingHost(Scheduler& scheduler, Files& files, UserDefaults& defaults)
        : m_settings(defaults), m_store(scheduler, files, m_settings) {}

    void openPanel() override { ++opened; }
    void togglePanel() override { ++toggled; }
    bool isPrivateModeEnabled() const override { return privateMode; }
    void setPrivateModeEnabled(bool enabled) override { privateMode = enabled; }
    ClipStore& store() override { return m_store; }

    int opened = 0;
    int toggled = 0;
    bool privateMode = false;

private:
    Settings m_settings;
    ClipStore m_store;
};

class InstanceServiceTest : public ::testing::Test {
protected:
    InstanceReply command(std::vector<std::string> args, std::string input = "",
                          std::string workingDirectory = "") {
        InstanceRequest request;
        request.kind = InstanceRequestKind::command;
        request.arguments = std::move(args);
        request.input = std::move(input);
        request.workingDirectory = std::move(workingDirectory);
        return service.answer(request);
    }
    InstanceReply privateMode(std::vector<std::string> args) {
        InstanceRequest request;
        request.kind = InstanceRequestKind::privateMode;
        request.arguments = std::move(args);
        return service.answer(request);
    }

    FakeFiles files;
    FakeUserDefaults defaults;
    FakeScheduler scheduler;
    RecordingHost host{scheduler, files, defaults};
    InstanceService service{host, files, defaults, scheduler};
};

TEST_F(InstanceServiceTest, CommandsWorkOnTheApplicationsOwnHistory) {
    const InstanceReply added = command({"add", "--app", "Terminal"}, "from standard input");
    ASSERT_EQ(added.status, 0) << added.errors;
    ASSERT_EQ(host.store().clips().size(), 1u);
    EXPECT_EQ(host.store().clips()[0].text, "from standard input");
    EXPECT_EQ(host.store().clips()[0].sourceApp, "Terminal");

    // A change made behind the store's back on the files is not what the commands see: they
    // read the application's history, which stays the truth.
    files.putFile(host.store().fileURL(), "[]");
    const InstanceReply listed = command({"list"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.output.find("from standard input"), std::string::npos) << listed.output;

    EXPECT_EQ(command({"pin", "1"}).output, "pinned\n");
    EXPECT_TRUE(host.store().clips()[0].isPinned);
    EXPECT_EQ(command({"defaults", "write", "maxClips", "--int", "77"}).status, 0);
    EXPECT_EQ(Settings(defaults).maxClips(), 77);
}

TEST_F(InstanceServiceTest, RelativePathsAreTheCallersAndFailuresKeepTheirStatus) {
    command({"add", "kept"});
    files.createDirectories("/home/user/work");
    const InstanceReply exported = command({"export", "out.json"}, "", "/home/user/work");
    EXPECT_EQ(exported.status, 0) << exported.errors;
    EXPECT_EQ(exported.output, "/home/user/work/out.json\n");
    EXPECT_TRUE(files.exists("/home/user/work/out.json"));

    const InstanceReply missing = command({"show", "9"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "");
    EXPECT_EQ(missing.errors, "kelvaro: no clip at position 9 (the history holds 1)\n");
    EXPECT_EQ(command({"rename"}).status, 2);
}

TEST_F(InstanceServiceTest, PanelAndPrivateModeRequestsReachTheApplication) {
    InstanceRequest open;
    open.kind = InstanceRequestKind::openPanel;
    service.answer(open);
    InstanceRequest toggle;
    toggle.kind = InstanceRequestKind::togglePanel;
    service.answer(toggle);
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(host.toggled, 1);

    EXPECT_EQ(privateMode({}).output, "off\n");
    EXPECT_EQ(privateMode({"on"}).output, "on\n");
    EXPECT_TRUE(host.privateMode);
    EXPECT_EQ(privateMode({}).output, "on\n");
    EXPECT_EQ(privateMode({"off"}).output, "off\n");
    EXPECT_FALSE(host.privateMode);
}

TEST_F(InstanceServiceTest, AChangeIsAnsweredOnceItsWriteEndsAndAFailedWriteIsAFailure) {
    files.holdBackgroundWrites(true);
    InstanceRequest add;
    add.kind = InstanceRequestKind::command;
    add.arguments = {"add", "kept"};
    std::optional<InstanceReply> first, second, listed;
    service.answerOnceSaved(add, [&](InstanceReply reply) { first = std::move(reply); });
    EXPECT_FALSE(first);  // the clip is in memory, its write not ended

    add.arguments = {"add", "unsaved"};
    service.answerOnceSaved(add, [&](InstanceReply reply) { second = std::move(reply); });
    InstanceRequest list;
    list.kind = InstanceRequestKind::command;
    list.arguments = {"list"};
    service.answerOnceSaved(list, [&](InstanceReply reply) { listed = std::move(reply); });
    ASSERT_TRUE(listed);  // changed nothing, answered at once
    EXPECT_NE(listed->output.find("unsaved"), std::string::npos);

    ASSERT_TRUE(files.finishOneBackgroundWrite());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 0) << first->errors;
    EXPECT_EQ(first->output.size(), 37u);  // the id and a line feed
    EXPECT_FALSE(second);

    files.failWrites([](const std::filesystem::path&) { return true; });
    ASSERT_TRUE(files.finishOneBackgroundWrite());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 1);
    EXPECT_EQ(second->errors, "kelvaro: the history could not be saved: " +
                                  host.store().fileURL().string() + ": Permission denied\n");
}

TEST_F(InstanceServiceTest, AMalformedMessageGetsAnErrorReplyAndChangesNothing) {
    command({"add", "survivor"});
    const std::string header = R"({"version":1,"request":"command","arguments":["clear",7]})";
    std::string encoded;
    service.answerMessage(header, "", [&](std::string reply) { encoded = std::move(reply); });

    InstanceMessageReader reader;
    reader.feed(encoded);
    ASSERT_EQ(reader.state(), InstanceMessageReader::State::complete);
    auto reply = decodeInstanceReply(reader.header(), reader.takeData());
    ASSERT_TRUE(std::holds_alternative<InstanceReply>(reply));
    EXPECT_EQ(std::get<InstanceReply>(reply).status, 2);
    EXPECT_EQ(std::get<InstanceReply>(reply).errors,
              "kelvaro: invalid request: an argument is not a string\n");
    EXPECT_EQ(host.store().clips().size(), 1u);
    EXPECT_EQ(host.opened + host.toggled, 0);
}

}  // namespace
}  // namespace kelvaro
