#include "platform/ForeignName.h"

namespace kelvaro {

std::string boundedForeignName(std::string_view name) {
    if (name.size() <= kForeignNameBytes) return std::string(name);
    std::size_t end = kForeignNameBytes;
    // A continuation byte (10xxxxxx) at the cut belongs to the character before it.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return std::string(name.substr(0, end));
}

}  // namespace kelvaro
