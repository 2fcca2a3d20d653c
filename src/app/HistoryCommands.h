#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/CommandLine.h"

namespace kelvaro {

// The history commands: add, list, show, pin, rename, delete, clear, export, import. Each opens
// the store exactly as the application does at start. args start after the command's name.
bool isHistoryCommand(std::string_view name);
// Whether the command reads its text from standard input (`add` without TEXT or --file).
bool historyCommandReadsInput(std::string_view name, std::span<const std::string> args);
// The most text `add` takes from standard input: what one request to the running application
// may carry, so that a text too large is refused before it is held, not after.
inline constexpr std::size_t kMaxAddedTextBytes = std::size_t{512} << 20;
// Standard input read whole, or nothing when it holds more than `limit` bytes (the rest is left
// unread) or cannot be read; `error` then says which, for the user.
std::optional<std::string> readAddedText(std::istream& in, std::string& error,
                                         std::size_t limit = kMaxAddedTextBytes);
// A command that changed the history succeeds only once the change is in the history file;
// otherwise it fails with this message.
int runHistoryCommand(std::string_view name, std::span<const std::string> args,
                      CommandContext& context);
std::string historyNotSavedMessage(const FileStatus& status);

}  // namespace kelvaro
