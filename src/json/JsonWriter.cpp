#include "json/JsonWriter.h"

#include <array>
#include <charconv>

namespace kelvaro {

namespace {

// 0: copy as is; 1: needs an escape; 2: first byte of a multi-byte sequence (checked).
constexpr std::array<std::uint8_t, 256> kByteClass = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 1;
    t['"'] = 1;
    t['\\'] = 1;
    for (int c = 0x80; c < 0x100; ++c) t[c] = 2;
    return t;
}();

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t validSequenceLength(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    const std::size_t left = s.size() - i;
    const auto cont = [&](std::size_t k) { return (b(k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(i + 1) > 0x9F) return 0;   // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(i + 1) > 0x8F) return 0;   // above U+10FFFF
        return 4;
    }
    return 0;
}

void appendEscape(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(esc, 6);
        }
    }
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out.push_back('"');
    std::size_t runStart = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::uint8_t cls = kByteClass[c];
        if (cls == 0) {
            ++i;
            continue;
        }
        if (cls == 2) {
            if (const std::size_t len = validSequenceLength(text, i)) {
                i += len;
                continue;
            }
            out.append(text.data() + runStart, i - runStart);
            out += "\xEF\xBF\xBD";
            runStart = ++i;
            continue;
        }
        out.append(text.data() + runStart, i - runStart);
        appendEscape(out, c);
        runStart = ++i;
    }
    out.append(text.data() + runStart, n - runStart);
    out.push_back('"');
}

void JsonWriter::newline() {
    m_out.push_back('\n');
    m_out.append(2 * m_counts.size(), ' ');
}

void JsonWriter::beforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_counts.empty()) return;
    if (m_counts.back()++ > 0) m_out.push_back(',');
    if (m_pretty) newline();
}

void JsonWriter::open(char bracket) {
    beforeValue();
    m_out.push_back(bracket);
    m_counts.push_back(0);
}

void JsonWriter::close(char bracket) {
    const bool hadValues = !m_counts.empty() && m_counts.back() > 0;
    if (!m_counts.empty()) m_counts.pop_back();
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
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    m_out.append(buf, end);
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
