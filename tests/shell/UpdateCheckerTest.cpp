// The update check: the version document, the numeric comparison and its alerts.
#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>

#include "shell/ShellFixture.h"

namespace kelvaro {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(VersionComparisonTest, DigitRunsCompareByValue) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"1.10", "1.9", 1},      {"2.0", "10.0", -1},
        {"1.2.0", "1.2", 1},     {"1.4", "1.4", 0},
        {"1.3", "1.2.1", 1},     {"1.2.1", "1.2.1", 0},
        {"1.02", "1.2", 0},      {"1.0", "1.0.0", -1},
        {"", "1.0", -1},         {"", "", 0},
        {"1.0b2", "1.0b10", -1}, {"1.0a", "1.0b", -1},
        {"v2", "1", 1},          {"99999999999999999999.1", "2.1", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareVersionsNumerically(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(compareVersionsNumerically(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(VersionDocumentTest, NeedsAVersionAndAWebAddress) {
    EXPECT_EQ(parseVersionDocument(
                  R"({"version":"1.3","url":"https://x.test/d","notes":"Faster search.","x":1})"),
              (VersionDocument{"1.3", "https://x.test/d", "Faster search."}));
    EXPECT_EQ(parseVersionDocument(R"({"version":"1.3","url":"http://x.test","notes":7})"),
              (VersionDocument{"1.3", "http://x.test", ""}));
    const char* rejected[] = {
        "",
        "not json",
        R"(["version","url"])",
        R"({"url":"https://x.test"})",
        R"({"version":1.3,"url":"https://x.test"})",
        R"({"version":"1.3"})",
        R"({"version":"1.3","url":""})",
        R"({"version":"1.3","url":42})",
        R"({"version":"1.3","url":"x.test/download"})",
        R"({"version":"1.3","url":"file:///etc/passwd"})",
        R"j({"version":"1.3","url":"javascript:alert(1)"})j",
        R"({"version":"1.3","url":"https://"})",
        R"({"version":"1.3","url":"https://x.test/a b"})",
        "{\"version\":\"1.3\",\"url\":\"https://x.test/\\u0000\"}",
    };
    for (const char* body : rejected) EXPECT_FALSE(parseVersionDocument(body)) << body;
}

TEST(WebURLTest, OnlyAbsoluteHttpAndHttpsAddressesWithAHost) {
    EXPECT_TRUE(isWebURL("https://example.test"));
    EXPECT_TRUE(isWebURL("HTTP://127.0.0.1:8080/version.json"));
    EXPECT_TRUE(isWebURL("https://user@[::1]:443/x?y#z"));
    EXPECT_FALSE(isWebURL("https://:80/x"));
    EXPECT_FALSE(isWebURL("ftp://example.test"));
    EXPECT_FALSE(isWebURL("//example.test"));
    EXPECT_FALSE(isWebURL("https://exa mple.test"));
}

TEST(ShellConfigTest, TheEnvironmentMayPointTheCheckElsewhere) {
    const ShellConfig built = ShellConfig::fromBuild();
    EXPECT_EQ(ShellConfig::fromBuild("http://127.0.0.1:8123/version.json").versionURL,
              "http://127.0.0.1:8123/version.json");
    EXPECT_EQ(ShellConfig::fromBuild("not an address").versionURL, built.versionURL);
    EXPECT_EQ(ShellConfig::fromBuild("file:///tmp/version.json").versionURL, built.versionURL);
}

TEST(ShellConfigTest, KelvaroUpdateUrlInTheEnvironmentIsTheOverride) {
    const std::string built = ShellConfig::fromBuild().versionURL;
    ASSERT_EQ(setenv("KELVARO_UPDATE_URL", "http://127.0.0.1:8123/version.json", 1), 0);
    EXPECT_EQ(ShellConfig::fromBuildAndEnvironment().versionURL,
              "http://127.0.0.1:8123/version.json");
    ASSERT_EQ(setenv("KELVARO_UPDATE_URL", "", 1), 0);
    EXPECT_EQ(ShellConfig::fromBuildAndEnvironment().versionURL, built);
    ASSERT_EQ(unsetenv("KELVARO_UPDATE_URL"), 0);
    EXPECT_EQ(ShellConfig::fromBuildAndEnvironment().versionURL, built);
}

class UpdateCheckerTest : public ShellFixture {
protected:
    // Runs a check answered with body; the application runs version 1.2.1.
    void checkAnsweredWith(const std::string& body) {
        app->checkForUpdates();
        ASSERT_TRUE(fake.http.respondWithBody(body));
    }
};

TEST_F(UpdateCheckerTest, ANewerVersionIsOfferedAndDownloadOpensItsPage) {
    launch();
    fake.alerts.script(0);
    checkAnsweredWith(
        R"({"version":"1.3","url":"https://maker.test/get","notes":"Faster search."})");
    ASSERT_EQ(fake.http.requests().size(), 1u);
    EXPECT_EQ(fake.http.requests()[0].url, "https://updates.test/version.json");
    EXPECT_EQ(fake.http.requests()[0].timeout, Seconds(5));

    ASSERT_EQ(fake.alerts.shown().size(), 1u);
    const AlertRequest& alert = fake.alerts.shown()[0].request;
    EXPECT_EQ(alert.message, "Kelvaro update available");
    EXPECT_EQ(alert.informativeText, "Version 1.3 is available.\n\nRelease notes: Faster search.");
    EXPECT_THAT(alert.buttons, ElementsAre("Download Update", "Later"));
    EXPECT_FALSE(alert.suppressionTitle);
    EXPECT_EQ(fake.alerts.shown()[0].sheetParent, nullptr);
    EXPECT_EQ(fake.application.activations(), 1);
    EXPECT_LT(fake.journal.indexOf("application.activate"),
              fake.journal.indexOf("alerts.runModal"));
    EXPECT_THAT(fake.workspace.openedURLs(), ElementsAre("https://maker.test/get"));
}

TEST_F(UpdateCheckerTest, LaterOpensNothingAndMissingNotesLeaveOneSentence) {
    launch();
    fake.alerts.script(1);
    checkAnsweredWith(R"({"version":"1.2.2","url":"https://maker.test/get"})");
    EXPECT_EQ(fake.alerts.last()->informativeText, "Version 1.2.2 is available.");
    EXPECT_THAT(fake.workspace.openedURLs(), IsEmpty());
}

TEST_F(UpdateCheckerTest, AnEqualOrOlderVersionIsUpToDate) {
    launch();
    for (const char* version : {"1.2.1", "1.2", "1.1.9", "0.9"}) {
        checkAnsweredWith(std::string(R"({"version":")") + version +
                          R"(","url":"https://maker.test/get"})");
        const AlertRequest* alert = fake.alerts.last();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message, "Kelvaro is up to date") << version;
        EXPECT_EQ(alert->informativeText, "You're running the latest version.");
        EXPECT_THAT(alert->buttons, ElementsAre("OK"));
    }
    EXPECT_THAT(fake.workspace.openedURLs(), IsEmpty());
}

TEST_F(UpdateCheckerTest, TheStatusIsNotLookedAt) {
    launch();
    fake.alerts.script(1);
    app->checkForUpdates();
    fake.http.respondWithBody(R"({"version":"2.0","url":"https://maker.test/get"})", 500);
    ASSERT_EQ(fake.alerts.shown().size(), 1u);
    EXPECT_EQ(fake.alerts.last()->message, "Kelvaro update available");
}

// Only the user starts a check (nothing is fetched at launch), so one that cannot be done says
// so, in front of the rest, and opens nothing.
TEST_F(UpdateCheckerTest, ACheckThatCannotBeDoneSaysSo) {
    launch();
    EXPECT_TRUE(fake.http.requests().empty());
    struct Case {
        std::optional<std::string> body;  // none: no answer arrived
        const char* reason;
    };
    const char* const unreachable =
        "The update server could not be reached. Check the network connection and try again.";
    const char* const unreadable = "The update server's answer could not be read. Try again later.";
    const Case cases[] = {
        {std::nullopt, unreachable},
        {R"({"version":"2.0","url":""})", unreadable},
        {R"j({"version":"2.0","url":"javascript:alert(1)"})j", unreadable},
        {"<html>not found</html>", unreadable},
        {"", unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.value_or("(no answer)"));
        const std::size_t shown = fake.alerts.shown().size();
        const int activations = fake.application.activations();
        app->checkForUpdates();
        if (c.body)
            ASSERT_TRUE(fake.http.respondWithBody(*c.body));
        else
            ASSERT_TRUE(fake.http.failTransport("timed out"));
        ASSERT_EQ(fake.alerts.shown().size(), shown + 1);
        const AlertRequest& alert = fake.alerts.shown().back().request;
        EXPECT_EQ(alert.message, "Kelvaro could not check for updates");
        EXPECT_EQ(alert.informativeText, c.reason);
        EXPECT_EQ(alert.style, AlertStyle::warning);
        EXPECT_THAT(alert.buttons, ElementsAre("OK"));
        EXPECT_EQ(fake.alerts.shown().back().sheetParent, nullptr);
        EXPECT_EQ(fake.application.activations(), activations + 1);
    }
    EXPECT_THAT(fake.workspace.openedURLs(), IsEmpty());
}

TEST_F(UpdateCheckerTest, ChecksStartedTogetherEachEndInTheirOwnAlert) {
    launch();
    app->checkForUpdates();
    app->checkForUpdates();
    EXPECT_EQ(fake.http.pendingCount(), 2u);
    fake.http.respondWithBody(R"({"version":"1.0","url":"https://maker.test/get"})");
    fake.http.respondWithBody(R"({"version":"1.0","url":"https://maker.test/get"})");
    EXPECT_EQ(fake.alerts.shown().size(), 2u);
}

TEST_F(UpdateCheckerTest, ABuildWithoutTheCheckOffersItNowhereAndNeverFetches) {
    ShellConfig config = testConfig();
    config.updateCheck = false;
    app = std::make_unique<AppDelegate>(fake.platform(), config);
    app->applicationDidFinishLaunching();
    fake.scheduler.runPending();

    fake.statusItem.click(MouseButton::right);
    ASSERT_EQ(fake.statusItem.menus().size(), 1u);
    std::vector<std::string> titles;
    for (const MenuItem& item : fake.statusItem.menus().back())
        titles.push_back(item.isSeparator ? "---" : item.title);
    EXPECT_THAT(titles, ElementsAre("   Private Mode", "---", "Preferences...", "More from Vantrel",
                                    "---", "Quit Kelvaro"));
    ASSERT_NE(app->panelModel(), nullptr);
    for (const FooterMenuItem& item : app->panelModel()->footer().menu)
        EXPECT_NE(item.title, "Check for Updates...");

    // Nothing that still names the check reaches the network.
    app->panelModel()->footerMenuChosen(FooterMenuAction::checkForUpdates);
    app->checkForUpdatesMenu();
    EXPECT_THAT(fake.http.requests(), IsEmpty());
    EXPECT_THAT(fake.alerts.shown(), IsEmpty());
}

TEST(UpdateCheckerLifetimeTest, AnAnswerAfterTheCheckerIsGoneIsDropped) {
    FakePlatform fake;
    {
        UpdateChecker checker(fake.http, fake.alerts, fake.application, fake.workspace,
                              "https://updates.test/v.json", "1.0");
        checker.checkForUpdates();
    }
    fake.http.respondWithBody(R"({"version":"2.0","url":"https://maker.test/get"})");
    EXPECT_TRUE(fake.alerts.shown().empty());
}

TEST(UpdateCheckerRunningVersionTest, AnUnsetRunningVersionCountsAsOnePointZero) {
    FakePlatform fake;
    UpdateChecker checker(fake.http, fake.alerts, fake.application, fake.workspace,
                          "https://updates.test/v.json", "");
    checker.checkForUpdates();
    fake.http.respondWithBody(R"({"version":"1.0.1","url":"https://maker.test/get"})");
    ASSERT_NE(fake.alerts.last(), nullptr);
    EXPECT_EQ(fake.alerts.last()->message, "Kelvaro update available");
}

}  // namespace
}  // namespace kelvaro
