#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/CommandRun.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/linux/JsonUserDefaults.h"

namespace kelvaro {
namespace {

using Outcome = CommandOutcome;

Outcome runOn(UserDefaults& defaults, Files& files, std::vector<std::string> args) {
    FakeScheduler scheduler;
    args.insert(args.begin(), "defaults");
    return runCommand(files, defaults, scheduler, args);
}

class DefaultsCommandTest : public ::testing::Test {
protected:
    Outcome run(std::vector<std::string> args) { return runOn(defaults, files, std::move(args)); }
    // A bad call: status 2, one line on stderr naming what is wrong, nothing changed.
    void expectUsageError(std::vector<std::string> args, const std::string& mentions) {
        defaults.resetWriteCount();
        const Outcome o = run(args);
        std::string call;
        for (const std::string& a : args) call += " " + a;
        EXPECT_EQ(o.status, 2) << call;
        EXPECT_EQ(o.err.rfind("kelvaro: ", 0), 0u) << call << ": " << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << call << ": one line: " << o.err;
        EXPECT_NE(o.err.find(mentions), std::string::npos) << call << ": " << o.err;
        EXPECT_EQ(o.out, "") << call;
        EXPECT_EQ(defaults.writeCount(), 0) << call;
    }

    FakeFiles files;
    FakeUserDefaults defaults;
};

TEST_F(DefaultsCommandTest, WrittenValuesReadBackInTheirPlainForm) {
    struct Case {
        std::vector<std::string> write;
        std::string printed;
        DefaultsValue stored;
    };
    const std::vector<Case> cases{
        {{"enableDirectPaste", "--bool", "false"}, "false\n", false},
        {{"privateModeEnabled", "--bool", "YES"}, "true\n", true},
        {{"showCountInMenuBar", "--bool", "1"}, "true\n", true},
        {{"playSoundOnCopy", "--bool", "No"}, "false\n", false},
        {{"skipMaxClipsWarning", "--bool", "TRUE"}, "true\n", true},
        {{"playSoundOnPaste", "--bool", "0"}, "false\n", false},
        {{"maxClips", "--int", "250"}, "250\n", std::int64_t{250}},
        {{"hotkeyModifiers", "--int", "-9223372036854775808"},
         "-9223372036854775808\n",
         std::numeric_limits<std::int64_t>::min()},
        {{"hotkeyKeyCode", "--int", "9223372036854775807"},
         "9223372036854775807\n",
         std::numeric_limits<std::int64_t>::max()},
        {{"theme", "--string", "dark"}, "dark\n", std::string("dark")},
        {{"hotkeyLabel", "--string", ""}, "\n", std::string()},
        {{"copySoundName", "--string", "two words \"quoted\""},
         "two words \"quoted\"\n",
         std::string("two words \"quoted\"")},
        {{"selectSoundName", "--string", "--int"}, "--int\n", std::string("--int")},
        {{"ignoredBundleIDs", "--array", "org.example.a", "b \"c\""},
         "[\"org.example.a\",\"b \\\"c\\\"\"]\n",
         std::vector<std::string>{"org.example.a", "b \"c\""}},
        {{"ignoredBundleIDs", "--array"}, "[]\n", std::vector<std::string>{}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> write{"write"};
        write.insert(write.end(), c.write.begin(), c.write.end());
        const Outcome written = run(write);
        EXPECT_EQ(written.status, 0) << c.write[0] << ": " << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(defaults.object(c.write[0]), c.stored) << c.write[0];
        const Outcome read = run({"read", c.write[0]});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, c.printed) << c.write[0];
    }
}

TEST_F(DefaultsCommandTest, AnyTypeIsStoredAndTheReadersDecideWhatItMeans) {
    // Out of range and of another type: stored as given; the settings readers apply defaults.
    EXPECT_EQ(run({"write", "maxClips", "--int", "-5"}).status, 0);
    EXPECT_EQ(defaults.intValue("maxClips"), -5);
    EXPECT_EQ(run({"write", "maxClips", "--string", "many"}).status, 0);
    EXPECT_EQ(defaults.stringValue("maxClips"), "many");
    EXPECT_EQ(run({"write", "previewSide", "--string", "Right"}).status, 0);
    EXPECT_EQ(run({"read", "previewSide"}).out, "Right\n");
}

TEST_F(DefaultsCommandTest, ReadWithoutAKeyPrintsTheWholeStoredObject) {
    defaults.set("theme", std::string("dark"));
    defaults.set("maxClips", std::int64_t{200});
    defaults.set("ignoredBundleIDs", std::vector<std::string>{"a"});
    defaults.set("legacy", ForeignValue{"1.5"});
    const Outcome o = run({"read"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string& text = o.out;
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");
    EXPECT_LT(text.find("\"ignoredBundleIDs\""), text.find("\"legacy\""));
    EXPECT_LT(text.find("\"legacy\""), text.find("\"maxClips\""));
    EXPECT_LT(text.find("\"maxClips\""), text.find("\"theme\""));
    EXPECT_NE(text.find("1.5"), std::string::npos);
    EXPECT_NE(text.find("\n  \"theme\""), std::string::npos) << "pretty-printed: " << text;
}

TEST_F(DefaultsCommandTest, ReadingAnEmptyStorePrintsAnEmptyObject) {
    const Outcome o = run({"read"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "{}\n");
}

TEST_F(DefaultsCommandTest, AValueOfAnotherKindReadsAsItsJson) {
    defaults.set("theme", ForeignValue{R"({"a":[1,null]})"});
    EXPECT_EQ(run({"read", "theme"}).out, "{\"a\":[1,null]}\n");
}

TEST_F(DefaultsCommandTest, ReadingOrDeletingAKeyThatIsNotStoredFails) {
    for (const char* command : {"read", "delete"}) {
        defaults.resetWriteCount();
        const Outcome o = run({command, "maxClips"});
        EXPECT_EQ(o.status, 1) << command;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.rfind("kelvaro: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find("maxClips"), std::string::npos) << o.err;
        EXPECT_EQ(defaults.writeCount(), 0);
    }
}

TEST_F(DefaultsCommandTest, DeleteRemovesTheKey) {
    defaults.set("theme", std::string("dark"));
    const Outcome o = run({"delete", "theme"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(defaults.hasObject("theme"));
}

TEST_F(DefaultsCommandTest, BadCallsAreOneLineErrorsWithStatusTwo) {
    defaults.set("theme", std::string("dark"));
    expectUsageError({}, "read, write or delete");
    expectUsageError({"list"}, "list");
    expectUsageError({"read", "theme", "extra"}, "at most one");
    expectUsageError({"read", "Theme"}, "Theme");
    expectUsageError({"read", "noSuchKey"}, "noSuchKey");
    expectUsageError({"read", "two\nlines"}, "two\\nlines");
    expectUsageError({"delete"}, "KEY");
    expectUsageError({"delete", "theme", "extra"}, "KEY");
    expectUsageError({"delete", "noSuchKey"}, "noSuchKey");
    expectUsageError({"write"}, "KEY");
    expectUsageError({"write", "noSuchKey", "--int", "1"}, "noSuchKey");
    expectUsageError({"write", "maxClips"}, "--bool, --int, --string or --array");
    expectUsageError({"write", "maxClips", "5"}, "type");
    expectUsageError({"write", "maxClips", "--float", "1.5"}, "--float");
    expectUsageError({"write", "maxClips", "--int"}, "exactly one");
    expectUsageError({"write", "maxClips", "--int", "1", "2"}, "exactly one");
    expectUsageError({"write", "theme", "--string"}, "exactly one");
    expectUsageError({"write", "theme", "--string", "a", "b"}, "exactly one");
    expectUsageError({"write", "enableDirectPaste", "--bool"}, "exactly one");
    EXPECT_TRUE(defaults.stringValue("theme") == "dark");
}

TEST_F(DefaultsCommandTest, ValuesThatDoNotParseAreBadCalls) {
    for (const char* text : {"maybe", "", "y", "2", "on", " true", "truee"})
        expectUsageError({"write", "enableDirectPaste", "--bool", text}, "boolean");
    for (const char* text : {"", "1.5", "12abc", "0x10", " 5", "5 ", "9223372036854775808",
                             "-9223372036854775809", "1e3", "--", "-", "1\n2"})
        expectUsageError({"write", "maxClips", "--int", text}, "integer");
    expectUsageError({"write", "theme", "--string", "bad \xFF byte"}, "UTF-8");
    expectUsageError({"write", "ignoredBundleIDs", "--array", "ok", "\xC3\x28"}, "UTF-8");
}

TEST_F(DefaultsCommandTest, WorksOnTheJsonStoreAndReportsAWriteThatFailed) {
    const std::filesystem::path path = "/home/user/.config/com.KEL.Kelvaro/defaults.json";
    JsonUserDefaults store(files, path);
    EXPECT_EQ(runOn(store, files, {"write", "maxClips", "--int", "300"}).status, 0);
    EXPECT_EQ(JsonUserDefaults(files, path).intValue("maxClips"), 300);

    files.failWrites([](const std::filesystem::path&) { return true; });
    const Outcome failed = runOn(store, files, {"write", "theme", "--string", "dark"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err.rfind("kelvaro: ", 0), 0u) << failed.err;
    EXPECT_NE(failed.err.find("theme"), std::string::npos) << failed.err;
    const Outcome deleteFailed = runOn(store, files, {"delete", "maxClips"});
    EXPECT_EQ(deleteFailed.status, 1);

    files.failNothing();
    EXPECT_EQ(runOn(store, files, {"read", "theme"}).out, "dark\n");
}

}  // namespace
}  // namespace kelvaro
