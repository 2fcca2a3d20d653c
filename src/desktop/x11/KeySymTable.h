#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "keyboard/KeyCodes.h"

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

// The table's key code of a symbol, none for symbols outside the table.
std::optional<KeyCode> keyCodeForKeySym(std::uint32_t keySym);
// The key code a shortcut records for a key's own symbol (the one it types without Shift or
// Num Lock): the table's, else the symbol kept as a native key code; none for no symbol (0).
std::optional<KeyCode> recordedKeyCode(std::uint32_t keySym);
// The symbol a key code stands for: a native key code's own, else the table's first.
std::optional<std::uint32_t> keySymForKeyCode(KeyCode keyCode);
// The text a key symbol types: its Latin-1 character as UTF-8, empty for the others.
std::string charactersOfKeySym(std::uint32_t keySym);

}  // namespace kelvaro::x11
