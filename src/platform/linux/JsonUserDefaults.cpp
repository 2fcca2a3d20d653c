#include "platform/linux/JsonUserDefaults.h"

#include <simdjson.h>

#include <charconv>

#include "json/JsonWriter.h"
#include "platform/linux/LinuxFiles.h"

namespace kelvaro {

namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

using ValueMap = std::map<std::string, DefaultsValue, std::less<>>;

constexpr int kMaxDepth = 512;

// Raw tokens run up to the next token, including the white space between.
std::string_view trimTrailingSpace(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                              token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

// The JSON number grammar. Numbers are kept as written rather than converted, so that one
// beyond what a double or a 64-bit integer holds survives a rewrite; simdjson reports such a
// number as an error, so the grammar is checked here instead.
bool isJsonNumber(std::string_view s) {
    std::size_t i = 0;
    const auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    const auto skipDigits = [&] {
        while (digit(i)) ++i;
    };
    if (i < s.size() && s[i] == '-') ++i;
    if (!digit(i)) return false;
    if (s[i] == '0') {
        ++i;
    } else {
        skipDigits();
    }
    if (i < s.size() && s[i] == '.') {
        if (!digit(++i)) return false;
        skipDigits();
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digit(i)) return false;
        skipDigits();
    }
    return i == s.size();
}

std::optional<std::int64_t> integerValue(std::string_view number) {
    if (number.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

// Appends value to out as minified JSON, scalars exactly as they were written.
error_code appendMinified(od::value value, std::string& out, int depth) {
    if (depth > kMaxDepth) return simdjson::DEPTH_ERROR;
    od::json_type type;
    if (auto e = value.type().get(type)) return e;
    switch (type) {
        case od::json_type::object: {
            od::object object;
            if (auto e = value.get_object().get(object)) return e;
            out += '{';
            bool first = true;
            for (auto fieldResult : object) {
                od::field field;
                std::string_view key;
                if (auto e = std::move(fieldResult).get(field)) return e;
                if (auto e = field.unescaped_key().get(key)) return e;
                if (!first) out += ',';
                first = false;
                appendJsonString(out, key);
                out += ':';
                if (auto e = appendMinified(field.value(), out, depth + 1)) return e;
            }
            out += '}';
            return simdjson::SUCCESS;
        }
        case od::json_type::array: {
            od::array array;
            if (auto e = value.get_array().get(array)) return e;
            out += '[';
            bool first = true;
            for (auto elementResult : array) {
                od::value element;
                if (auto e = std::move(elementResult).get(element)) return e;
                if (!first) out += ',';
                first = false;
                if (auto e = appendMinified(element, out, depth + 1)) return e;
            }
            out += ']';
            return simdjson::SUCCESS;
        }
        case od::json_type::string: {
            const std::string_view raw = trimTrailingSpace(value.raw_json_token());
            std::string_view unused;
            if (auto e = value.get_string().get(unused)) return e;  // checks the escapes
            out += raw;
            return simdjson::SUCCESS;
        }
        case od::json_type::number: {
            const std::string_view raw = trimTrailingSpace(value.raw_json_token());
            if (!isJsonNumber(raw)) return simdjson::NUMBER_ERROR;
            out += raw;
            return simdjson::SUCCESS;
        }
        case od::json_type::boolean: {
            bool flag = false;
            if (auto e = value.get_bool().get(flag)) return e;
            out += flag ? "true" : "false";
            return simdjson::SUCCESS;
        }
        case od::json_type::null: {
            bool isNull = false;
            if (auto e = value.is_null().get(isNull)) return e;
            if (!isNull) return simdjson::N_ATOM_ERROR;
            out += "null";
            return simdjson::SUCCESS;
        }
    }
    return simdjson::TAPE_ERROR;
}

// One stored value: the four types the application writes, anything else as ForeignValue.
error_code decodeValue(od::value value, DefaultsValue& result) {
    od::json_type type;
    if (auto e = value.type().get(type)) return e;
    switch (type) {
        case od::json_type::boolean: {
            bool flag = false;
            if (auto e = value.get_bool().get(flag)) return e;
            result = flag;
            return simdjson::SUCCESS;
        }
        case od::json_type::string: {
            std::string_view text;
            if (auto e = value.get_string().get(text)) return e;
            result = std::string(text);
            return simdjson::SUCCESS;
        }
        case od::json_type::number: {
            const std::string_view raw = trimTrailingSpace(value.raw_json_token());
            if (!isJsonNumber(raw)) return simdjson::NUMBER_ERROR;
            if (const auto integer = integerValue(raw)) {
                result = *integer;
            } else {
                result = ForeignValue{std::string(raw)};
            }
            return simdjson::SUCCESS;
        }
        case od::json_type::array: {
            od::array array;
            if (auto e = value.get_array().get(array)) return e;
            std::vector<std::string> strings;
            bool onlyStrings = true;
            std::string json = "[";
            for (auto elementResult : array) {
                od::value element;
                od::json_type elementType;
                if (auto e = std::move(elementResult).get(element)) return e;
                if (auto e = element.type().get(elementType)) return e;
                if (json.size() > 1) json += ',';
                if (onlyStrings && elementType == od::json_type::string) {
                    std::string_view text;
                    json += trimTrailingSpace(element.raw_json_token());
                    if (auto e = element.get_string().get(text)) return e;
                    strings.emplace_back(text);
                } else {
                    onlyStrings = false;
                    if (auto e = appendMinified(element, json, 1)) return e;
                }
            }
            json += ']';
            if (onlyStrings) {
                result = std::move(strings);
            } else {
                result = ForeignValue{std::move(json)};
            }
            return simdjson::SUCCESS;
        }
        case od::json_type::object:
        case od::json_type::null: {
            std::string json;
            if (auto e = appendMinified(value, json, 0)) return e;
            result = ForeignValue{std::move(json)};
            return simdjson::SUCCESS;
        }
    }
    return simdjson::TAPE_ERROR;
}

// The stored object, or why the text is not one. A key that appears twice keeps its last value.
std::optional<ValueMap> decodeObject(std::string_view text, std::string& error) {
    const simdjson::padded_string padded(text);
    od::parser parser;
    od::document document;
    const auto fail = [&](error_code e) {
        error = simdjson::error_message(e);
        if (!error.empty() && error.back() == '.') error.pop_back();  // it goes inside a sentence
        return std::nullopt;
    };
    if (auto e = parser.iterate(padded).get(document)) return fail(e);
    od::json_type type;
    if (auto e = document.type().get(type)) return fail(e);
    if (type != od::json_type::object) {
        error = "the top-level value is not an object";
        return std::nullopt;
    }
    od::object object;
    if (auto e = document.get_object().get(object)) return fail(e);
    ValueMap values;
    for (auto fieldResult : object) {
        od::field field;
        std::string_view key;
        DefaultsValue value;
        if (auto e = std::move(fieldResult).get(field)) return fail(e);
        if (auto e = field.unescaped_key().get(key)) return fail(e);
        std::string keyCopy(key);
        if (auto e = decodeValue(field.value(), value)) return fail(e);
        values.insert_or_assign(std::move(keyCopy), std::move(value));
    }
    // The object must be all there is.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return fail(simdjson::TRAILING_CONTENT);
    return values;
}

// A ForeignValue handed in by a caller must be exactly one JSON value, or it would corrupt the
// file; it is stored as what a reload would make of it.
std::optional<DefaultsValue> decodeForeign(const ForeignValue& foreign) {
    const simdjson::padded_string padded("[" + foreign.json + "]");
    od::parser parser;
    od::document document;
    od::array array;
    if (parser.iterate(padded).get(document) != simdjson::SUCCESS ||
        document.get_array().get(array) != simdjson::SUCCESS)
        return std::nullopt;
    std::optional<DefaultsValue> result;
    for (auto elementResult : array) {
        od::value element;
        DefaultsValue value;
        if (result || std::move(elementResult).get(element) != simdjson::SUCCESS ||
            decodeValue(element, value) != simdjson::SUCCESS)
            return std::nullopt;
        result = std::move(value);
    }
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) return std::nullopt;
    return result;
}

}  // namespace

void writeDefaultsValue(JsonWriter& writer, const DefaultsValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) {
        writer.boolean(*flag);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        writer.integer(*integer);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        writer.string(*text);
    } else if (const auto* strings = std::get_if<std::vector<std::string>>(&value)) {
        writer.beginArray();
        for (const std::string& s : *strings) writer.string(s);
        writer.endArray();
    } else {
        writer.raw(std::get<ForeignValue>(value).json);
    }
}

std::filesystem::path JsonUserDefaults::defaultPath() {
    const std::filesystem::path config = xdgDirectory("XDG_CONFIG_HOME", ".config");
    if (config.empty()) return {};
    return config / "com.KEL.Kelvaro" / "defaults.json";
}

JsonUserDefaults::JsonUserDefaults(Files& files, std::filesystem::path path)
    : m_files(files), m_path(std::move(path)) {
    load();
}

void JsonUserDefaults::load() {
    const std::optional<std::string> text = m_files.read(m_path);
    if (!text) {
        if (m_files.exists(m_path)) m_brokenReason = "it cannot be read";
        return;
    }
    std::string error;
    if (auto values = decodeObject(*text, error)) {
        m_values = std::move(*values);
    } else {
        m_brokenReason = std::move(error);
    }
}

std::optional<DefaultsValue> JsonUserDefaults::object(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

void JsonUserDefaults::set(std::string_view key, DefaultsValue value) {
    if (const auto* foreign = std::get_if<ForeignValue>(&value)) {
        auto decoded = decodeForeign(*foreign);
        if (!decoded) {
            m_files.log("Kelvaro: not storing " + std::string(key) + ": its value is not JSON");
            return;
        }
        value = std::move(*decoded);
    }
    m_values.insert_or_assign(std::string(key), std::move(value));
    save();
    changed.emit(std::string(key));
}

void JsonUserDefaults::remove(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) {
        m_values.erase(it);
        save();
    }
    changed.emit(std::string(key));
}

std::vector<std::string> JsonUserDefaults::keys() const {
    std::vector<std::string> result;
    result.reserve(m_values.size());
    for (const auto& [key, value] : m_values) result.push_back(key);
    return result;
}

FileStatus JsonUserDefaults::keepBrokenFileAside() {
    if (!m_files.exists(m_path)) {  // removed meanwhile: nothing left to keep
        m_brokenReason.reset();
        return FileStatus::success();
    }
    std::filesystem::path aside;
    const FileStatus status =
        moveAsideToFreeName(m_files, m_path, m_path.string() + ".broken", aside);
    if (status) {
        m_files.log("Kelvaro: the settings file " + m_path.string() + " could not be used (" +
                    *m_brokenReason + "); kept it as " + aside.string() +
                    " and started from the defaults");
        m_brokenReason.reset();
    }
    return status;
}

void JsonUserDefaults::save() {
    std::string json;
    JsonWriter writer(json, JsonWriter::Layout::pretty);
    writer.beginObject();
    for (const auto& [key, value] : m_values) {
        writer.key(key);
        writeDefaultsValue(writer, value);
    }
    writer.endObject();
    json += '\n';

    FileStatus status = m_files.createDirectories(m_path.parent_path());
    // The unusable file is evidence of what went wrong; it is never written over.
    if (status && m_brokenReason) status = keepBrokenFileAside();
    if (status) status = m_files.writeAtomically(m_path, json);
    if (!status) {
        // One line per run of failures: a full disk would otherwise log at every change.
        if (!m_saveFailing) m_files.log("Kelvaro: could not save the settings: " + status.error);
        m_saveFailing = true;
        return;
    }
    m_saveFailing = false;
}

}  // namespace kelvaro
