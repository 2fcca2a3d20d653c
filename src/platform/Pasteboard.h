#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Signal.h"

namespace kelvaro {

// The system's general clipboard. changeCount() moves with every write by any application and is
// cheap; the content accessors may be slow and are only called after the count moved. Content
// reads never block the main thread for long: an owner that does not answer reads as no content.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    virtual std::int64_t changeCount() const = 0;
    // The absolute, percent-decoded paths of the file URLs on the clipboard, in clipboard order;
    // URLs of other schemes are left out.
    virtual std::vector<std::string> filePaths() = 0;
    // The plain-text content, if there is any (an image-only copy has none).
    virtual std::optional<std::string> plainText() = 0;
    // Whether the owner marked the content as concealed (password managers do).
    virtual bool isConcealed() = 0;
    // Clears the clipboard and puts text on it as plain text; the change count moves.
    virtual void setPlainText(const std::string& text) = 0;

    // Fired on the main thread when the platform tells of another application's copy as it
    // happens, once its content can be read without waiting, so that a listener can look at once
    // instead of at its next poll. Polling changeCount stays the way every change is found; a
    // platform that tells nothing never fires it.
    Signal<> changed;
};

}  // namespace kelvaro
