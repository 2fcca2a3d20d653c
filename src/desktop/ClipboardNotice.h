#pragma once

#include <cstdint>

#include "platform/Pasteboard.h"

namespace kelvaro {

// What a clipboard worker thread tells the main thread: another client took the clipboard
// (change numbers count these, from 1) or its owner went away, leaving it empty; the read of such
// a change ended; or an owner that quits asks the clipboard manager to keep its content (change
// is then the number of that request).
struct ClipboardNotice {
    enum class Kind { ownerChanged, contentRead, ownerLeaving };
    Kind kind = Kind::ownerChanged;
    std::uint64_t change = 0;
    PasteboardContent content;  // of a contentRead: empty when nothing could be read
    bool emptied = false;       // of an ownerChanged: the owner went away
};

}  // namespace kelvaro
