#include "json/JsonWriter.h"

#include <simdjson.h>

#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvaro {

namespace {

// What each ASCII byte becomes inside a string literal: 0 when it is written as it is, else the
// letter after the backslash, 'u' for the \u00XX form of the other control characters.
constexpr std::array<char, 128> kEscapeLetters = [] {
    std::array<char, 128> letters{};
    for (int c = 0; c < 0x20; ++c) letters[c] = 'u';
    letters['\b'] = 'b';
    letters['\f'] = 'f';
    letters['\n'] = 'n';
    letters['\r'] = 'r';
    letters['\t'] = 't';
    letters['"'] = '"';
    letters['\\'] = '\\';
    return letters;
}();

char* writeEscape(char* out, unsigned char c) {
    const char letter = kEscapeLetters[c];
    out[0] = '\\';
    out[1] = letter;
    if (letter != 'u') return out + 2;
    static constexpr char kHex[] = "0123456789abcdef";
    out[2] = '0';
    out[3] = '0';
    out[4] = kHex[c >> 4];
    out[5] = kHex[c & 0xF];
    return out + 6;
}

// Copies well-formed UTF-8 from [p, end) to out, escaping what JSON requires. Where SSE2 is at
// hand, plain bytes go sixteen at a time: each block is stored whole and the cursor moves on to
// its first byte that needs escaping, which the room of six bytes per input byte leaves space for.
char* writeWellFormed(char* out, const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        // Unsigned c <= 0x1F is min(c, 0x1F) == c; bytes of 0x80 and above are plain here.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)),
            _mm_cmpeq_epi8(_mm_min_epu8(block, lastControl), block));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        if (mask == 0) {
            p += 16;
            out += 16;
            continue;
        }
        const int plain = std::countr_zero(mask);
        p += plain;
        out = writeEscape(out + plain, static_cast<unsigned char>(*p++));
    }
#endif
    for (; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80 && kEscapeLetters[c]) {
            out = writeEscape(out, c);
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    return out;
}

constexpr bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

struct Sequence {
    std::size_t length;  // bytes consumed
    bool valid;          // a whole, well-formed UTF-8 sequence; else a maximal ill-formed subpart
};

// The UTF-8 sequence starting at the non-ASCII byte *p. An ill-formed one covers its maximal
// subpart: the lead byte and every following byte that could still have continued it.
Sequence utf8Sequence(const char* p, const char* end) {
    const auto at = [p](std::size_t k) { return static_cast<unsigned char>(p[k]); };
    const std::size_t left = static_cast<std::size_t>(end - p);
    const unsigned char lead = at(0);
    std::size_t need;                    // continuation bytes
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) lo = 0xA0;  // overlong below
        if (lead == 0xED) hi = 0x9F;  // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) lo = 0x90;  // overlong below
        if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF above
    } else {
        return {1, false};
    }
    std::size_t k = 1;
    for (; k <= need && k < left; ++k) {
        const unsigned char c = at(k);
        if (c < lo || c > hi) break;
        lo = 0x80;
        hi = 0xBF;
    }
    return {k, k == need + 1};
}

// The slow path, for text with ill-formed UTF-8: each maximal ill-formed subpart becomes one
// U+FFFD, everything else is written as writeWellFormed writes it.
char* writeRepairing(char* out, const char* p, const char* end) {
    while (p != end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            if (kEscapeLetters[c]) {
                out = writeEscape(out, c);
            } else {
                *out++ = static_cast<char>(c);
            }
            ++p;
            continue;
        }
        const Sequence seq = utf8Sequence(p, end);
        if (seq.valid) {
            std::memcpy(out, p, seq.length);
            out += seq.length;
        } else {
            std::memcpy(out, "\xEF\xBF\xBD", 3);
            out += 3;
        }
        p += seq.length;
    }
    return out;
}

}  // namespace

std::size_t jsonStringSliceLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    // Before the last byte within three of the bound that is not a continuation byte. A sequence
    // is never more than four bytes long, so when the three bytes before the bound and the one at
    // it all continue something, whatever they continue ends at the bound at the latest.
    for (std::size_t k = maxBytes; k > 0 && maxBytes - k <= 3; --k) {
        if (!isContinuation(static_cast<unsigned char>(text[k]))) return k;
    }
    return maxBytes;
}

char* writeJsonStringContent(char* out, std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // Checking the whole text first keeps the copying loop free of UTF-8 decoding: nearly every
    // text is well-formed, as what the clipboard and the history file deliver has been checked.
    // A short one is checked byte by byte as it is copied instead.
    constexpr std::size_t kShortText = 32;
    if (text.size() >= kShortText && simdjson::validate_utf8(begin, text.size()))
        return writeWellFormed(out, begin, end);
    return writeRepairing(out, begin, end);
}

char* writeJsonString(char* out, std::string_view text) {
    *out++ = '"';
    out = writeJsonStringContent(out, text);
    *out++ = '"';
    return out;
}

void appendJsonString(std::string& out, std::string_view text) {
    // Written in slices, so that the room reserved (six bytes for each byte of text) stays small
    // for a long text.
    constexpr std::size_t kSliceBytes = 16 * 1024;
    out.push_back('"');
    while (!text.empty()) {
        const std::size_t take = jsonStringSliceLength(text, kSliceBytes);
        const std::size_t at = out.size();
        out.resize(at + 6 * take);
        const char* const written = writeJsonStringContent(out.data() + at, text.substr(0, take));
        out.resize(static_cast<std::size_t>(written - out.data()));
        text.remove_prefix(take);
    }
    out.push_back('"');
}

std::uint8_t& JsonWriter::hasValues(std::size_t level) {
    return level < kInlineDepth ? m_inlineLevels[level] : m_deeperLevels[level - kInlineDepth];
}

void JsonWriter::newline() {
    m_out.push_back('\n');
    m_out.append(2 * m_depth, ' ');
}

void JsonWriter::beforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_depth == 0) return;
    std::uint8_t& any = hasValues(m_depth - 1);
    if (any) m_out.push_back(',');
    any = 1;
    if (m_pretty) newline();
}

void JsonWriter::open(char bracket) {
    beforeValue();
    m_out.push_back(bracket);
    if (m_depth >= kInlineDepth) m_deeperLevels.resize(m_depth + 1 - kInlineDepth);
    hasValues(m_depth) = 0;
    ++m_depth;
}

void JsonWriter::close(char bracket) {
    bool hadValues = false;
    if (m_depth > 0) {
        hadValues = hasValues(m_depth - 1) != 0;
        --m_depth;
    }
    if (m_pretty && hadValues) newline();
    m_out.push_back(bracket);
}

void JsonWriter::key(std::string_view name) {
    beforeValue();
    appendJsonString(m_out, name);
    m_out += m_pretty ? " : " : ":";
    m_afterKey = true;
}

void JsonWriter::string(std::string_view value) {
    beforeValue();
    appendJsonString(m_out, value);
}

void JsonWriter::integer(std::int64_t value) {
    beforeValue();
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    m_out.append(buf, result.ptr);
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    m_out += value ? "true" : "false";
}

void JsonWriter::null() {
    beforeValue();
    m_out += "null";
}

void JsonWriter::raw(std::string_view json) {
    beforeValue();
    m_out.append(json);
}

}  // namespace kelvaro
