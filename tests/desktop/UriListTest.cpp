#include "desktop/UriList.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using Paths = std::vector<std::string>;

struct UriListCase {
    const char* name;
    std::string list;
    Paths paths;
};
void PrintTo(const UriListCase& c, std::ostream* os) {
    *os << c.name;
}

class UriListTest : public testing::TestWithParam<UriListCase> {};

TEST_P(UriListTest, GivesTheLocalPaths) {
    EXPECT_EQ(filePathsFromUriList(GetParam().list), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UriListTest,
    testing::Values(
        UriListCase{"CrLfLines", "file:///a/b\r\nfile:///c\r\n", {"/a/b", "/c"}},
        UriListCase{"LfLinesNoFinalBreak", "file:///a\nfile:///b", {"/a", "/b"}},
        UriListCase{"PercentDecoded",
                    "file:///home/u/My%20Notes%e2%9c%93.txt",
                    {"/home/u/My Notes\xe2\x9c\x93.txt"}},
        UriListCase{"BrokenEscapeStays", "file:///a%2/b%zz%", {"/a%2/b%zz%"}},
        UriListCase{"LocalhostAndCaselessScheme", "FILE://localhost/etc/x", {"/etc/x"}},
        UriListCase{"OtherHostLeftOut", "file://server/share/x", {}},
        UriListCase{"OtherSchemesLeftOut", "https://example.org/\nmailto:a@b.c\nfile:///k", {"/k"}},
        UriListCase{"CommentsAndBlankLines", "# list\n\n  file:///x  \n", {"/x"}},
        UriListCase{"SingleSlashForm", "file:/tmp/y", {"/tmp/y"}},
        UriListCase{"RelativeOrEmptyPathLeftOut", "file:relative\nfile://", {}},
        UriListCase{"EncodedNulLeftOut", "file:///a%00b\nfile:///ok", {"/ok"}},
        UriListCase{"ControlCharactersLeftOut",
                    "file:///a%0Ab\nfile:///c%0Dd\nfile:///e%1Bf\nfile:///g%7Fh\nfile:///ok",
                    {"/ok"}},
        UriListCase{"DotsResolved",
                    "file:///tmp/../etc/passwd\nfile:///a/./b//c/\nfile:///..\nfile:///x/%2E%2E/y",
                    {"/etc/passwd", "/a/b/c", "/", "/y"}},
        UriListCase{"QueryAndFragmentCut", "file:///a/b?x=1#f", {"/a/b"}},
        UriListCase{"TrailingNulOfTheOwner", std::string("file:///z\0", 10), {"/z"}}),
    [](const testing::TestParamInfo<UriListCase>& param) { return std::string(param.param.name); });

TEST(Latin1Test, ConvertsBothWays) {
    EXPECT_EQ(utf8FromLatin1("caf\xe9 \xff"), "caf\xc3\xa9 \xc3\xbf");
    EXPECT_EQ(latin1FromUtf8("caf\xc3\xa9 \xe2\x82\xac"), "caf\xe9 ?");
    EXPECT_EQ(latin1FromUtf8(utf8FromLatin1("plain ascii")), "plain ascii");
}

}  // namespace
}  // namespace kelvaro
