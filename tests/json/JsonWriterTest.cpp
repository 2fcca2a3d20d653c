#include "json/JsonWriter.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <random>
#include <string>
#include <vector>

namespace kelvaro {
namespace {

std::string literalOf(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

// The string a JSON parser reads back from a string literal.
std::string parsedBack(const std::string& literal) {
    simdjson::dom::parser parser;
    std::string_view value;
    const auto error = parser.parse(literal).get(value);
    EXPECT_EQ(error, simdjson::SUCCESS) << literal;
    return std::string(value);
}

// Names each parameterised case after its `name` field.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& testInfo) const {
        return testInfo.param.name;
    }
};

struct EscapeCase {
    const char* name;
    std::string text;
    std::string json;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonStringEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringEscaping, WritesTheLiteralAndParsesBackToTheText) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(literalOf(c.text), c.json);
    EXPECT_EQ(parsedBack(literalOf(c.text)), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    JsonRules, JsonStringEscaping,
    testing::Values(EscapeCase{"empty", "", R"("")"},
                    EscapeCase{"plain", "hello, world", R"("hello, world")"},
                    EscapeCase{"quoteAndBackslash", R"(say "hi" \o/)", R"("say \"hi\" \\o/")"},
                    EscapeCase{"slashWrittenPlain", "a/b", R"("a/b")"},
                    EscapeCase{"namedControls", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
                    EscapeCase{"otherControls", std::string("\x00\x01\x1f", 3),
                               R"("\u0000\u0001\u001f")"},
                    EscapeCase{"deleteIsNotAControl", "\x7f", "\"\x7f\""},
                    EscapeCase{"nonAsciiAsIs", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80",
                               "\"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80\""},
                    EscapeCase{"lineSeparatorAsIs", "\xE2\x80\xA8", "\"\xE2\x80\xA8\""},
                    // Long enough to run through the eight-bytes-at-a-time path, with escapes at
                    // every offset of a word.
                    EscapeCase{"escapesInsideLongRuns", "0123456\"89abcdef\\hijklmn\nABCDEFGH",
                               R"("0123456\"89abcdef\\hijklmn\nABCDEFGH")"}),
    CaseName{});

struct InvalidUtf8Case {
    const char* name;
    std::string text;
    std::string expected;  // the text as written, invalid parts replaced
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const InvalidUtf8Case& c, std::ostream* os) {
    *os << c.name;
}

class JsonStringInvalidUtf8 : public testing::TestWithParam<InvalidUtf8Case> {};

TEST_P(JsonStringInvalidUtf8, ReplacesEachMaximalIllFormedPartAndStillParses) {
    const InvalidUtf8Case& c = GetParam();
    EXPECT_EQ(parsedBack(literalOf(c.text)), c.expected);
}

#define FFFD "\xEF\xBF\xBD"
INSTANTIATE_TEST_SUITE_P(
    Replacement, JsonStringInvalidUtf8,
    testing::Values(InvalidUtf8Case{"loneContinuation", "a\x80z", "a" FFFD "z"},
                    InvalidUtf8Case{"invalidLeadBytes", "\xC0\xC1\xF5\xFF", FFFD FFFD FFFD FFFD},
                    InvalidUtf8Case{"overlongTwoByte", "\xC0\xAF", FFFD FFFD},
                    InvalidUtf8Case{"overlongThreeByte", "\xE0\x80\xAF", FFFD FFFD FFFD},
                    InvalidUtf8Case{"surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
                    InvalidUtf8Case{"beyondUnicode", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
                    InvalidUtf8Case{"truncatedAtEnd", "ok\xE6\x97", "ok" FFFD},
                    InvalidUtf8Case{"truncatedFourByteThenAscii",
                                    "\xF0\x9F\x98"
                                    "x",
                                    FFFD "x"},
                    InvalidUtf8Case{"truncatedThenValid", "\xE6\x97\xE6\x97\xA5",
                                    FFFD "\xE6\x97\xA5"},
                    InvalidUtf8Case{"invalidThenQuote", "\xFF\"", FFFD "\""},
                    InvalidUtf8Case{"insideLongAsciiRun", "abcdefghijklmnop\x80qrstuvwxyz",
                                    "abcdefghijklmnop" FFFD "qrstuvwxyz"}),
    CaseName{});
#undef FFFD

// Long texts made of pieces whose literals are known, joined at every offset of the sixteen-byte
// blocks and across the slices a long text is written in: the literal of the whole is the
// pieces' literals joined. Ill-formed pieces end in ASCII, so that none continues the next.
TEST(JsonStringEscaping, LongTextsAreTheirPiecesLiteralsJoined) {
    struct Piece {
        std::string text, literal;
    };
    const std::vector<Piece> pieces = {
        {"\n", "\\n"},
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {std::string(1, '\x01'), "\\u0001"},
        {"\t", "\\t"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xE6\x97\xA5", "\xE6\x97\xA5"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\x80z", "a\xEF\xBF\xBDz"},
        {"\xFFz", "\xEF\xBF\xBDz"},
        {"\xE6\x97z", "\xEF\xBF\xBDz"},
        {"\xED\xA0\x80z", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
    };
    std::mt19937 random(17);
    for (const std::size_t length : {std::size_t{40}, std::size_t{300}, std::size_t{70000}}) {
        for (int round = 0; round < 20; ++round) {
            std::string text, literal = "\"";
            while (text.size() < length) {
                if (random() % 2 == 0) {
                    const std::string plain(random() % 40, static_cast<char>('a' + random() % 26));
                    text += plain;
                    literal += plain;
                    continue;
                }
                const Piece& piece = pieces[random() % pieces.size()];
                text += piece.text;
                literal += piece.literal;
            }
            literal += '"';
            SCOPED_TRACE(testing::Message() << "length " << text.size() << ", round " << round);
            EXPECT_EQ(literalOf(text), literal);
            std::string room(maxJsonStringSize(text.size()), '\0');
            room.resize(static_cast<std::size_t>(writeJsonString(room.data(), text) - room.data()));
            EXPECT_EQ(room, literal);
        }
    }
    // Each piece across every byte near the first few kilobyte bounds, where long texts are cut.
    for (const Piece& piece : pieces) {
        for (std::size_t bound = 1024; bound <= 64 * 1024; bound *= 4) {
            for (std::size_t before = bound - 4; before <= bound; ++before) {
                const std::string plain(before, 'p');
                const std::string text = plain + piece.text + plain;
                EXPECT_EQ(literalOf(text), "\"" + plain + piece.literal + plain + "\"")
                    << "a piece at byte " << before;
            }
        }
    }
}

void writeSample(JsonWriter& w) {
    w.beginObject();
    w.key("name");
    w.string("x");
    w.key("list");
    w.beginArray();
    w.integer(-9223372036854775807 - 1);
    w.boolean(true);
    w.null();
    w.beginObject();
    w.endObject();
    w.beginArray();
    w.endArray();
    w.raw(R"({"a":1})");
    w.endArray();
    w.key("last");
    w.boolean(false);
    w.endObject();
}

TEST(JsonWriter, CompactLayoutHasNoWhitespaceBetweenTokens) {
    std::string out;
    JsonWriter w(out);
    writeSample(w);
    EXPECT_EQ(out,
              R"({"name":"x","list":[-9223372036854775808,true,null,{},[],{"a":1}],"last":false})");
}

TEST(JsonWriter, PrettyLayoutIndentsTwoSpacesPerLevelAndKeepsEmptyContainersShut) {
    std::string out;
    JsonWriter w(out, JsonWriter::Layout::pretty);
    writeSample(w);
    EXPECT_EQ(out, R"({
  "name" : "x",
  "list" : [
    -9223372036854775808,
    true,
    null,
    {},
    [],
    {"a":1}
  ],
  "last" : false
})");
}

TEST(JsonWriter, DeepNestingBeyondTheInlineLevelsStaysWellFormed) {
    constexpr int kDepth = 40;
    for (const auto layout : {JsonWriter::Layout::compact, JsonWriter::Layout::pretty}) {
        std::string out;
        JsonWriter w(out, layout);
        for (int i = 0; i < kDepth; ++i) {
            w.beginArray();
            w.integer(i);
        }
        for (int i = 0; i < kDepth; ++i) {
            w.endArray();
            if (i + 1 < kDepth) w.string("after");
        }
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        ASSERT_EQ(parser.parse(out).get(root), simdjson::SUCCESS) << out;
        // The innermost array holds [39]; every enclosing one ends with the "after" of the level
        // it encloses.
        simdjson::dom::array level = root.get_array();
        for (int i = 0; i + 1 < kDepth; ++i) {
            EXPECT_EQ(level.size(), 3u);
            EXPECT_EQ(std::string_view(level.at(2).get_string()), "after");
            level = level.at(1).get_array();
        }
        EXPECT_EQ(level.size(), 1u);
    }
}

TEST(JsonWriter, KeysAreEscapedLikeStrings) {
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("a\"b");
    w.integer(1);
    w.endObject();
    EXPECT_EQ(out, R"({"a\"b":1})");
}

}  // namespace
}  // namespace kelvaro
