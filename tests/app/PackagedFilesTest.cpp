// The files the package installs beside the program (the manual page, the shell completions and
// the software centre's entry) against the program itself: every command and option of the
// help, every filter tab and every settings key is in each of them, and each screenshot is one
// of the project's pictures.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "settings/SettingsCatalogue.h"
#include "store/FilterTab.h"

namespace kelvaro {
namespace {

const std::filesystem::path kSourceDir = KELVARO_SOURCE_DIR;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string helpText() {
    std::ostringstream out;
    const std::vector<std::string> args{"--help"};
    EXPECT_EQ(runInformationCommand(args, out), kExitSuccess);
    return out.str();
}

// The commands of the help: the first word of each indented line ("  list [--json] ...",
// "  defaults read [KEY]"), with "defaults" followed by its own command.
std::set<std::string> helpCommands() {
    std::set<std::string> commands;
    std::istringstream lines(helpText());
    const std::regex command(R"(^  ([a-z]+)(?: (read|write|delete)\b)?)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, command)) continue;
        commands.insert(match[1]);
        if (match[2].matched) commands.insert(match[2]);
    }
    return commands;
}

std::set<std::string> helpOptions() {
    const std::string help = helpText();
    std::set<std::string> options;
    const std::regex option(R"(--[a-z]+)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

// The text without troff's font changes ("\fB") and with its escaped hyphens ("\-") read as
// hyphens.
std::string plainManualText() {
    const std::string text =
        std::regex_replace(readText(kSourceDir / "data/kelvaro.1"), std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

bool containsWord(const std::string& text, const std::string& word) {
    const std::regex whole("(^|[^A-Za-z0-9-])" + std::regex_replace(word, std::regex("-"), "\\-") +
                           "($|[^A-Za-z0-9])");
    return std::regex_search(text, whole);
}

struct DocumentFile {
    const char* name;
    std::string text;
};

std::vector<DocumentFile> documents() {
    return {{"the manual page", plainManualText()},
            {"the bash completion", readText(kSourceDir / "data/completions/kelvaro.bash")},
            {"the zsh completion", readText(kSourceDir / "data/completions/_kelvaro")},
            // fish names a long option "-l json".
            {"the fish completion",
             std::regex_replace(readText(kSourceDir / "data/completions/kelvaro.fish"),
                                std::regex(R"(-l ([a-z]+))"), "--$1")}};
}

TEST(PackagedFilesTest, TheHelpListsTheCommandsTheDocumentsAreCheckedAgainst) {
    const std::set<std::string> commands = helpCommands();
    for (const char* command : {"toggle", "private", "add", "list", "show", "pin", "rename",
                                "delete", "clear", "export", "import", "defaults", "read", "write"})
        EXPECT_TRUE(commands.contains(command)) << command;
    EXPECT_TRUE(helpOptions().contains("--version"));
}

TEST(PackagedFilesTest, ManualAndCompletionsNameEveryCommandOptionTabAndKey) {
    std::vector<std::string> words;
    for (const std::string& command : helpCommands()) words.push_back(command);
    for (const std::string& option : helpOptions()) words.push_back(option);
    for (FilterTab tab : kAllFilterTabs) words.emplace_back(filterTabLabel(tab));
    for (const SettingDefinition& setting : settingsCatalogue()) words.emplace_back(setting.key);
    for (const DocumentFile& document : documents()) {
        ASSERT_FALSE(document.text.empty()) << document.name;
        for (const std::string& word : words)
            EXPECT_TRUE(containsWord(document.text, word)) << document.name << " lacks " << word;
    }
}

TEST(PackagedFilesTest, TheSoftwareCentresScreenshotsAreTheProjectsPictures) {
    const std::string metainfo = readText(kSourceDir / "data/com.vantrel.Kelvaro.metainfo.xml.in");
    const std::regex image(R"(<image>@KELVARO_PICTURES_URL@/([^<]+)</image>)");
    int screenshots = 0;
    for (auto it = std::sregex_iterator(metainfo.begin(), metainfo.end(), image);
         it != std::sregex_iterator(); ++it, ++screenshots)
        EXPECT_TRUE(std::filesystem::is_regular_file(kSourceDir / "docs" / (*it)[1].str()))
            << (*it)[1];
    EXPECT_GE(screenshots, 1);
    EXPECT_EQ(metainfo.find("<image>http"), std::string::npos)
        << "every screenshot points at the published docs/ folder";
}

}  // namespace
}  // namespace kelvaro
