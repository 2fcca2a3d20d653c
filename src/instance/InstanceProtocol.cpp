#include "instance/InstanceProtocol.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <optional>

#include "json/JsonWriter.h"

namespace kelvaro {

namespace {

namespace od = simdjson::ondemand;

constexpr std::int64_t kProtocolVersion = 1;

struct KindName {
    InstanceRequestKind kind;
    std::string_view name;
};
constexpr std::array<KindName, 4> kKindNames{{
    {InstanceRequestKind::openPanel, "open"},
    {InstanceRequestKind::togglePanel, "toggle"},
    {InstanceRequestKind::privateMode, "private"},
    {InstanceRequestKind::command, "command"},
}};

void appendLength(std::string& out, std::size_t length) {
    const auto n = static_cast<std::uint32_t>(length);
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(static_cast<unsigned char>((n >> shift) & 0xffu));
}

std::string frame(std::string_view header, std::string_view data) {
    std::string message;
    message.reserve(8 + header.size() + data.size());
    appendLength(message, header.size());
    message += header;
    appendLength(message, data.size());
    message += data;
    return message;
}

// A command-line argument or a path never holds a NUL byte; one that does would be cut short by
// the system calls it reaches, so it is refused rather than passed on.
bool holdsNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// Reads the header's fields one by one, refusing duplicates, so that a field can never be given
// twice with two meanings. Unknown fields are skipped: a newer client may send more.
template <typename OnField>
std::optional<std::string> readHeaderFields(std::string_view header, OnField onField) {
    if (header.size() > kMaxInstanceHeaderBytes) return "the header is too large";
    const simdjson::padded_string padded(header);
    od::parser parser;
    od::document document;
    if (parser.iterate(padded).get(document)) return "the header is not JSON";
    od::object object;
    if (document.get_object().get(object)) return "the header is not a JSON object";
    std::vector<std::string> seen;
    bool versionSeen = false;
    for (auto fieldResult : object) {
        od::field field;
        std::string_view key;
        if (std::move(fieldResult).get(field) || field.unescaped_key().get(key))
            return "the header is not valid JSON";
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            return "the field " + std::string(key) + " is given twice";
        seen.emplace_back(key);
        od::value value = field.value();
        if (key == "version") {
            std::int64_t version = 0;
            if (value.get_int64().get(version) || version != kProtocolVersion)
                return "unsupported protocol version";
            versionSeen = true;
            continue;
        }
        if (auto error = onField(key, value)) return error;
    }
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return "the header holds more than one JSON value";
    if (!versionSeen) return "the header has no version";
    return std::nullopt;
}

std::optional<std::string> readString(od::value& value, std::string& out, std::string_view what) {
    std::string_view text;
    if (value.get_string().get(text)) return std::string(what) + " is not a string";
    out.assign(text);
    return std::nullopt;
}

}  // namespace

std::string encodeInstanceRequest(const InstanceRequest& request) {
    std::string header;
    JsonWriter writer(header);
    writer.beginObject();
    writer.key("version");
    writer.integer(kProtocolVersion);
    writer.key("request");
    for (const auto& [kind, name] : kKindNames)
        if (kind == request.kind) writer.string(name);
    writer.key("arguments");
    writer.beginArray();
    for (const std::string& argument : request.arguments) writer.string(argument);
    writer.endArray();
    writer.key("workingDirectory");
    writer.string(request.workingDirectory);
    writer.endObject();
    return frame(header, request.input);
}

std::string encodeInstanceReply(const InstanceReply& reply) {
    std::string header;
    JsonWriter writer(header);
    writer.beginObject();
    writer.key("version");
    writer.integer(kProtocolVersion);
    writer.key("status");
    writer.integer(reply.status);
    writer.key("errors");
    writer.string(reply.errors);
    writer.endObject();
    return frame(header, reply.output);
}

std::variant<InstanceRequest, std::string> decodeInstanceRequest(std::string_view header,
                                                                 std::string data) {
    InstanceRequest request;
    bool kindSeen = false;
    const auto error = readHeaderFields(
        header, [&](std::string_view key, od::value& value) -> std::optional<std::string> {
            if (key == "request") {
                std::string name;
                if (auto e = readString(value, name, "request")) return e;
                const auto it = std::find_if(kKindNames.begin(), kKindNames.end(),
                                             [&](const KindName& k) { return k.name == name; });
                if (it == kKindNames.end()) return "unknown request " + name;
                request.kind = it->kind;
                kindSeen = true;
            } else if (key == "arguments") {
                od::array array;
                if (value.get_array().get(array)) return std::string("arguments is not an array");
                for (auto element : array) {
                    std::string_view argument;
                    if (element.get_string().get(argument))
                        return std::string("an argument is not a string");
                    if (holdsNul(argument)) return std::string("an argument holds a NUL byte");
                    request.arguments.emplace_back(argument);
                }
            } else if (key == "workingDirectory") {
                if (auto e = readString(value, request.workingDirectory, "workingDirectory"))
                    return e;
            }
            return std::nullopt;
        });
    if (error) return *error;
    if (!kindSeen) return std::string("the header names no request");
    if (data.size() > kMaxInstanceDataBytes) return std::string("the data part is too large");

    const auto& wd = request.workingDirectory;
    switch (request.kind) {
        case InstanceRequestKind::command:
            if (holdsNul(wd) || (!wd.empty() && wd.front() != '/'))
                return std::string("the working folder is not an absolute path");
            request.input = std::move(data);
            return request;
        case InstanceRequestKind::privateMode:
            if (request.arguments.size() > 1 ||
                (request.arguments.size() == 1 && request.arguments[0] != "on" &&
                 request.arguments[0] != "off"))
                return std::string("private takes on, off or nothing");
            break;
        case InstanceRequestKind::openPanel:
        case InstanceRequestKind::togglePanel:
            if (!request.arguments.empty()) return std::string("the request takes no arguments");
            break;
    }
    if (!data.empty()) return std::string("the request takes no data");
    request.workingDirectory.clear();
    return request;
}

std::variant<InstanceReply, std::string> decodeInstanceReply(std::string_view header,
                                                             std::string data) {
    InstanceReply reply;
    bool statusSeen = false;
    const auto error = readHeaderFields(
        header, [&](std::string_view key, od::value& value) -> std::optional<std::string> {
            if (key == "status") {
                std::int64_t status = 0;
                if (value.get_int64().get(status) || status < 0 || status > 255)
                    return std::string("status is not an exit status");
                reply.status = static_cast<int>(status);
                statusSeen = true;
            } else if (key == "errors") {
                if (auto e = readString(value, reply.errors, "errors")) return e;
            }
            return std::nullopt;
        });
    if (error) return *error;
    if (!statusSeen) return std::string("the reply has no status");
    if (data.size() > kMaxInstanceDataBytes) return std::string("the data part is too large");
    reply.output = std::move(data);
    return reply;
}

std::size_t InstanceMessageReader::feed(std::string_view bytes) {
    std::size_t used = 0;
    while (m_state == State::incomplete && used < bytes.size()) {
        const std::string_view rest = bytes.substr(used);
        switch (m_part) {
            case Part::headerLength:
            case Part::dataLength: {
                m_length = (m_length << 8) | static_cast<unsigned char>(rest.front());
                ++used;
                if (++m_lengthBytes < 4) break;
                const bool header = m_part == Part::headerLength;
                const std::size_t cap = header ? kMaxInstanceHeaderBytes : kMaxInstanceDataBytes;
                if (m_length > cap) {
                    m_state = State::invalid;
                    m_error = header ? "the header is too large" : "the data part is too large";
                    return used;
                }
                m_lengthBytes = 0;
                m_part = header ? Part::header : Part::data;
                (header ? m_header : m_data).reserve(m_length);
                break;
            }
            case Part::header:
            case Part::data: {
                std::string& target = m_part == Part::header ? m_header : m_data;
                const std::size_t take =
                    std::min<std::size_t>(rest.size(), m_length - target.size());
                target.append(rest.substr(0, take));
                used += take;
                break;
            }
        }
        // A part is complete once it holds its length; an empty part completes at once.
        if (m_part == Part::header && m_header.size() == m_length) {
            m_part = Part::dataLength;
            m_length = 0;
        } else if (m_part == Part::data && m_data.size() == m_length) {
            m_state = State::complete;
        }
    }
    return used;
}

}  // namespace kelvaro
