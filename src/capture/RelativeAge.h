#pragma once

#include <string>

#include "platform/Time.h"

namespace kelvaro {

// The short age label of a clip: "just now" under a minute (and for a time in the future), then
// whole minutes ("5m"), hours ("2h") or days ("3d"), always truncated, never rounded.
std::string relativeAgeText(TimePoint createdAt, TimePoint now);

}  // namespace kelvaro
