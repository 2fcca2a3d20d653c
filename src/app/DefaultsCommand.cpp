#include "app/DefaultsCommand.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>

#include "app/CommandOptions.h"
#include "json/JsonWriter.h"
#include "platform/linux/JsonUserDefaults.h"
#include "settings/SettingsCatalogue.h"

namespace kelvaro {

namespace {

constexpr std::string_view kTypes = "--bool, --int, --string or --array";

// A call that is wrong in itself: the message goes out and the status is kExitUsage.
struct UsageError {
    std::string message;
};

// An operand as an error message shows it: quoted, with line breaks and control characters
// escaped, so the message stays on one line.
std::string shownOperand(std::string_view operand) {
    std::string text;
    appendJsonString(text, operand);
    return text;
}

int usageError(CommandContext& context, std::string_view message) {
    context.err << "kelvaro: " << message << '\n';
    return kExitUsage;
}

int failure(CommandContext& context, std::string_view message) {
    context.err << "kelvaro: " << message << '\n';
    return kExitFailure;
}

// A value as `read KEY` prints it: text that a script can use as it stands.
std::string displayText(const DefaultsValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    std::string json;
    JsonWriter writer(json);
    writeDefaultsValue(writer, value);
    return json;
}

std::string lowercase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return result;
}

std::optional<bool> parseBool(std::string_view text) {
    const std::string word = lowercase(text);
    if (word == "true" || word == "yes" || word == "1") return true;
    if (word == "false" || word == "no" || word == "0") return false;
    return std::nullopt;
}

std::optional<std::int64_t> parseInt(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The catalogue key named by the operand, or the usage error to report.
std::variant<std::string_view, UsageError> catalogueKey(std::string_view operand) {
    if (const SettingDefinition* def = findSetting(operand)) return def->key;
    return UsageError{"unknown settings key " + shownOperand(operand)};
}

// The value of `write KEY TYPE VALUE...`, from the type flag and the values after it.
std::variant<DefaultsValue, UsageError> parseValue(std::string_view type,
                                                   std::span<const std::string> values) {
    if (!type.starts_with("--"))
        return UsageError{"the value's type comes before it: " + std::string(kTypes)};
    const bool single = type == "--bool" || type == "--int" || type == "--string";
    if (single && values.size() != 1)
        return UsageError{std::string(type) + " takes exactly one value"};
    if (type == "--bool") {
        if (auto flag = parseBool(values[0])) return DefaultsValue(*flag);
        return UsageError{"not a boolean: " + shownOperand(values[0]) +
                          " (use true, false, yes, no, 1 or 0)"};
    }
    if (type == "--int") {
        if (auto integer = parseInt(values[0])) return DefaultsValue(*integer);
        return UsageError{"not a 64-bit decimal integer: " + shownOperand(values[0])};
    }
    if (type == "--string" || type == "--array") {
        // The store holds UTF-8 text; anything else would not read back as it was written.
        for (const std::string& value : values) {
            if (!isValidUtf8(value)) return UsageError{"the value is not valid UTF-8 text"};
        }
        if (type == "--string") return DefaultsValue(values[0]);
        return DefaultsValue(std::vector<std::string>(values.begin(), values.end()));
    }
    return UsageError{"unknown value type " + shownOperand(type) + " (use " + std::string(kTypes) +
                      ")"};
}

int readCommand(std::span<const std::string> operands, CommandContext& context) {
    if (operands.size() > 1) return usageError(context, "defaults read takes at most one KEY");
    if (operands.empty()) {
        std::string json;
        JsonWriter writer(json, JsonWriter::Layout::pretty);
        writer.beginObject();
        for (const std::string& key : context.defaults.keys()) {
            if (auto value = context.defaults.object(key)) {
                writer.key(key);
                writeDefaultsValue(writer, *value);
            }
        }
        writer.endObject();
        context.out << json << '\n';
        return kExitSuccess;
    }
    const auto key = catalogueKey(operands[0]);
    if (const auto* error = std::get_if<UsageError>(&key))
        return usageError(context, error->message);
    const std::string_view name = std::get<std::string_view>(key);
    const auto value = context.defaults.object(name);
    if (!value) return failure(context, "no value is stored for " + std::string(name));
    context.out << displayText(*value) << '\n';
    return kExitSuccess;
}

int writeCommand(std::span<const std::string> operands, CommandContext& context) {
    if (operands.empty())
        return usageError(context,
                          "defaults write needs KEY, a type and a value (defaults write KEY "
                          "(--bool|--int|--string|--array) VALUE...)");
    const auto key = catalogueKey(operands[0]);
    if (const auto* error = std::get_if<UsageError>(&key))
        return usageError(context, error->message);
    const std::string_view name = std::get<std::string_view>(key);
    if (operands.size() < 2)
        return usageError(context, "defaults write " + std::string(name) +
                                       " needs a type: " + std::string(kTypes));
    auto value = parseValue(operands[1], operands.subspan(2));
    if (const auto* error = std::get_if<UsageError>(&value))
        return usageError(context, error->message);
    context.defaults.set(name, std::move(std::get<DefaultsValue>(value)));
    if (context.defaults.hasUnsavedChanges())
        return failure(context, "could not save " + std::string(name));
    return kExitSuccess;
}

int deleteCommand(std::span<const std::string> operands, CommandContext& context) {
    if (operands.size() != 1) return usageError(context, "defaults delete takes one KEY");
    const auto key = catalogueKey(operands[0]);
    if (const auto* error = std::get_if<UsageError>(&key))
        return usageError(context, error->message);
    const std::string_view name = std::get<std::string_view>(key);
    if (!context.defaults.hasObject(name))
        return failure(context, "no value is stored for " + std::string(name));
    context.defaults.remove(name);
    if (context.defaults.hasUnsavedChanges())
        return failure(context, "could not save the removal of " + std::string(name));
    return kExitSuccess;
}

}  // namespace

int runDefaultsCommand(std::span<const std::string> args, CommandContext& context) {
    if (args.empty()) return usageError(context, "defaults needs a command: read, write or delete");
    const std::string& command = args[0];
    const auto operands = args.subspan(1);
    if (command == "read") return readCommand(operands, context);
    if (command == "write") return writeCommand(operands, context);
    if (command == "delete") return deleteCommand(operands, context);
    return usageError(context, "unknown defaults command " + shownOperand(command) +
                                   " (use read, write or delete)");
}

}  // namespace kelvaro
