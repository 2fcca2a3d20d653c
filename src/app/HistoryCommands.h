#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/CommandLine.h"

namespace kelvaro {

// The history commands (add, list, show, pin, rename, delete, clear, export, import); args start
// after the command's name. Returns nullopt-like kExitUsage for a name that is not one of them.
bool isHistoryCommand(std::string_view name);
int runHistoryCommand(std::string_view name, std::span<const std::string> args, CommandContext& context);

}  // namespace kelvaro
