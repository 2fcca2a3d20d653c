#include "json/JsonWriter.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace kelvaro {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Bit 7 of each byte of the result is set where that byte of `v` is zero. A borrow can only
// spread upwards from a byte that really is zero, so the lowest set bit is always exact.
constexpr std::uint64_t zeroBytes(std::uint64_t v) {
    return (v - kOnes) & ~v & kHighBits;
}

// Marks, as zeroBytes does, the bytes that need more than copying: a control character, '"',
// '\\', or a byte of a multi-byte sequence (checked one by one).
constexpr std::uint64_t bytesNeedingCare(std::uint64_t v) {
    const std::uint64_t belowSpace = (v - kOnes * 0x20) & ~v & kHighBits;
    return (v & kHighBits) | belowSpace | zeroBytes(v ^ (kOnes * '"')) |
           zeroBytes(v ^ (kOnes * '\\'));
}

constexpr bool needsCare(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
}

// The first byte from `p` on that needs more than copying, or `end`. Most text is plain ASCII,
// so it is skipped eight bytes at a time.
inline const char* findCare(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (const std::uint64_t marks = bytesNeedingCare(word))
                return p + (std::countr_zero(marks) >> 3);
            p += 8;
        }
    }
    while (p != end && !needsCare(static_cast<unsigned char>(*p))) ++p;
    return p;
}

struct Sequence {
    std::size_t length;  // bytes consumed
    bool valid;          // a whole, well-formed UTF-8 sequence; else a maximal ill-formed subpart
};

constexpr bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The UTF-8 sequence starting at the non-ASCII byte *p. An ill-formed one covers its maximal
// subpart: the lead byte and every following byte that could still have continued it.
inline Sequence utf8Sequence(const char* p, const char* end) {
    const auto at = [p](std::size_t k) { return static_cast<unsigned char>(p[k]); };
    const std::size_t left = static_cast<std::size_t>(end - p);
    const unsigned char lead = at(0);
    // The common, well-formed cases first: one test each.
    if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && isContinuation(at(1))) return {2, true};
    if (lead >= 0xE1 && lead <= 0xEC && left >= 3 && isContinuation(at(1)) && isContinuation(at(2)))
        return {3, true};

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

void appendEscape(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(esc, 6);
        }
    }
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    const char* const end = text.data() + text.size();
    const char* run = text.data();  // start of the bytes not yet copied
    const char* p = run;
    while ((p = findCare(p, end)) != end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            out.append(run, static_cast<std::size_t>(p - run));
            appendEscape(out, static_cast<unsigned char>(*p));
            run = ++p;
            continue;
        }
        // Non-ASCII characters tend to come in runs: check them one after the other.
        do {
            const Sequence seq = utf8Sequence(p, end);
            if (!seq.valid) {
                out.append(run, static_cast<std::size_t>(p - run));
                out += "\xEF\xBF\xBD";
                run = p + seq.length;
            }
            p += seq.length;
        } while (p != end && static_cast<unsigned char>(*p) >= 0x80);
    }
    out.append(run, static_cast<std::size_t>(end - run));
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
