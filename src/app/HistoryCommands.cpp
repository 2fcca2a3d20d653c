#include "app/HistoryCommands.h"

#include <ostream>

namespace kelvaro {

bool isHistoryCommand(std::string_view) { return false; }

int runHistoryCommand(std::string_view, std::span<const std::string>, CommandContext& context) {
    context.err << "kelvaro: history commands are not available yet\n";
    return kExitFailure;
}

}  // namespace kelvaro
