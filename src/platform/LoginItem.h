#pragma once

#include <string>

namespace kelvaro {

// Starting the application when the user logs in. Each change answers with an empty text on
// success, else a one-line description of what went wrong.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    virtual bool isEnabled() const = 0;
    [[nodiscard]] virtual std::string enable() = 0;
    [[nodiscard]] virtual std::string disable() = 0;
};

}  // namespace kelvaro
