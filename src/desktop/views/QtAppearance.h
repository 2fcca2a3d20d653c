#pragma once

#include "platform/Appearance.h"

namespace kelvaro {

// The Appearance port on Qt: the light, dark or desktop palette for the whole application, alerts
// included, at once.
class QtAppearance final : public Appearance {
public:
    void setAppearance(AppearanceMode mode) override;
};

}  // namespace kelvaro
