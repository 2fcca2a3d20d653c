#include "desktop/views/QtKeys.h"

#include <algorithm>
#include <utility>

namespace kelvaro {
namespace {

// Qt keys and the virtual key codes of the same keys on a US keyboard; a shifted symbol shares
// its key's code.
constexpr std::pair<int, KeyCode> kKeys[] = {
    {Qt::Key_A, 0},           {Qt::Key_S, 1},           {Qt::Key_D, 2},
    {Qt::Key_F, 3},           {Qt::Key_H, 4},           {Qt::Key_G, 5},
    {Qt::Key_Z, 6},           {Qt::Key_X, 7},           {Qt::Key_C, 8},
    {Qt::Key_V, 9},           {Qt::Key_B, 11},          {Qt::Key_Q, 12},
    {Qt::Key_W, 13},          {Qt::Key_E, 14},          {Qt::Key_R, 15},
    {Qt::Key_Y, 16},          {Qt::Key_T, 17},          {Qt::Key_1, 18},
    {Qt::Key_2, 19},          {Qt::Key_3, 20},          {Qt::Key_4, 21},
    {Qt::Key_6, 22},          {Qt::Key_5, 23},          {Qt::Key_Equal, 24},
    {Qt::Key_9, 25},          {Qt::Key_7, 26},          {Qt::Key_Minus, 27},
    {Qt::Key_8, 28},          {Qt::Key_0, 29},          {Qt::Key_BracketRight, 30},
    {Qt::Key_O, 31},          {Qt::Key_U, 32},          {Qt::Key_BracketLeft, 33},
    {Qt::Key_I, 34},          {Qt::Key_P, 35},          {Qt::Key_Return, 36},
    {Qt::Key_L, 37},          {Qt::Key_J, 38},          {Qt::Key_Apostrophe, 39},
    {Qt::Key_K, 40},          {Qt::Key_Semicolon, 41},  {Qt::Key_Backslash, 42},
    {Qt::Key_Comma, 43},      {Qt::Key_Slash, 44},      {Qt::Key_N, 45},
    {Qt::Key_M, 46},          {Qt::Key_Period, 47},     {Qt::Key_Tab, 48},
    {Qt::Key_Backtab, 48},    {Qt::Key_Space, 49},      {Qt::Key_QuoteLeft, 50},
    {Qt::Key_Backspace, 51},  {Qt::Key_Escape, 53},     {Qt::Key_F17, 64},
    {Qt::Key_F18, 79},        {Qt::Key_F19, 80},        {Qt::Key_F20, 90},
    {Qt::Key_F5, 96},         {Qt::Key_F6, 97},         {Qt::Key_F7, 98},
    {Qt::Key_F3, 99},         {Qt::Key_F8, 100},        {Qt::Key_F9, 101},
    {Qt::Key_F11, 103},       {Qt::Key_F13, 105},       {Qt::Key_F16, 106},
    {Qt::Key_F14, 107},       {Qt::Key_F10, 109},       {Qt::Key_F12, 111},
    {Qt::Key_F15, 113},       {Qt::Key_Help, 114},      {Qt::Key_Home, 115},
    {Qt::Key_PageUp, 116},    {Qt::Key_Delete, 117},    {Qt::Key_F4, 118},
    {Qt::Key_End, 119},       {Qt::Key_F2, 120},        {Qt::Key_PageDown, 121},
    {Qt::Key_F1, 122},        {Qt::Key_Left, 123},      {Qt::Key_Right, 124},
    {Qt::Key_Down, 125},      {Qt::Key_Up, 126},        {Qt::Key_Enter, 76},
    {Qt::Key_Insert, 114},    {Qt::Key_Exclam, 18},     {Qt::Key_At, 19},
    {Qt::Key_NumberSign, 20}, {Qt::Key_Dollar, 21},     {Qt::Key_AsciiCircum, 22},
    {Qt::Key_Percent, 23},    {Qt::Key_Plus, 24},       {Qt::Key_ParenLeft, 25},
    {Qt::Key_Ampersand, 26},  {Qt::Key_Underscore, 27}, {Qt::Key_Asterisk, 28},
    {Qt::Key_ParenRight, 29}, {Qt::Key_BraceRight, 30}, {Qt::Key_BraceLeft, 33},
    {Qt::Key_QuoteDbl, 39},   {Qt::Key_Colon, 41},      {Qt::Key_Bar, 42},
    {Qt::Key_Less, 43},       {Qt::Key_Question, 44},   {Qt::Key_Greater, 47},
    {Qt::Key_AsciiTilde, 50}, {Qt::Key_Clear, 71},
};

}  // namespace

std::optional<KeyCode> virtualKeyCode(int qtKey) {
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [qtKey](const auto& entry) { return entry.first == qtKey; });
    if (it == std::end(kKeys)) return std::nullopt;
    return it->second;
}

ModifierFlags modifierFlags(Qt::KeyboardModifiers modifiers) {
    ModifierFlags flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= modifier::shift;
    if (modifiers & Qt::ControlModifier) flags |= modifier::command;
    if (modifiers & Qt::MetaModifier) flags |= modifier::control;
    if (modifiers & Qt::AltModifier) flags |= modifier::option;
    if (modifiers & Qt::KeypadModifier) flags |= modifier::numericPad;
    return flags;
}

std::optional<KeyEvent> neutralKeyEvent(const QKeyEvent& event) {
    const auto code = virtualKeyCode(event.key());
    if (!code) return std::nullopt;
    KeyEvent result;
    result.keyCode = *code;
    result.modifiers = modifierFlags(event.modifiers());
    // What the key types without Command, Control and Option: letters and digits come from the
    // key itself (with Ctrl held, Qt's text is a control character), other keys from the text.
    const int key = event.key();
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const char letter = static_cast<char>((shift ? 'A' : 'a') + (key - Qt::Key_A));
        result.characters = std::string(1, letter);
    } else if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        result.characters = std::string(1, static_cast<char>(key));
    } else {
        const QString text = event.text();
        if (!text.isEmpty() && text.front().isPrint()) {
            result.characters = text.toUtf8().toStdString();
        }
    }
    return result;
}

}  // namespace kelvaro
