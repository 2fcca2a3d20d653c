#include "platform/linux/AutostartLoginItem.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/TemporaryFolder.h"
#include "platform/linux/LinuxFiles.h"

namespace kelvaro {
namespace {

TEST(AutostartLoginItemTest, WritesAndRemovesTheAutostartEntry) {
    TemporaryFolder config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    LinuxFiles files;
    AutostartLoginItem item(files, "/opt/kelvaro/bin/kelvaro");
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.enable(), "");
    EXPECT_TRUE(item.isEnabled());
    const auto text = files.read(config / "autostart/kelvaro.desktop");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("Exec=\"/opt/kelvaro/bin/kelvaro\"\n"), std::string::npos);
    EXPECT_EQ(item.disable(), "");
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.disable(), "") << "disabling what is off is no error";
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(AutostartLoginItemTest, QuotesTheProgramForTheExecKey) {
    const std::string text = AutostartLoginItem::entryText("/home/a b/100%/$x\"y\\z");
    EXPECT_NE(text.find("Exec=\"/home/a b/100%%/\\\\$x\\\\\"y\\\\\\\\z\"\n"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace kelvaro
