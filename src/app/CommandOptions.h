#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvaro {

struct OptionSpec {
    std::string_view name;  // with its dashes: "--json"
    bool takesValue = false;
};

// A command's arguments split into options and operands. Options come first: the first
// argument that is not an option, or "--", ends them. "--name=value" and "--name value" both work.
struct CommandArguments {
    std::map<std::string, std::string, std::less<>> options;  // a flag maps to ""
    std::vector<std::string> operands;

    bool has(std::string_view name) const { return options.count(name) > 0; }
    std::optional<std::string> value(std::string_view name) const {
        auto it = options.find(name);
        if (it == options.end()) return std::nullopt;
        return it->second;
    }
};

// Arguments and standard input reach the history and the settings as text, which is UTF-8.
bool isValidUtf8(std::string_view text);

// The parsed arguments, or a one-line description of what is wrong with them.
std::variant<CommandArguments, std::string> parseCommandArguments(
    std::span<const std::string> args, std::span<const OptionSpec> specs);

}  // namespace kelvaro
