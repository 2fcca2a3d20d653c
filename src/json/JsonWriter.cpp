#include "json/JsonWriter.h"

#include <charconv>
#include <cstring>

namespace kelvaro {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether any of the eight bytes in `v` is zero. Exact as a yes/no answer (a borrow can only
// spread upwards from a byte that really is zero).
constexpr std::uint64_t anyZeroByte(std::uint64_t v) {
    return (v - kOnes) & ~v & kHighBits;
}

// Whether any of the eight bytes needs more than copying: a control character, '"', '\\', or a
// byte of a multi-byte sequence (checked one by one).
inline bool needsCare(std::uint64_t v) {
    const std::uint64_t belowSpace = (v - kOnes * 0x20) & ~v & kHighBits;
    const std::uint64_t quote = anyZeroByte(v ^ (kOnes * '"'));
    const std::uint64_t backslash = anyZeroByte(v ^ (kOnes * '\\'));
    return ((v & kHighBits) | belowSpace | quote | backslash) != 0;
}

struct Sequence {
    std::size_t length;  // bytes consumed
    bool valid;          // a whole, well-formed UTF-8 sequence; else a maximal ill-formed subpart
};

// The UTF-8 sequence starting at the non-ASCII byte s[i]. An ill-formed one covers its maximal
// subpart: the lead byte and every following byte that could still have continued it.
Sequence utf8Sequence(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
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
    for (; k <= need && i + k < s.size(); ++k) {
        const unsigned char c = byte(i + k);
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
    const char* data = text.data();
    const std::size_t n = text.size();
    std::size_t runStart = 0;  // start of the bytes not yet copied
    std::size_t i = 0;
    while (i < n) {
        // Most text is plain ASCII: skip it eight bytes at a time.
        std::uint64_t word;
        while (i + 8 <= n && (std::memcpy(&word, data + i, 8), !needsCare(word))) i += 8;
        if (i >= n) break;
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x80) {
            const Sequence seq = utf8Sequence(text, i);
            if (!seq.valid) {
                out.append(data + runStart, i - runStart);
                out += "\xEF\xBF\xBD";
                runStart = i + seq.length;
            }
            i += seq.length;
        } else if (c < 0x20 || c == '"' || c == '\\') {
            out.append(data + runStart, i - runStart);
            appendEscape(out, c);
            runStart = ++i;
        } else {
            ++i;
        }
    }
    out.append(data + runStart, n - runStart);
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
