#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

class Window;

enum class AlertStyle { informational, warning };

// What an alert shows. The first button is the default one (Return chooses it). Every alert
// carries the application's icon; a warning badges it.
struct AlertRequest {
    std::string message;
    std::string informativeText;
    std::vector<std::string> buttons;             // at least one; an empty list shows "OK"
    std::optional<std::string> suppressionTitle;  // shows an unticked checkbox with this title
    AlertStyle style = AlertStyle::informational;
};

struct AlertResponse {
    std::size_t buttonIndex = 0;  // index into AlertRequest::buttons
    bool suppressed = false;      // the checkbox was ticked when the alert ended
    friend bool operator==(const AlertResponse&, const AlertResponse&) = default;
};

// Alerts that ask or tell the user something. A modal alert blocks until answered; a sheet is
// attached to a window and answers later, through its completion, on the main thread and never
// inside beginSheet. Closing an alert without a button (Escape) answers with the last button.
class Alerts {
public:
    using Completion = std::function<void(AlertResponse)>;

    virtual ~Alerts() = default;
    virtual AlertResponse runModal(const AlertRequest& request) = 0;
    virtual void beginSheet(Window& parent, const AlertRequest& request, Completion completion) = 0;
};

}  // namespace kelvaro
