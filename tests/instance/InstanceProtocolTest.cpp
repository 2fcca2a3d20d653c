#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instance/InstanceProtocol.h"

namespace kelvaro {
namespace {

using namespace std::string_literals;

// Splits an encoded message back into its parts the way the receiving side does, feeding it in
// pieces of the given size.
struct Received {
    InstanceMessageReader::State state;
    std::string header;
    std::string data;
    std::size_t used;
};
Received receive(const std::string& message, std::size_t piece) {
    InstanceMessageReader reader;
    std::size_t used = 0;
    for (std::size_t at = 0; at < message.size(); at += piece) {
        used += reader.feed(std::string_view(message).substr(at, piece));
        if (reader.state() != InstanceMessageReader::State::incomplete) break;
    }
    return {reader.state(), std::string(reader.header()), reader.takeData(), used};
}

std::string lengthBytes(std::uint32_t n) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xffu);
    return out;
}

TEST(InstanceProtocolTest, RequestsSurviveTheRoundTripByteForByteInPiecesOfAnySize) {
    InstanceRequest request;
    request.kind = InstanceRequestKind::command;
    request.arguments = {"add", "--app", "Editör", "--", "tab\there \"quoted\""};
    request.workingDirectory = "/home/user/some folder";
    request.input = "not UTF-8: \xff\xfe and a NUL \0 byte"s;
    const std::string encoded = encodeInstanceRequest(request) + "next message";

    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        const Received received = receive(encoded, piece);
        ASSERT_EQ(received.state, InstanceMessageReader::State::complete) << piece;
        EXPECT_EQ(received.used, encoded.size() - std::string("next message").size());
        auto decoded = decodeInstanceRequest(received.header, received.data);
        ASSERT_TRUE(std::holds_alternative<InstanceRequest>(decoded));
        const auto& back = std::get<InstanceRequest>(decoded);
        EXPECT_EQ(back.kind, InstanceRequestKind::command);
        EXPECT_EQ(back.arguments, request.arguments);
        EXPECT_EQ(back.workingDirectory, request.workingDirectory);
        EXPECT_EQ(back.input, request.input);
    }
}

TEST(InstanceProtocolTest, RepliesSurviveTheRoundTrip) {
    const InstanceReply reply{2, "out\0put \x80"s, "kelvaro: wrong\n"};
    const Received received = receive(encodeInstanceReply(reply), 7);
    ASSERT_EQ(received.state, InstanceMessageReader::State::complete);
    auto decoded = decodeInstanceReply(received.header, received.data);
    ASSERT_TRUE(std::holds_alternative<InstanceReply>(decoded));
    EXPECT_EQ(std::get<InstanceReply>(decoded).status, 2);
    EXPECT_EQ(std::get<InstanceReply>(decoded).output, reply.output);
    EXPECT_EQ(std::get<InstanceReply>(decoded).errors, reply.errors);
}

TEST(InstanceProtocolTest, EveryKindOfRequestIsNamedOnTheWire) {
    for (auto kind : {InstanceRequestKind::openPanel, InstanceRequestKind::togglePanel,
                      InstanceRequestKind::privateMode, InstanceRequestKind::command}) {
        InstanceRequest request;
        request.kind = kind;
        const Received received = receive(encodeInstanceRequest(request), 64);
        auto decoded = decodeInstanceRequest(received.header, received.data);
        ASSERT_TRUE(std::holds_alternative<InstanceRequest>(decoded));
        EXPECT_EQ(std::get<InstanceRequest>(decoded).kind, kind);
    }
}

TEST(InstanceProtocolTest, PartsOverTheirCapAreRefusedBeforeAnythingIsBuffered) {
    struct Case {
        std::string prefix;
        std::string error;
    };
    const std::vector<Case> cases{
        {lengthBytes(static_cast<std::uint32_t>(kMaxInstanceHeaderBytes + 1)),
         "the header is too large"},
        {lengthBytes(2) + "{}" + lengthBytes(0xffffffffu), "the data part is too large"},
    };
    for (const auto& c : cases) {
        InstanceMessageReader reader;
        const std::size_t used = reader.feed(c.prefix + "trailing bytes");
        EXPECT_EQ(reader.state(), InstanceMessageReader::State::invalid);
        EXPECT_EQ(reader.error(), c.error);
        EXPECT_EQ(used, c.prefix.size());
    }
}

struct HostileCase {
    const char* name;
    std::string header;
    std::string data;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileRequestTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileRequestTest, IsRefusedWithAReason) {
    const auto decoded = decodeInstanceRequest(GetParam().header, GetParam().data);
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
    EXPECT_FALSE(std::get<std::string>(decoded).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileRequestTest,
    ::testing::Values(
        HostileCase{"Empty", "", ""}, HostileCase{"NotJson", "add hello", ""},
        HostileCase{"Array", R"([1,2])", ""},
        HostileCase{"Truncated", R"({"version":1,"request":"toggle")", ""},
        HostileCase{"TrailingValue", R"({"version":1,"request":"toggle"} {})", ""},
        HostileCase{"NoVersion", R"({"request":"toggle"})", ""},
        HostileCase{"OtherVersion", R"({"version":2,"request":"toggle"})", ""},
        HostileCase{"NoRequest", R"({"version":1})", ""},
        HostileCase{"UnknownRequest", R"({"version":1,"request":"quit"})", ""},
        HostileCase{"RequestTwice",
                    R"({"version":1,"request":"toggle","request":"command","arguments":["clear"]})",
                    ""},
        HostileCase{"ArgumentNotString",
                    R"({"version":1,"request":"command","arguments":["pin",1]})", ""},
        HostileCase{"ArgumentsNotArray", R"({"version":1,"request":"command","arguments":"clear"})",
                    ""},
        HostileCase{"ArgumentWithNul",
                    R"({"version":1,"request":"command","arguments":["import","/a\u0000b"]})", ""},
        HostileCase{"RelativeWorkingFolder",
                    R"({"version":1,"request":"command","arguments":[],"workingDirectory":"x"})",
                    ""},
        HostileCase{"PrivateWithOtherValue",
                    R"({"version":1,"request":"private","arguments":["maybe"]})", ""},
        HostileCase{"PrivateWithTwoValues",
                    R"({"version":1,"request":"private","arguments":["on","off"]})", ""},
        HostileCase{"ToggleWithArguments", R"({"version":1,"request":"toggle","arguments":["x"]})",
                    ""},
        HostileCase{"OpenWithData", R"({"version":1,"request":"open"})", "payload"},
        HostileCase{"InvalidUtf8", "{\"version\":1,\"request\":\"tog\xffgle\"}", ""}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return param.param.name; });

TEST(InstanceProtocolTest, RepliesWithoutAUsableStatusAreRefused) {
    for (const char* header : {R"({"version":1})", R"({"version":1,"status":"0"})",
                               R"({"version":1,"status":-1})", R"({"version":1,"status":256})"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(decodeInstanceReply(header, ""))) << header;
    }
}

}  // namespace
}  // namespace kelvaro
