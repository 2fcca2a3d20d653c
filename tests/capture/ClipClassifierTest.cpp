#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/ClipClassifier.h"

namespace kelvaro {
namespace {

struct ClassifyCase {
    const char* name;
    std::string text;
    ClipType expected;
};

std::string repeated(std::string_view unit, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += unit;
    return s;
}

// "a@b." followed by filler characters, count user-perceived characters in all.
std::string addressOfLength(std::string_view filler, std::size_t count) {
    return "a@b." + repeated(filler, count - 4);
}

std::vector<ClassifyCase> classifyCases() {
    return {
        // Trimming and the URL prefix.
        {"url", "https://example.com/a?b=c", ClipType::url},
        {"url with plain http", "http://example.com", ClipType::url},
        {"url after leading spaces", "  https://example.com", ClipType::url},
        {"url after line breaks and tabs", "\n\t\r\nhttps://example.com\n", ClipType::url},
        {"url after no-break and ideographic spaces", "\u00A0\u3000https://x.org", ClipType::url},
        {"url after next-line and line separator", "\u0085\u2028http://x", ClipType::url},
        {"zero-width space is no white space", "\u200Bhttps://x.org", ClipType::plainText},
        {"capital scheme is no url", "HTTPS://EXAMPLE.COM", ClipType::plainText},
        {"capital scheme falls through to code", "HTTPS://EXAMPLE.COM/{id}", ClipType::code},
        {"scheme must be complete", "https:/example.com", ClipType::plainText},
        {"scheme elsewhere is no url", "see https://example.com", ClipType::plainText},
        {"url wins over a code marker", "https://example.com/{id}", ClipType::url},
        {"url wins over an address", "https://user@example.com", ClipType::url},

        // E-mail: "@" and "." and no space, under 254 characters.
        {"email", "someone@example.com", ClipType::email},
        {"a dot alone is no address", "first.last", ClipType::plainText},
        {"email with @ after the dot", "host.name@user", ClipType::email},
        {"email needs a dot", "someone@example", ClipType::plainText},
        {"email needs an @", "example.com", ClipType::plainText},
        {"a space ends email", "someone @example.com", ClipType::plainText},
        {"a tab does not end email", "someone@example\t.com", ClipType::email},
        {"a line break does not end email", "a@b.c\nlet;return", ClipType::email},
        {"trimmed spaces do not end email", "  someone@example.com \n", ClipType::email},
        {"email wins over a code marker", "user@example.com{}", ClipType::email},
        {"a no-break space does not end email", "a@b.c\u00A0d", ClipType::email},
        {"253 characters", addressOfLength("x", 253), ClipType::email},
        {"254 characters", addressOfLength("x", 254), ClipType::plainText},
        {"253 characters, each a letter and a mark", addressOfLength("e\u0301", 253),
         ClipType::email},
        {"254 characters, each a letter and a mark", addressOfLength("e\u0301", 254),
         ClipType::plainText},
        {"253 characters, each an emoji sequence",
         addressOfLength("\U0001F469\u200D\U0001F469\u200D\U0001F467", 253), ClipType::email},
        {"254 characters, each an emoji sequence",
         addressOfLength("\U0001F469\u200D\U0001F469\u200D\U0001F467", 254), ClipType::plainText},
        {"long address with braces is code", addressOfLength("x", 300) + "{", ClipType::code},

        // Markup tags.
        {"opening tag", "<div>", ClipType::code},
        {"closing tag", "</p>", ClipType::code},
        {"tag with attributes", "<a href=x>link</a>", ClipType::code},
        {"tag name with digits", "<h1>Title</h1>", ClipType::code},
        {"less-than then a space", "if a < b and c > d", ClipType::plainText},
        {"tag start before a lone greater-than", "x > y <b", ClipType::code},
        {"tag start without any greater-than", "<div class", ClipType::plainText},
        {"slash then a space", "</ p>", ClipType::plainText},
        {"digit after less-than", "<1> and <2>", ClipType::plainText},
        {"non-ASCII letter after less-than", "<\u00E9t\u00E9>", ClipType::plainText},

        // Markers.
        {"opening brace", "a { b", ClipType::code},
        {"closing brace", "}", ClipType::code},
        {"json", "{\"name\": \"value\", \"n\": 1}", ClipType::code},
        {"thin arrow", "a -> b", ClipType::code},
        {"thin arrow without spaces", "a->b", ClipType::plainText},
        {"thin arrow with one space", "a ->b", ClipType::plainText},
        {"fat arrow", "x => y", ClipType::code},
        {"fat arrow without spaces", "x=>y", ClipType::plainText},
        {"arrow's spaces trimmed away", "  -> next", ClipType::plainText},
        {"include", "#include <stdio.h>", ClipType::code},
        {"include without a tag", "#include \"a.h\"", ClipType::code},
        {"include with a space", "# include", ClipType::plainText},

        // Keywords: two different whole words.
        {"one keyword", "let x = 5", ClipType::plainText},
        {"two keywords on two lines", "let x = 5\nreturn x", ClipType::code},
        {"the same keyword twice", "const a = 1; const b = 2", ClipType::plainText},
        {"a sentence with two keywords", "Please return the private key.", ClipType::code},
        {"a capital letter does not count", "Please Return the private key.", ClipType::plainText},
        {"keyword inside a longer word", "it returned the private key", ClipType::plainText},
        {"keyword at the end of a word", "unlet private", ClipType::plainText},
        {"underscore is a word character", "return_value private", ClipType::plainText},
        {"digit is a word character", "return2 private", ClipType::plainText},
        {"keywords separated by a tab", "func\tclass", ClipType::code},
        {"keywords separated by punctuation", "(def).import", ClipType::code},
        {"keywords separated by an ideographic space", "def\u3000return", ClipType::code},
        {"if and for with a letter after the parenthesis", "if (x\nfor (y", ClipType::code},
        {"one parenthesis keyword", "if (x", ClipType::plainText},
        {"space after the parenthesis", "if ( x\nfor ( y", ClipType::plainText},
        {"parenthesis keyword at the end", "public if (", ClipType::plainText},
        {"two spaces before the parenthesis", "if  (x for (y", ClipType::plainText},
        {"for followed by let", "for (let", ClipType::code},
        {"all keywords", "func def const let class import public private return if (a for (b",
         ClipType::code},

        // Word boundaries next to non-ASCII characters.
        {"accented letter before", "\u00E9let return", ClipType::plainText},
        {"cyrillic letter after", "let\u0434 return", ClipType::plainText},
        {"non-ASCII digit after", "let\u0663 return", ClipType::plainText},
        {"letter number is alphabetic", "let\u216B return", ClipType::plainText},
        {"superscript digit is no word character", "let\u00B2 return", ClipType::code},
        {"non-ASCII connector punctuation", "let\u203F return", ClipType::plainText},
        {"combining mark after the keyword", "let\u0301 return", ClipType::plainText},
        {"combining mark after the parenthesis", "if (\u0301x for (y", ClipType::plainText},
        {"letter after a mark after the parenthesis", "if (x\u0301 for (y", ClipType::code},
        {"combining mark at the start", "\u0301let return", ClipType::code},
        {"combining mark between letter and keyword", "a\u0301let return", ClipType::plainText},
        {"combining mark between space and keyword", "a \u0301let return", ClipType::code},
        {"joiner after the keyword", "let\u200D return", ClipType::plainText},
        {"non-joiner after the keyword", "let\u200C return", ClipType::plainText},
        {"soft hyphen after the keyword", "let\u00AD return", ClipType::plainText},
        {"joiner between letter and keyword", "a\u200Dlet return", ClipType::plainText},
        {"joiner between hyphen and keyword", "-\u200Dlet return", ClipType::code},
        {"format characters before the keyword", "x \u2060\uFEFF\u200Blet return", ClipType::code},
        {"halfwidth sound mark after the parenthesis", "if (\uFF9Ex for (y", ClipType::plainText},
        {"emoji after the keyword", "let\U0001F600return", ClipType::code},
        {"variation selector after the keyword", "let\uFE0F return", ClipType::plainText},
        {"ill-formed byte between keywords", "return\xFFlet", ClipType::code},
        {"truncated sequence between keywords", "return\xE2\x82let", ClipType::code},
        {"ill-formed byte then a letter", "let\xC3x return", ClipType::code},

        // Nothing at all.
        {"empty", "", ClipType::plainText},
        {"only white space", " \n\t\u3000", ClipType::plainText},
        {"prose", "The quick brown fox jumps over the lazy dog.", ClipType::plainText},
        {"lone ill-formed bytes", "\x80\xC0\xFF", ClipType::plainText},
    };
}

void PrintTo(const ClassifyCase& c, std::ostream* os) {
    *os << c.name;
}

class ClassifyClipText : public testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyClipText, GivesTheExpectedType) {
    const ClassifyCase& c = GetParam();
    EXPECT_EQ(classifyClipText(c.text), c.expected) << c.name;
}

TEST_P(ClassifyClipText, ReferenceAgrees) {
    const ClassifyCase& c = GetParam();
    EXPECT_EQ(classifyClipTextReference(c.text), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassifyClipText, testing::ValuesIn(classifyCases()),
                         [](const testing::TestParamInfo<ClassifyCase>& param) {
                             return "case" + std::to_string(param.index);
                         });

TEST(ClassifyClipText, NeverGivesFile) {
    for (const char* text : {"/home/user/file.txt", "file:///tmp/x", "~/Documents"})
        EXPECT_NE(classifyClipText(text), ClipType::file);
}

TEST(ClassifyClipText, LooksAtTheWholeOfALongText) {
    std::string text = repeated("plain words and more words ", 100000);
    EXPECT_EQ(classifyClipText(text), ClipType::plainText);
    EXPECT_EQ(classifyClipText(text + " let\nreturn"), ClipType::code);
    EXPECT_EQ(classifyClipText("let " + text + " x -> y"), ClipType::code);
}

TEST(TrimWhitespaceAndNewlines, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    EXPECT_EQ(trimWhitespaceAndNewlines(" \t\n\r\v\f\u0085\u00A0a b\u2029\u3000\u2028"), "a b");
    EXPECT_EQ(trimWhitespaceAndNewlines("\u200Ba\u200B"), "\u200Ba\u200B");
    EXPECT_EQ(trimWhitespaceAndNewlines(" \u2003 "), "");
    EXPECT_EQ(trimWhitespaceAndNewlines(""), "");
    EXPECT_EQ(trimWhitespaceAndNewlines(" \xE3\x80\x80\x80 "), "\x80");
    EXPECT_EQ(trimWhitespaceAndNewlines("\xC2 "), "\xC2");
}

}  // namespace
}  // namespace kelvaro
