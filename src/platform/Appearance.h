#pragma once

namespace kelvaro {

enum class AppearanceMode { followSystem, light, dark };

// The application's light or dark look. It applies to every window the application shows,
// alerts included, at once.
class Appearance {
public:
    virtual ~Appearance() = default;
    virtual void setAppearance(AppearanceMode mode) = 0;
};

}  // namespace kelvaro
