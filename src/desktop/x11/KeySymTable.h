#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/KeyEvent.h"

namespace kelvaro::x11 {

// X key symbols and the virtual key codes of the same keys (the macOS numbering the stored
// shortcuts use): the one table between the two. A key is named by the symbol it types without
// Shift, so letters are the lower-case symbols; a shifted or upper-case symbol is first brought
// to that form.
struct KeySymEntry {
    std::uint32_t keySym;
    KeyCode keyCode;
};
std::span<const KeySymEntry> keySymTable();

std::optional<KeyCode> keyCodeForKeySym(std::uint32_t keySym);
std::optional<std::uint32_t> keySymForKeyCode(KeyCode keyCode);
// The text a key symbol types: its Latin-1 character as UTF-8, empty for the others.
std::string charactersOfKeySym(std::uint32_t keySym);

}  // namespace kelvaro::x11
