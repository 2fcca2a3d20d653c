#include "app/CommandOptions.h"

#include <simdjson.h>

#include <algorithm>

namespace kelvaro {

bool isValidUtf8(std::string_view text) {
    return simdjson::validate_utf8(text.data(), text.size());
}

std::variant<CommandArguments, std::string> parseCommandArguments(
    std::span<const std::string> args, std::span<const OptionSpec> specs) {
    CommandArguments result;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        // A lone "-" is an operand (conventionally standard input); so is anything not dashed.
        if (arg.size() < 2 || arg[0] != '-') break;
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto spec = std::find_if(specs.begin(), specs.end(),
                                       [&](const OptionSpec& s) { return s.name == name; });
        if (spec == specs.end()) return "unknown option " + name;
        if (result.has(name)) return "option " + name + " given twice";
        if (!spec->takesValue) {
            if (equals != std::string::npos) return "option " + name + " takes no value";
            result.options.emplace(name, "");
        } else if (equals != std::string::npos) {
            result.options.emplace(name, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            result.options.emplace(name, args[++i]);
        } else {
            return "option " + name + " needs a value";
        }
    }
    result.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return result;
}

}  // namespace kelvaro
