// A small Wayland client the tests use to own the clipboard in ways wl-copy cannot: it offers one
// text under every type named on its command line (the password-manager hint among them),
// through data-control, and serves it until another client takes the clipboard.
//   wayland_clipboard_owner [--silent] TEXT TYPE...
// Prints "ready" once the compositor has made it the clipboard's owner, and "served TYPE" for
// each type a reader asked for. With --silent it never writes what it is asked for, like an
// owner that hangs.
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "wlr-data-control-unstable-v1-client.h"

namespace {

struct Owner {
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    std::string text;
    bool silent = false;
    std::vector<int> heldOpen;  // the pipes a silent owner never writes to
    bool cancelled = false;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    auto* owner = static_cast<Owner*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !owner->seat) {
        owner->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        owner->manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    }
}

void onSend(void* data, zwlr_data_control_source_v1*, const char* type, int fd) {
    auto* owner = static_cast<Owner*>(data);
    std::printf("served %s\n", type);
    std::fflush(stdout);
    if (owner->silent) {
        owner->heldOpen.push_back(fd);
        return;
    }
    const std::string& text = owner->text;
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
}

void onCancelled(void* data, zwlr_data_control_source_v1*) {
    static_cast<Owner*>(data)->cancelled = true;
}

}  // namespace

int main(int argc, char** argv) {
    Owner owner;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--silent") == 0) {
        owner.silent = true;
        first = 2;
    }
    if (argc < first + 2) {
        std::fputs("usage: wayland_clipboard_owner [--silent] TEXT TYPE...\n", stderr);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("wayland_clipboard_owner: no Wayland display\n", stderr);
        return 1;
    }
    owner.text = argv[first];
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener registryListener{onGlobal,
                                                       [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(registry, &registryListener, &owner);
    wl_display_roundtrip(display);
    if (!owner.seat || !owner.manager) {
        std::fputs("wayland_clipboard_owner: the compositor offers no data-control\n", stderr);
        return 1;
    }
    auto* device = zwlr_data_control_manager_v1_get_data_device(owner.manager, owner.seat);
    auto* source = zwlr_data_control_manager_v1_create_data_source(owner.manager);
    static const zwlr_data_control_source_v1_listener sourceListener{onSend, onCancelled};
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, &owner);
    for (int i = first + 1; i < argc; ++i) zwlr_data_control_source_v1_offer(source, argv[i]);
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_roundtrip(display);
    std::puts("ready");
    std::fflush(stdout);
    while (!owner.cancelled && wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
