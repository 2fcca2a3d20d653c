#pragma once

#include <span>
#include <string>

#include "app/CommandLine.h"

namespace kelvaro {

// `kelvaro defaults read [KEY]`, `kelvaro defaults write KEY (--bool|--int|--string|--array)
// VALUE...`, `kelvaro defaults delete KEY`; args start after "defaults".
int runDefaultsCommand(std::span<const std::string> args, CommandContext& context);

}  // namespace kelvaro
