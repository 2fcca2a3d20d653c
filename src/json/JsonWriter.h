#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

// Appends `text` to `out` as a JSON string literal: quotes, backslash and control characters
// escaped as JSON requires, everything else (including "/" and non-ASCII) written as it is.
// A byte sequence that is not valid UTF-8 is written as U+FFFD (one per maximal ill-formed
// subpart, as Unicode recommends), so the output always parses.
void appendJsonString(std::string& out, std::string_view text);

// The same literal for writers that keep a buffer of their own.
// The most bytes the literal of a text of `size` bytes can take: its quotes, and six bytes for
// each byte of text (the \u00XX form of a control character).
constexpr std::size_t maxJsonStringSize(std::size_t size) {
    return 6 * size + 2;
}
// Writes the literal at `out`, which has room for maxJsonStringSize(text.size()) bytes, and
// returns the end of what it wrote.
char* writeJsonString(char* out, std::string_view text);
// The literal's content alone, without its quotes, at `out`, which has room for 6 * text.size()
// bytes. A long text can be written so in slices that jsonStringSliceLength cuts: the slices'
// contents one after the other are the content of the whole.
char* writeJsonStringContent(char* out, std::string_view text);
// The length of the first slice of `text` of at most maxBytes (at least 4) that ends inside no
// UTF-8 sequence, well-formed or not; the whole text when it is that short.
std::size_t jsonStringSliceLength(std::string_view text, std::size_t maxBytes);

// A small streaming JSON writer appending to a string: compact, or pretty-printed with two-space
// indentation. The caller keeps the nesting well formed; keys are only valid inside objects.
class JsonWriter {
public:
    enum class Layout { compact, pretty };

    explicit JsonWriter(std::string& out, Layout layout = Layout::compact)
        : m_out(out), m_pretty(layout == Layout::pretty) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(std::string_view name);

    void string(std::string_view value);
    void integer(std::int64_t value);
    void boolean(bool value);
    void null();
    // An already encoded, compact JSON value, written as it stands.
    void raw(std::string_view json);

private:
    void open(char bracket);
    void close(char bracket);
    void beforeValue();
    void newline();
    std::uint8_t& hasValues(std::size_t level);

    std::string& m_out;
    bool m_pretty;
    bool m_afterKey = false;
    // Whether each open level holds a value yet. Kept inline for ordinary depths so that a writer
    // per small document (one per clip) costs no allocation.
    static constexpr std::size_t kInlineDepth = 16;
    std::size_t m_depth = 0;
    std::array<std::uint8_t, kInlineDepth> m_inlineLevels{};
    std::vector<std::uint8_t> m_deeperLevels;
};

}  // namespace kelvaro
