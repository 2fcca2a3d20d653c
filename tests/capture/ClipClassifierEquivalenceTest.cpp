// The fast classifier must answer exactly what the regular-expression classifier answers, on
// any text. Random texts are built from pieces chosen to sit around the keywords: letters,
// digits, marks, joiners, format characters, non-ASCII letters and digits, punctuation, white
// space and ill-formed bytes.

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "capture/ClipClassifier.h"

namespace kelvaro {
namespace {

const std::vector<std::string>& keywordPieces() {
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> p;
        for (std::string_view k : kCodeKeywords) {
            p.emplace_back(k);
            p.emplace_back(codeKeywordAsMatched(k));
        }
        for (const char* extra : {"if  (", "for(", "Return", "returned", "unlet", "classes",
                                  "definite", "_const", "import2", "public_"})
            p.emplace_back(extra);
        return p;
    }();
    return pieces;
}

const std::vector<std::string>& neighbourPieces() {
    static const std::vector<std::string> pieces = {
        // ASCII word characters and punctuation
        "a", "Z", "x", "q", "7", "0", "_", ".", ",", ";", ":", "!", "?", "-", "'", "\"", "(", ")",
        "[", "]", "=", "+", "*", "/", "\\", "@", "#", "<", ">", "</", "<a", "&",
        // white space and line breaks
        " ", " ", " ", "  ", "\t", "\n", "\r\n", "\v", "\u00A0", "\u3000", "\u2028", "\u0085",
        // marks, joiners, format characters, Grapheme_Extend that is no mark
        "\u0301", "\u0308", "\u20DD", "\u0903", "\uFE0F", "\U000E0061", "\u200D", "\u200C",
        "\u200B", "\u2060", "\uFEFF", "\u00AD", "\u061C", "\u200E", "\uFF9E", "\U0001F3FB",
        // non-ASCII word characters
        "\u00E9", "\u00DF", "\u0434", "\u03BB", "\u4E2D", "\u05D0", "\u0628", "\u216B", "\u0663",
        "\uFF10", "\u203F", "\uFF3F", "\u02B0", "\U0001D400", "\u3005",
        // non-ASCII non-word characters
        "\u00B2", "\u00BD", "\u2014", "\u00AB", "\u20AC", "\U0001F600", "\u2603", "\uFFFD",
        // ill-formed UTF-8
        "\x80", "\xBF", "\xC3", "\xC0\x80", "\xE2\x82", "\xED\xA0\x80", "\xF0\x9F", "\xF0\x9F\x98",
        "\xF4\x90\x80\x80", "\xFF", "\xFE",
        // the other tests' triggers, rarely
        "https://", "http://", "{", "}", " -> ", " => ", "#include"};
    return pieces;
}

std::string randomText(std::mt19937& random) {
    const auto& keywords = keywordPieces();
    const auto& neighbours = neighbourPieces();
    std::uniform_int_distribution<int> percent(0, 99);
    // Short texts, and texts long enough to span several of the blocks the fast form scans in
    // bulk, so that keywords fall on every lane and across block edges.
    std::uniform_int_distribution<std::size_t> lengthOf(0, percent(random) < 60 ? 24 : 90);
    std::uniform_int_distribution<std::size_t> keyword(0, keywords.size() - 1);
    std::uniform_int_distribution<std::size_t> neighbour(0, neighbours.size() - 1);
    // Some texts leave out every space and hold an "@" and a "." somewhere, so that the address
    // test is reached too.
    const bool addressLike = percent(random) < 20;
    std::string text;
    const std::size_t pieces = lengthOf(random);
    for (std::size_t i = 0; i < pieces; ++i) {
        std::string piece =
            percent(random) < 35 ? keywords[keyword(random)] : neighbours[neighbour(random)];
        if (addressLike && piece.find(' ') != std::string::npos) continue;
        text += piece;
    }
    if (addressLike) {
        std::uniform_int_distribution<std::size_t> position(0, text.size());
        text.insert(position(random), "@");
        text.insert(position(random), ".");
    }
    return text;
}

std::string escaped(std::string_view text) {
    std::string out;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

// The fast classifier scans in blocks of either width; both must agree with the reference.
constexpr ScanWidth kWidths[] = {ScanWidth::sixteenBytes, ScanWidth::widest};

TEST(ClassifierEquivalence, FastAndReferenceAgreeOnRandomTexts) {
    std::mt19937 random(20240501);
    int differences = 0;
    int counts[4] = {};
    for (int i = 0; i < 50000 && differences < 10; ++i) {
        const std::string text = randomText(random);
        const ClipType reference = classifyClipTextReference(text);
        ++counts[static_cast<int>(reference)];
        for (ScanWidth width : kWidths) {
            const ClipType fast = classifyClipText(text, width);
            if (fast != reference) {
                ++differences;
                ADD_FAILURE() << "\"" << escaped(text) << "\": fast " << clipTypeRawValue(fast)
                              << ", reference " << clipTypeRawValue(reference);
            }
        }
    }
    // The pieces must reach every outcome, or the comparison proves little.
    for (int type = 0; type < 4; ++type) EXPECT_GT(counts[type], 100) << "type " << type;
}

TEST(ClassifierEquivalence, FastAndReferenceAgreeAroundEachKeyword) {
    // Every keyword between every pair of neighbours, with a second keyword far enough away that
    // only the first one's boundaries decide.
    const auto& neighbours = neighbourPieces();
    int differences = 0;
    for (std::string_view raw : kCodeKeywords) {
        const std::string word(codeKeywordAsMatched(raw));
        std::size_t shift = 0;
        for (const std::string& before : neighbours) {
            for (const std::string& after : neighbours) {
                // Filler of varying length moves the keyword over the lanes of a block.
                ++shift;
                const std::string filler(shift % 37, shift % 2 == 0 ? 'x' : ' ');
                const std::string text = filler + "x " + before + word + after + " 0 public";
                const ClipType reference = classifyClipTextReference(text);
                for (ScanWidth width : kWidths) {
                    const ClipType fast = classifyClipText(text, width);
                    if (fast != reference && ++differences <= 10) {
                        ADD_FAILURE()
                            << "\"" << escaped(text) << "\": fast " << clipTypeRawValue(fast)
                            << ", reference " << clipTypeRawValue(reference);
                    }
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(ClassifierEquivalence, FastAndReferenceAgreeOnIllFormedText) {
    const std::vector<std::string> texts = {"\xFF",
                                            "\xC3",
                                            "a@b.\xC3",
                                            "\xE2\x80\xA8https://x",
                                            "\xE3\x80",
                                            " \xE3\x80\x80\x80 ",
                                            "let\xCC return",
                                            "\xCC\x81let return",
                                            "\xF0\x9F\x98\x80let\xF0 return",
                                            "<\xC3\xA9>",
                                            std::string("let\0return", 10),
                                            std::string("\0https://x", 10)};
    for (const std::string& text : texts)
        for (ScanWidth width : kWidths)
            EXPECT_EQ(classifyClipText(text, width), classifyClipTextReference(text))
                << escaped(text);
}

// Both forms may run on any thread; the compiled expressions are shared.
TEST(ClassifierEquivalence, BothFormsRunOnSeveralThreadsAtOnce) {
    std::atomic<int> differences = 0;
    std::vector<std::thread> threads;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        threads.emplace_back([seed, &differences] {
            std::mt19937 random(seed);
            for (int i = 0; i < 1000; ++i) {
                const std::string text = randomText(random);
                if (classifyClipText(text) != classifyClipTextReference(text)) ++differences;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace kelvaro
