#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandRun.h"
#include "app/HistoryCommands.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "store/HistoryCodec.h"

namespace kelvaro {
namespace {

using Outcome = CommandOutcome;

class HistoryCommandsTest : public ::testing::Test {
protected:
    Outcome run(const std::vector<std::string>& args, const std::string& input = "") {
        return runCommand(files, defaults, scheduler, args, input);
    }
    // Adds a text and gives its id.
    std::string add(const std::string& text, std::vector<std::string> options = {}) {
        options.insert(options.begin(), "add");
        options.push_back("--");
        options.push_back(text);
        const Outcome o = run(options);
        EXPECT_EQ(o.status, 0) << o.err;
        return o.out.empty() ? "" : o.out.substr(0, o.out.size() - 1);
    }
    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> result;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) result.push_back(line);
        return result;
    }

    FakeFiles files;
    FakeUserDefaults defaults;
    FakeScheduler scheduler;
};

TEST_F(HistoryCommandsTest, AddPrintsTheIdAndListShowsPositionTitleTypeAndAge) {
    const std::string first = add("hello world");
    ASSERT_EQ(first.size(), 36u);
    scheduler.advance(120);
    add("https://example.org/page", {"--app", "Browser"});

    const Outcome list = run({"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(lines(list.out), (std::vector<std::string>{
                                   "1\thttps://example.org/page\turl\tjust now",
                                   "2\thello world\tplainText\t2m",
                               }));
}

TEST_F(HistoryCommandsTest, AChangeThatCannotBeSavedIsAFailureThatSaysWhy) {
    add("saved");
    const std::string history = "/home/user/.local/share/com.KEL.Kelvaro/clips.json";
    files.failWrites([&](const std::filesystem::path& path) { return path == history; });
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"add", "lost"}, {"pin", "1"}, {"rename", "1", "name"}, {"clear"}}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1) << args[0];
        EXPECT_EQ(o.err,
                  "kelvaro: the history could not be saved: " + history + ": Permission denied\n")
            << args[0];
    }
    // Reading changes nothing, so it does not fail.
    const Outcome list = run({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("saved"), std::string::npos);
    EXPECT_EQ(list.out.find("lost"), std::string::npos);
}

TEST_F(HistoryCommandsTest, ListingTitlesKeepToOneLine) {
    add("  first line\nsecond line");
    add(std::string(300, 'x'));
    add("just one line\n");
    const auto listed = lines(run({"list"}).out);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], "1\tjust one line\tplainText\tjust now");
    EXPECT_EQ(listed[1], "2\t" + std::string(100, 'x') + "…\tplainText\tjust now");
    EXPECT_EQ(listed[2], "3\tfirst line…\tplainText\tjust now");
}

TEST_F(HistoryCommandsTest, ARepeatedCopyIsDroppedSilentlyAndBlankCopiesAreNotRecorded) {
    add("same");
    EXPECT_EQ(add("same"), "");
    EXPECT_EQ(run({"add", "--", " \n\t "}).out, "");
    EXPECT_EQ(lines(run({"list"}).out).size(), 1u);
}

TEST_F(HistoryCommandsTest, StandardInputIsRecordedExactlyAsRead) {
    const std::string text = "line one\r\nline two\n\n";
    const Outcome added = run({"add"}, text);
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(run({"show", "1"}).out, text);
}

TEST(ReadAddedTextTest, StandardInputBeyondTheLimitIsRefusedBeforeItIsHeld) {
    const std::size_t limit = 100 * 1024;  // more than one read's chunk
    for (const std::size_t size : {std::size_t{0}, limit - 1, limit, limit + 1, 3 * limit}) {
        std::istringstream in(std::string(size, 'x'));
        std::string error;
        const auto text = readAddedText(in, error, limit);
        if (size <= limit) {
            ASSERT_TRUE(text) << size;
            EXPECT_EQ(text->size(), size);
        } else {
            EXPECT_FALSE(text) << size;
            EXPECT_EQ(error, "standard input holds more than 102400 bytes; nothing was added");
        }
    }
}

TEST_F(HistoryCommandsTest, InvalidUtf8IsAnErrorAndAddsNothing) {
    const Outcome o = run({"add"}, std::string("bad \xC3\x28 bytes"));
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("UTF-8"), std::string::npos);
    EXPECT_EQ(run({"list"}).out, "");
}

TEST_F(HistoryCommandsTest, FilesAreRecordedByAbsolutePath) {
    EXPECT_EQ(run({"add", "--file", "docs/report.pdf"}).status, 2);
    const Outcome o = run({"add", "--file", "/home/u/a.txt", "/home/u/Report.pdf"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(lines(o.out).size(), 2u);
    const auto listed = lines(run({"list", "--tab", "files"}).out);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], "1\tReport.pdf\tfile\tjust now");
    EXPECT_EQ(run({"show", "1"}).out, "/home/u/Report.pdf");
}

TEST_F(HistoryCommandsTest, FilteredListingsKeepPositionsInTheWholeHistory) {
    add("int main() { return 0; }");
    add("plain words");
    add("another {block}");
    const auto code = lines(run({"list", "--tab", "CODE"}).out);
    ASSERT_EQ(code.size(), 2u);
    EXPECT_EQ(code[0].substr(0, 2), "1\t");
    EXPECT_EQ(code[1].substr(0, 2), "3\t");
    const auto found = lines(run({"list", "--search", "WORDS"}).out);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].substr(0, 2), "2\t");
    EXPECT_EQ(run({"list", "--tab", "Pictures"}).status, 2);
}

TEST_F(HistoryCommandsTest, ListAsJsonIsTheHistoryFormat) {
    add("first");
    add("second", {"--app", "Editor"});
    const Outcome o = run({"list", "--json"});
    ASSERT_EQ(o.status, 0);
    const HistoryDecodeResult decoded = decodeHistory(o.out);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    ASSERT_EQ(decoded.clips.size(), 2u);
    EXPECT_EQ(decoded.clips[0].text, "second");
    EXPECT_EQ(decoded.clips[0].sourceApp, "Editor");
    EXPECT_NE(o.out.find('\n'), o.out.size() - 1) << "pretty-printed";
}

TEST_F(HistoryCommandsTest, ClipsAreNamedByPositionOrByIdInAnyCase) {
    const std::string id = add("keep me");
    add("newer");
    std::string lower = id;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    EXPECT_EQ(run({"pin", lower}).out, "pinned\n");
    EXPECT_EQ(run({"rename", "2", "My name"}).status, 0);
    EXPECT_EQ(lines(run({"list"}).out)[1], "2\tMy name\tplainText\tjust now");
    EXPECT_EQ(run({"rename", "2", ""}).status, 0);
    EXPECT_EQ(lines(run({"list"}).out)[1], "2\tkeep me\tplainText\tjust now");

    struct BadReference {
        std::string ref;
        int status;
    };
    for (const BadReference& bad :
         std::vector<BadReference>{{"0", 1},
                                   {"3", 1},
                                   {"99999999999999999999999", 1},
                                   {"first", 2},
                                   {"00000000-0000-0000-0000-000000000000", 1}}) {
        EXPECT_EQ(run({"show", bad.ref}).status, bad.status) << bad.ref;
    }

    EXPECT_EQ(run({"clear"}).status, 0);
    const auto left = lines(run({"list"}).out);
    ASSERT_EQ(left.size(), 1u) << "the pinned clip stays";
    EXPECT_EQ(run({"delete", "1"}).status, 0);
    EXPECT_EQ(run({"list"}).out, "");
}

TEST_F(HistoryCommandsTest, ExportWritesTheFileAndRefusesToOverwriteWithoutForce) {
    add("exported text");
    const Outcome temp = run({"export"});
    ASSERT_EQ(temp.status, 0) << temp.err;
    EXPECT_EQ(temp.out.rfind("/tmp/kelvaro-export-", 0), 0u) << temp.out;

    files.putFile("/home/user/out.json", "precious");
    const Outcome refused = run({"export", "/home/user/out.json"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(*files.read("/home/user/out.json"), "precious");

    const Outcome forced = run({"export", "--force", "/home/user/out.json"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, "/home/user/out.json\n");
    EXPECT_TRUE(decodeHistory(*files.read("/home/user/out.json")).ok());
}

// Another user can create files in the shared temporary folder under the names an export would
// take; none of them is ever written to or read back.
TEST_F(HistoryCommandsTest, AnExportNeverUsesAFilePlantedInTheTemporaryFolder) {
    add("mine");
    ClipItem planted;
    planted.text = "planted";
    for (int second = 0; second < 5; ++second) {
        const std::string name =
            "/tmp/Kelvaro_export_" + std::to_string(1714555800 + second) + ".json";
        files.putFile(name,
                      encodeHistory(std::vector<ClipItem>{planted}, JsonWriter::Layout::pretty));
    }
    // Another user's file in a sticky folder cannot be replaced.
    files.failWrites([](const auto& path) { return path.parent_path() == "/tmp"; });

    const Outcome exported = run({"export", "/home/user/out.json"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto decoded = decodeHistory(*files.read("/home/user/out.json"));
    ASSERT_EQ(decoded.clips.size(), 1u);
    EXPECT_EQ(decoded.clips[0].text, "mine");

    files.failWrites([](const auto& path) { return path == "/home/user/failed.json"; });
    const Outcome failed = run({"export", "/home/user/failed.json"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("/home/user/failed.json"), std::string::npos) << failed.err;
}

TEST_F(HistoryCommandsTest, ImportMergesNewClipsAndRejectsBadFilesWithoutChange) {
    add("mine");
    ASSERT_EQ(run({"export", "/home/user/mine.json"}).status, 0);
    EXPECT_EQ(run({"import", "/home/user/mine.json"}).out, "imported 0 clips\n");

    files.putFile("/home/user/bad.json", R"([{"id":"x"}])");
    const Outcome bad = run({"import", "/home/user/bad.json"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("bad.json"), std::string::npos);
    EXPECT_EQ(run({"import", "/home/user/missing.json"}).status, 1);
    EXPECT_EQ(lines(run({"list"}).out).size(), 1u);
}

TEST_F(HistoryCommandsTest, BadCallsExitWithStatusTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"frobnicate"},
                                                                  {"list", "--colour"},
                                                                  {"list", "extra"},
                                                                  {"show"},
                                                                  {"rename", "1"},
                                                                  {"add", "--app"},
                                                                  {"import"},
                                                                  {"clear", "now"}}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args[0];
        EXPECT_EQ(o.err.rfind("kelvaro: ", 0), 0u) << o.err;
    }
}

TEST_F(HistoryCommandsTest, OptionsEndAtTheFirstOperand) {
    const Outcome o = run({"add", "hello", "--app", "X"});
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(run({"show", "1"}).out, "hello --app X");
}

}  // namespace
}  // namespace kelvaro
