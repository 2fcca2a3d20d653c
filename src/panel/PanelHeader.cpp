#include "panel/PanelHeader.h"

namespace kelvaro {

PanelHeaderState panelHeaderState(bool privateModeEnabled) {
    PanelHeaderState state;
    const Color orange = Color::named(ColorRole::systemOrange);
    const Color secondary = Color::named(ColorRole::secondary);
    state.statusDot = privateModeEnabled ? orange : accentGreen;
    state.showsPrivateBadge = privateModeEnabled;
    state.lockButton = privateModeEnabled
                           ? IconButtonState{"lock.fill", orange, "Disable Private Mode"}
                           : IconButtonState{"lock", secondary, "Enable Private Mode"};
    state.preferencesButton = {"gearshape", secondary, "Preferences"};
    return state;
}

}  // namespace kelvaro
