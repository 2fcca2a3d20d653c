#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/TemporaryFolder.h"
#include "platform/fake/FakeFiles.h"
#include "platform/linux/JsonUserDefaults.h"
#include "platform/linux/LinuxFiles.h"

namespace kelvaro {
namespace {

// The real file system, with the log lines kept for the test.
class RecordingFiles final : public LinuxFiles {
public:
    void log(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
};

unsigned permissions(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class JsonUserDefaultsTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return temp / "config" / "com.KEL.Kelvaro"; }
    std::filesystem::path file() const { return folder() / "defaults.json"; }
    void putFile(const std::string& bytes) {
        ASSERT_TRUE(files.createDirectories(folder()));
        ASSERT_TRUE(files.writeAtomically(file(), bytes));
    }
    std::string fileText() { return files.read(file()).value_or("<missing>"); }
    JsonUserDefaults open() { return JsonUserDefaults(files, file()); }

    TemporaryFolder temp;
    RecordingFiles files;
};

TEST_F(JsonUserDefaultsTest, EveryTypeRoundTripsThroughTheFile) {
    const std::vector<std::pair<std::string, DefaultsValue>> values{
        {"flagOn", true},
        {"flagOff", false},
        {"zero", std::int64_t{0}},
        {"negative", std::int64_t{-5}},
        {"largest", std::numeric_limits<std::int64_t>::max()},
        {"smallest", std::numeric_limits<std::int64_t>::min()},
        {"text", std::string("Tink")},
        {"empty", std::string()},
        {"awkward", std::string("quote \" backslash \\ tab \t newline \n nul \0 end", 44)},
        {"unicode", std::string("\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\x8B \xE2\x8C\x83")},
        {"list", std::vector<std::string>{"org.example.one", "", "\xC3\xA9"}},
        {"emptyList", std::vector<std::string>{}},
    };
    {
        JsonUserDefaults store = open();
        for (const auto& [key, value] : values) store.set(key, value);
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    JsonUserDefaults reopened = open();
    for (const auto& [key, value] : values) EXPECT_EQ(reopened.object(key), value) << key;
    EXPECT_EQ(reopened.keys().size(), values.size());
    EXPECT_EQ(reopened.intValue("smallest"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(reopened.stringArrayValue("emptyList"), std::vector<std::string>{});
    EXPECT_TRUE(files.lines.empty());
}

TEST_F(JsonUserDefaultsTest, TheFileIsOnePrettyObjectWithSortedKeys) {
    JsonUserDefaults store = open();
    store.set("theme", std::string("dark"));
    store.set("maxClips", std::int64_t{200});
    store.set("enableDirectPaste", false);
    store.set("ignoredBundleIDs", std::vector<std::string>{"b", "a"});
    const std::string text = fileText();
    EXPECT_LT(text.find("\"enableDirectPaste\""), text.find("\"ignoredBundleIDs\""));
    EXPECT_LT(text.find("\"ignoredBundleIDs\""), text.find("\"maxClips\""));
    EXPECT_LT(text.find("\"maxClips\""), text.find("\"theme\""));
    EXPECT_NE(text.find("\n  \"maxClips\""), std::string::npos) << "one key a line: " << text;
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"enableDirectPaste", "ignoredBundleIDs",
                                                      "maxClips", "theme"}));
}

TEST_F(JsonUserDefaultsTest, TheFolderAndFileAreTheUsersAlone) {
    JsonUserDefaults store = open();
    EXPECT_FALSE(files.exists(temp / "config")) << "reading creates nothing";
    store.set("maxClips", std::int64_t{100});
    EXPECT_EQ(permissions(temp / "config"), 0700u);
    EXPECT_EQ(permissions(folder()), 0700u);
    EXPECT_EQ(permissions(file()), 0600u);
}

TEST_F(JsonUserDefaultsTest, RemovedKeysLeaveTheFile) {
    JsonUserDefaults store = open();
    store.set("a", true);
    store.set("b", true);
    store.remove("a");
    EXPECT_FALSE(store.hasObject("a"));
    EXPECT_EQ(open().keys(), std::vector<std::string>{"b"});
}

TEST_F(JsonUserDefaultsTest, AValueOfAnotherTypeReadsAsAbsent) {
    putFile(R"({"flag": "true", "count": true, "name": 5, "list": "a", "mixed": ["a", 1]})");
    JsonUserDefaults store = open();
    EXPECT_EQ(store.boolValue("flag"), std::nullopt);
    EXPECT_EQ(store.stringValue("flag"), "true");
    EXPECT_EQ(store.intValue("count"), std::nullopt);
    EXPECT_EQ(store.stringValue("name"), std::nullopt);
    EXPECT_EQ(store.stringArrayValue("list"), std::nullopt);
    EXPECT_EQ(store.stringArrayValue("mixed"), std::nullopt);
    EXPECT_TRUE(store.hasObject("mixed"));
}

TEST_F(JsonUserDefaultsTest, ValuesOfOtherKindsAreKeptAsWrittenAndSurviveARewrite) {
    struct Case {
        std::string key, json;
    };
    const std::vector<Case> foreign{
        {"fraction", "1.5"},
        {"wholeFraction", "1.0"},
        {"exponent", "1E2"},
        {"negativeZero", "-0.0"},
        {"beyondInt64", "9223372036854775808"},
        {"beyondUInt64", "123456789012345678901234567890"},
        {"beyondDouble", "1e400"},
        {"null", "null"},
        {"object", R"({"z":1,"a":[true,null],"s":"x\u0041"})"},
        {"mixedArray", R"(["a",1,"b"])"},
        {"nestedArray", R"([["a"]])"},
    };
    std::string text = "{\n";
    for (const Case& c : foreign) text += "  \"" + c.key + "\" : " + c.json + ",\n";
    text += "  \"kept\": true\n}";
    putFile(text);

    {
        JsonUserDefaults store = open();
        for (const Case& c : foreign) {
            EXPECT_EQ(store.object(c.key), DefaultsValue(ForeignValue{c.json})) << c.key;
            EXPECT_EQ(store.boolValue(c.key), std::nullopt) << c.key;
            EXPECT_EQ(store.intValue(c.key), std::nullopt) << c.key;
            EXPECT_EQ(store.stringValue(c.key), std::nullopt) << c.key;
            EXPECT_EQ(store.stringArrayValue(c.key), std::nullopt) << c.key;
        }
        store.set("added", std::int64_t{1});
    }
    JsonUserDefaults reopened = open();
    for (const Case& c : foreign)
        EXPECT_EQ(reopened.object(c.key), DefaultsValue(ForeignValue{c.json})) << c.key;
    EXPECT_EQ(reopened.boolValue("kept"), true);
    EXPECT_EQ(reopened.intValue("added"), 1);
    EXPECT_TRUE(files.lines.empty());
}

TEST_F(JsonUserDefaultsTest, IntegersAtTheEdgesOfSixtyFourBitsAreIntegers) {
    putFile(R"({"max": 9223372036854775807, "min": -9223372036854775808, "minusZero": -0})");
    JsonUserDefaults store = open();
    EXPECT_EQ(store.intValue("max"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(store.intValue("min"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(store.intValue("minusZero"), 0);
}

TEST_F(JsonUserDefaultsTest, EscapedKeysAndStringsAreDecoded) {
    putFile(
        R"({"k\u00e9y": "caf\u00e9 \ud83d\udccb", "list": ["\n", "\"q\""], "dup": 1, "dup": 2})");
    JsonUserDefaults store = open();
    EXPECT_EQ(store.stringValue("k\xC3\xA9y"), "caf\xC3\xA9 \xF0\x9F\x93\x8B");
    EXPECT_EQ(store.stringArrayValue("list"), (std::vector<std::string>{"\n", "\"q\""}));
    EXPECT_EQ(store.intValue("dup"), 2) << "a repeated key keeps its last value";
}

TEST_F(JsonUserDefaultsTest, AMissingFileIsAnEmptyStoreAndNothingIsWrittenUntilAChange) {
    JsonUserDefaults store = open();
    EXPECT_TRUE(store.keys().empty());
    store.remove("absent");
    EXPECT_FALSE(files.exists(file())) << "removing what is not there writes nothing";
    EXPECT_TRUE(files.lines.empty());
}

// Files that are not a readable JSON object, each read as empty and kept aside untouched.
class UnusableFileTest : public JsonUserDefaultsTest,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(UnusableFileTest, ReadsAsEmptyAndIsKeptAsideBeforeTheFirstWrite) {
    const std::string original = GetParam();
    putFile(original);
    JsonUserDefaults store = open();
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(fileText(), original) << "reading alone leaves the file as it is";
    EXPECT_TRUE(files.lines.empty());

    store.set("maxClips", std::int64_t{300});
    const auto aside = folder() / "defaults.json.broken";
    EXPECT_EQ(files.read(aside), original);
    EXPECT_EQ(permissions(aside), 0600u);
    EXPECT_EQ(open().intValue("maxClips"), 300);
    ASSERT_EQ(files.lines.size(), 1u);
    EXPECT_EQ(files.lines[0].rfind("Kelvaro: ", 0), 0u) << files.lines[0];
    EXPECT_NE(files.lines[0].find("defaults.json.broken"), std::string::npos) << files.lines[0];

    store.set("maxClips", std::int64_t{400});
    EXPECT_EQ(files.read(aside), original) << "set aside once, never written over";
    EXPECT_EQ(files.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    ::testing::Values(std::string(""), std::string("   \n"), std::string("{"),
                      std::string("not json"), std::string(R"({"a": 1,})"),
                      std::string(R"({"a": tru})"), std::string(R"({"a": 01})"),
                      std::string(R"({"a": "\q"})"), std::string(R"({"a": 1} {"b": 2})"),
                      std::string(R"({"a": 1}})"), std::string(R"({"a": [1, 2})"),
                      std::string("{\"a\": \"\xFF\xFE\"}"), std::string("{\"\xC3\x28\": 1}"),
                      std::string(R"({"a": "\ud800"})"), std::string("{\"a\": \"tab\there\"}"),
                      std::string("\xEF\xBB\xBF{}"), std::string("[]"), std::string(R"("text")"),
                      std::string("42"), std::string("null"), std::string("{\"a\": 1}\0", 9)));

TEST_F(JsonUserDefaultsTest, AnEarlierBrokenFileIsNeverReplaced) {
    ASSERT_TRUE(files.createDirectories(folder()));
    ASSERT_TRUE(files.writeAtomically(folder() / "defaults.json.broken", "first"));
    ASSERT_TRUE(files.writeAtomically(folder() / "defaults.json.broken-2", "second"));
    putFile("third");
    JsonUserDefaults store = open();
    store.set("a", true);
    EXPECT_EQ(files.read(folder() / "defaults.json.broken"), "first");
    EXPECT_EQ(files.read(folder() / "defaults.json.broken-2"), "second");
    EXPECT_EQ(files.read(folder() / "defaults.json.broken-3"), "third");
    EXPECT_EQ(open().boolValue("a"), true);
}

TEST_F(JsonUserDefaultsTest, AFileThatCannotBeReadIsKeptAsideToo) {
    ASSERT_TRUE(files.createDirectories(file()));  // a folder where the file should be
    JsonUserDefaults store = open();
    EXPECT_TRUE(store.keys().empty());
    store.set("a", true);
    EXPECT_TRUE(std::filesystem::is_directory(folder() / "defaults.json.broken"));
    EXPECT_EQ(open().boolValue("a"), true);
    EXPECT_EQ(files.lines.size(), 1u);
}

TEST_F(JsonUserDefaultsTest, TheChangeSignalFiresAfterEverySetAndRemoveWithTheKey) {
    JsonUserDefaults store = open();
    std::vector<std::string> seen;
    Subscription subscription = store.changed.connect([&](const std::string& key) {
        // Fired after the change: the slot sees the new state, already saved.
        seen.push_back(key + "=" + (store.hasObject(key) ? "set" : "gone") + "/" +
                       (open().hasObject(key) ? "saved" : "unsaved"));
    });
    store.set("theme", std::string("dark"));
    store.set("theme", std::string("light"));
    store.remove("theme");
    store.remove("theme");
    EXPECT_EQ(seen, (std::vector<std::string>{"theme=set/saved", "theme=set/saved",
                                              "theme=gone/unsaved", "theme=gone/unsaved"}));
}

TEST_F(JsonUserDefaultsTest, ForeignValuesFromCallersAreStoredOnlyWhenTheyAreOneJsonValue) {
    JsonUserDefaults store = open();
    store.set("fraction", ForeignValue{"2.5"});
    store.set("looksTyped", ForeignValue{"true"});
    for (const char* bad : {"", "1,2", "1]", "[1],[2", "{", "tru", "1 2"}) {
        store.set("bad", ForeignValue{bad});
        EXPECT_FALSE(store.hasObject("bad")) << bad;
    }
    EXPECT_EQ(files.lines.size(), 7u);
    JsonUserDefaults reopened = open();
    EXPECT_EQ(reopened.object("fraction"), DefaultsValue(ForeignValue{"2.5"}));
    EXPECT_EQ(reopened.boolValue("looksTyped"), true);
    EXPECT_EQ(store.object("looksTyped"), reopened.object("looksTyped"))
        << "memory holds what the file reads back as";
}

TEST_F(JsonUserDefaultsTest, TheDefaultPathFollowsXdgConfigHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> saved =
        oldConfig ? std::optional<std::string>(oldConfig) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
    EXPECT_EQ(JsonUserDefaults::defaultPath(), "/elsewhere/config/com.KEL.Kelvaro/defaults.json");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(JsonUserDefaults::defaultPath(),
              homeDirectory() / ".config" / "com.KEL.Kelvaro" / "defaults.json");
    if (saved) {
        ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

// Saving when the disk refuses, on the in-memory file system.
class FailingSaveTest : public ::testing::Test {
protected:
    const std::filesystem::path path = "/home/user/.config/com.KEL.Kelvaro/defaults.json";
    FakeFiles files;
};

TEST_F(FailingSaveTest, AFailedWriteKeepsTheValueAndLogsOncePerRunOfFailures) {
    JsonUserDefaults store(files, path);
    files.failWrites([](const std::filesystem::path&) { return true; });
    int signals = 0;
    Subscription subscription = store.changed.connect([&](const std::string&) { ++signals; });

    store.set("maxClips", std::int64_t{100});
    store.set("theme", std::string("dark"));
    EXPECT_EQ(store.intValue("maxClips"), 100);
    EXPECT_EQ(store.stringValue("theme"), "dark");
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(signals, 2) << "the change happened, in memory";
    ASSERT_EQ(files.logLines().size(), 1u);
    EXPECT_EQ(files.logLines()[0].rfind("Kelvaro: ", 0), 0u) << files.logLines()[0];

    files.failNothing();
    store.set("enableDirectPaste", false);
    EXPECT_FALSE(store.hasUnsavedChanges());
    JsonUserDefaults reopened(files, path);
    EXPECT_EQ(reopened.intValue("maxClips"), 100) << "the next write saves what was held";
    EXPECT_EQ(reopened.stringValue("theme"), "dark");

    files.failWrites([](const std::filesystem::path&) { return true; });
    store.remove("theme");
    EXPECT_EQ(files.logLines().size(), 2u) << "a new run of failures logs again";
}

}  // namespace
}  // namespace kelvaro
