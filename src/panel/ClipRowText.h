#pragma once

#include <cstdint>
#include <string>

#include "capture/ClipItem.h"
#include "platform/Time.h"

namespace kelvaro {

// The texts a history row shows for a clip.

// The custom name when there is a non-empty one, else a file clip's file name (the last path
// component), else the clip's text.
std::string clipRowTitle(const ClipItem& clip);

// The size of an overflow clip's full text as a row shows it: "900 B", "1 KB", "4 MB", "1.5 GB".
std::string clipRowSizeText(std::int64_t bytes);

}  // namespace kelvaro
