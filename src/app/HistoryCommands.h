#pragma once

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
// A command that changed the history succeeds only once the change is in the history file;
// otherwise it fails with this message.
int runHistoryCommand(std::string_view name, std::span<const std::string> args,
                      CommandContext& context);
std::string historyNotSavedMessage(const FileStatus& status);

}  // namespace kelvaro
