#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvaro {

// What another `kelvaro` process asks of the running instance.
enum class InstanceRequestKind { openPanel, togglePanel, privateMode, command };

struct InstanceRequest {
    InstanceRequestKind kind = InstanceRequestKind::openPanel;
    // command: the command line after the program's name. privateMode: empty to ask, or one of
    // "on" and "off". Empty for the other kinds.
    std::vector<std::string> arguments;
    // command: the caller's working folder, against which relative paths are resolved.
    std::string workingDirectory;
    // command: the caller's standard input, for a command that reads it.
    std::string input;
};

// What the instance answers: what the command printed and its exit status.
struct InstanceReply {
    int status = 0;
    std::string output;  // standard output, byte for byte
    std::string errors;  // standard error
};

// A message on the instance socket is a JSON header and a data part, each preceded by its length
// as four bytes, most significant first. The header holds every field but the bulk bytes (a
// request's standard input, a reply's standard output), which travel as the data part exactly as
// they are. Both parts have a size cap, checked before anything is buffered.
inline constexpr std::size_t kMaxInstanceHeaderBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxInstanceDataBytes = std::size_t{512} << 20;

std::string encodeInstanceRequest(const InstanceRequest& request);
std::string encodeInstanceReply(const InstanceReply& reply);

// The request or reply a received message holds, or a one-line reason why it holds none.
std::variant<InstanceRequest, std::string> decodeInstanceRequest(std::string_view header,
                                                                 std::string data);
std::variant<InstanceReply, std::string> decodeInstanceReply(std::string_view header,
                                                             std::string data);

// Collects one message from bytes as they arrive, in pieces of any size.
class InstanceMessageReader {
public:
    enum class State { incomplete, complete, invalid };

    // Takes bytes until the message is complete; returns how many of them it used (the rest
    // belong to whatever follows the message).
    std::size_t feed(std::string_view bytes);
    State state() const { return m_state; }
    // Why the message is invalid (a part over its cap).
    const std::string& error() const { return m_error; }

    // The complete message's parts.
    std::string_view header() const { return m_header; }
    std::string takeData() { return std::move(m_data); }

private:
    enum class Part { headerLength, header, dataLength, data };

    Part m_part = Part::headerLength;
    State m_state = State::incomplete;
    std::uint32_t m_length = 0;
    std::size_t m_lengthBytes = 0;
    std::string m_header;
    std::string m_data;
    std::string m_error;
};

}  // namespace kelvaro
