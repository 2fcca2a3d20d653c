#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Signal.h"

namespace kelvaro {

// What one copy offered, as far as it was read.
struct PasteboardContent {
    // The owner offered the password-manager hint; nothing else was asked of it.
    bool concealed = false;
    // The absolute, percent-decoded paths of the file URLs, in clipboard order; URLs of other
    // schemes are left out.
    std::vector<std::string> filePaths;
    // The plain text, if there is any (an image-only copy has none).
    std::optional<std::string> text;
};

// The system's general clipboard. Its change count moves the moment another application takes
// the clipboard, before anything of the copy is read, so that whoever watches it can judge the
// copy by what is true at that moment; the content is read only when asked for, and arrives later.
class Pasteboard {
public:
    using ContentHandler = std::function<void(PasteboardContent)>;

    virtual ~Pasteboard() = default;
    // Moves at once with every copy of another application and with every own write; cheap.
    virtual std::int64_t changeCount() const = 0;
    // Asks the owner of the change numbered changeCount for its content. done runs later on the
    // main thread, never inside this call, exactly once: with what the owner offered, or with
    // nothing when that change is no longer the clipboard's (a newer copy or an own write replaced
    // it) or its owner did not answer in time. An owner that offers the password-manager hint is
    // asked for nothing more: done gets concealed and no content.
    virtual void readContent(std::int64_t changeCount, ContentHandler done) = 0;
    // Clears the clipboard and offers text on it as plain text; the change count moves.
    virtual void setPlainText(const std::string& text) = 0;
    // Whether `changed` fires for every copy another application makes. A watcher of such a
    // clipboard needs no poll.
    virtual bool announcesChanges() const = 0;

    // Fired on the main thread as soon as another application has taken the clipboard, before
    // anything is read; changeCount has moved by then.
    Signal<> changed;
    // Fired on the main thread when the clipboard's owner is leaving without another application
    // having taken its content: it quit, or it asks to have its content kept as it quits. The
    // change count is still that of the content going. A listener that knows the content may
    // keep it by writing it (setPlainText) before the signal returns; otherwise the clipboard
    // ends up empty, a change of its own.
    Signal<> ownerLeaving;
};

}  // namespace kelvaro
