#include "app/DefaultsCommand.h"

#include <ostream>

namespace kelvaro {

int runDefaultsCommand(std::span<const std::string>, CommandContext& context) {
    context.err << "kelvaro: defaults is not available yet\n";
    return kExitFailure;
}

}  // namespace kelvaro
