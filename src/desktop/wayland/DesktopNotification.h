#pragma once

#include <string_view>

namespace kelvaro::wayland {

// Shows a short notice through the desktop's notification server (org.freedesktop.Notifications)
// and writes it to standard error, where it stays when no server runs. Returns at once.
void tellUser(std::string_view notice);

}  // namespace kelvaro::wayland
