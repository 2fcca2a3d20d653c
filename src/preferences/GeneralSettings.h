#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Alerts.h"
#include "platform/LoginItem.h"
#include "platform/Signal.h"
#include "platform/Sounds.h"
#include "platform/Windows.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"

namespace kelvaro {

// Every control of the General tab, in display order. A sound row follows its switch only while
// the switch is on.
enum class GeneralControl {
    launchAtLogin,
    maxClips,
    maxClipSizeKB,
    maxTotalSizeMB,
    chevronActivation,
    showCountInMenuBar,
    playSoundOnCopy,
    copySound,
    playSoundOnSelect,
    selectSound,
    playSoundOnPaste,
    pasteSound,
    theme,
    panelAlignment,
    previewSide,
    previewPosition,
};

enum class GeneralRowKind { toggle, numberField, segmentedPicker, soundRow };

// One option of a segmented picker or a sound picker: the text shown and the value stored.
struct ChoiceOption {
    std::string_view title;
    std::string_view value;
    friend bool operator==(const ChoiceOption&, const ChoiceOption&) = default;
};

// One row of the General tab as the view draws it. The fields that do not apply to the row's
// kind are left empty.
struct GeneralRow {
    GeneralControl control = GeneralControl::launchAtLogin;
    GeneralRowKind kind = GeneralRowKind::toggle;
    std::string_view section;  // the title of the grouped section the row belongs to
    std::string_view label;    // "Sound:" for a sound row
    std::string_view tooltip;  // empty when the row has none

    bool isOn = false;  // toggle

    std::int64_t draft = 0;  // number field: the value being edited
    std::int64_t minimum = 0, maximum = 0;
    bool isFocused = false;

    std::vector<ChoiceOption> options;  // picker and sound row
    std::string selectedValue;          // picker and sound row; may name no option

    std::string_view buttonSymbol;   // sound row: the preview button's symbol image
    std::string_view buttonTooltip;  // sound row: the preview button's tooltip
};

namespace general_metrics {
inline constexpr double rowSpacing = 8;          // number field rows and sound rows
inline constexpr double numberFieldWidth = 80;   // rounded border, empty placeholder
inline constexpr double soundPickerWidth = 140;  // pop-up picker without a visible label
}  // namespace general_metrics

// The General tab: launch at login, the three history limits, chevron scrolling, the clip count
// in the menu bar, the three sounds, the theme and the placement of the panel and the preview.
//
// Switches and pickers write their settings key at once and read it back live, so a change made
// elsewhere shows here too. The three limits are edited as drafts: a field's draft follows the
// store's limit, and is committed only when its field loses keyboard focus; committing clamps it
// to the field's range and, when the change would delete clips right away, asks first with a
// sheet on the key window (unless the user ticked "Don't show again" once).
//
// The view reads rows() and redraws on `changed`; it reports edits through the calls below.
// Main thread only.
class GeneralSettings {
public:
    // Where the "Launch at login error: ..." line goes (standard output in the application).
    using OutputLine = std::function<void(std::string_view)>;

    GeneralSettings(ClipStore& store, Settings& settings, Windows& windows, Alerts& alerts,
                    LoginItem& loginItem, Sounds& sounds, OutputLine output);
    GeneralSettings(const GeneralSettings&) = delete;
    GeneralSettings& operator=(const GeneralSettings&) = delete;

    // The rows in display order, sound rows only while their switch is on.
    std::vector<GeneralRow> rows() const;
    // The section titles in display order.
    static constexpr std::array<std::string_view, 3> kSections{"General", "Appearance",
                                                               "Panel and preview position"};

    // The tab came on screen: every draft takes the store's limit and no field has focus.
    void tabShown();

    // Launch at login. The switch shows whether the application was a login item when this
    // model was created, then the position the user gave it, even when registering failed.
    bool launchAtLogin() const { return m_launchAtLogin; }

    // Switches (launchAtLogin, showCountInMenuBar and the three sound switches).
    void setSwitch(GeneralControl control, bool on);
    // Segmented pickers and sound pickers: `value` is one of the row's option values; another
    // value changes nothing. A chosen sound plays once.
    void choose(GeneralControl control, std::string_view value);
    // The sound row's preview button: plays the row's sound once.
    void previewSound(GeneralControl soundRow);

    // Number fields. Text that is not a whole number within the field's range is refused and
    // leaves the draft as it was; the result tells whether the text was taken. (A field shows
    // its draft again whenever `changed` fires, so refused text does not outlive a commit.)
    bool editDraft(GeneralControl field, std::string_view text);
    std::int64_t draft(GeneralControl field) const;
    bool isFocused(GeneralControl field) const;
    // Keyboard focus entering or leaving a field; focus entering one field leaves the others.
    // Leaving a field commits its draft.
    void setFocused(GeneralControl field, bool focused);
    // Return in a field, and a click on the form outside the fields: focus leaves (and commits).
    void pressReturn(GeneralControl field) { setFocused(field, false); }
    void clickOutsideFields();

    // Fires after anything rows() shows has changed.
    Signal<> changed;

private:
    struct Draft {
        GeneralControl field;
        std::int64_t value = 0;
        bool focused = false;
    };
    Draft& draftOf(GeneralControl field);
    const Draft& draftOf(GeneralControl field) const;
    std::int64_t storeLimit(GeneralControl field) const;
    void commit(GeneralControl field);
    void commitClipLimit(std::int64_t n);
    void commitTotalSize(std::int64_t n);
    void confirmReduction(GeneralControl field, std::int64_t n, std::string informativeText);
    void applyLimit(GeneralControl field, std::int64_t n);
    void resetDraft(GeneralControl field);

    ClipStore& m_store;
    Settings& m_settings;
    Windows& m_windows;
    Alerts& m_alerts;
    LoginItem& m_loginItem;
    Sounds& m_sounds;
    OutputLine m_output;

    bool m_launchAtLogin;
    std::array<Draft, 3> m_drafts;
    Subscription m_storeSubscription;
    Subscription m_defaultsSubscription;
    LifetimeToken m_lifetime;
};

// The texts of the two confirmation alerts.
std::string clipLimitAlertText(std::size_t removed);
std::string totalSizeAlertText(std::size_t removed, std::int64_t megabytes);

}  // namespace kelvaro
