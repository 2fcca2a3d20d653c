#include "preferences/GeneralSettings.h"

#include <algorithm>
#include <charconv>

#include "settings/SettingsCatalogue.h"

namespace kelvaro {

namespace {

constexpr std::string_view kGeneral = GeneralSettings::kSections[0];
constexpr std::string_view kAppearance = GeneralSettings::kSections[1];
constexpr std::string_view kPlacement = GeneralSettings::kSections[2];

// One control of the tab: where it sits, what it says, and the settings key it is bound to
// (empty for launch at login and the three limits, which are not bound to a key).
struct ControlSpec {
    GeneralControl control;
    GeneralRowKind kind;
    std::string_view section;
    std::string_view label;
    std::string_view key = {};
    std::string_view tooltip = {};
    std::int64_t minimum = 0, maximum = 0;
    std::span<const ChoiceOption> options = {};
};

constexpr std::array<ChoiceOption, 2> kChevronOptions{
    {{"On hover", "hover"}, {"On click", "click"}}};
constexpr std::array<ChoiceOption, 3> kThemeOptions{
    {{"Automatic", "auto"}, {"Light", "light"}, {"Dark", "dark"}}};
constexpr std::array<ChoiceOption, 3> kAlignmentOptions{
    {{"Left", "left"}, {"Middle", "middle"}, {"Right", "right"}}};
constexpr std::array<ChoiceOption, 2> kSideOptions{{{"Left", "left"}, {"Right", "right"}}};
constexpr std::array<ChoiceOption, 3> kPositionOptions{
    {{"Top", "top"}, {"Middle", "middle"}, {"Follow", "follow"}}};

constexpr std::array<ChoiceOption, kSystemSoundNames.size()> soundOptions() {
    std::array<ChoiceOption, kSystemSoundNames.size()> options{};
    for (std::size_t i = 0; i < kSystemSoundNames.size(); ++i)
        options[i] = {kSystemSoundNames[i], kSystemSoundNames[i]};
    return options;
}
constexpr auto kSoundOptions = soundOptions();

constexpr std::string_view kClipSizeTooltip =
    "Clips larger than this are stored on disk as a preview + file. Full content is loaded on "
    "paste. Lower values keep the panel snappier on large pastes.";
constexpr std::string_view kTotalSizeTooltip =
    "Total clipboard history size. Oldest unpinned clips are removed when this is exceeded.";
constexpr std::string_view kChevronTooltip =
    "\"On hover\" scrolls the clip list continuously while the cursor sits on the up/down "
    "chevron. \"On click\" scrolls a few rows per tap.";

using K = GeneralControl;
using R = GeneralRowKind;
constexpr std::array<ControlSpec, 16> kControls{{
    {K::launchAtLogin, R::toggle, kGeneral, "Launch at login"},
    {K::maxClips, R::numberField, kGeneral, "Max clips:", {}, {}, 50, 9999},
    {K::maxClipSizeKB,
     R::numberField,
     kGeneral,
     "Max clip size (KB):",
     {},
     kClipSizeTooltip,
     8,
     10240},
    {K::maxTotalSizeMB,
     R::numberField,
     kGeneral,
     "Max total size (MB):",
     {},
     kTotalSizeTooltip,
     50,
     10000},
    {K::chevronActivation, R::segmentedPicker, kGeneral,
     "Chevron scrolling:", keys::chevronActivation, kChevronTooltip, 0, 0, kChevronOptions},
    {K::showCountInMenuBar, R::toggle, kGeneral, "Show clip count on the tray icon",
     keys::showCountInMenuBar},
    {K::playSoundOnCopy, R::toggle, kGeneral, "Play sound on copy", keys::playSoundOnCopy},
    {K::copySound, R::soundRow, kGeneral, "Sound:", keys::copySoundName, {}, 0, 0, kSoundOptions},
    {K::playSoundOnSelect, R::toggle, kGeneral, "Play sound on select in list",
     keys::playSoundOnSelect},
    {K::selectSound,
     R::soundRow,
     kGeneral,
     "Sound:",
     keys::selectSoundName,
     {},
     0,
     0,
     kSoundOptions},
    {K::playSoundOnPaste, R::toggle, kGeneral, "Play sound on paste", keys::playSoundOnPaste},
    {K::pasteSound, R::soundRow, kGeneral, "Sound:", keys::pasteSoundName, {}, 0, 0, kSoundOptions},
    {K::theme, R::segmentedPicker, kAppearance, "Theme:", keys::theme, {}, 0, 0, kThemeOptions},
    {K::panelAlignment,
     R::segmentedPicker,
     kPlacement,
     "Panel alignment below icon:",
     keys::panelAlignment,
     {},
     0,
     0,
     kAlignmentOptions},
    {K::previewSide,
     R::segmentedPicker,
     kPlacement,
     "Preview side:",
     keys::previewSide,
     {},
     0,
     0,
     kSideOptions},
    {K::previewPosition,
     R::segmentedPicker,
     kPlacement,
     "Preview position:",
     keys::previewPosition,
     {},
     0,
     0,
     kPositionOptions},
}};

const ControlSpec& specOf(GeneralControl control) {
    return kControls[static_cast<std::size_t>(control)];
}

// A sound row is shown while the switch right before it is on.
bool isSoundRowShown(const Settings& settings, GeneralControl soundRow) {
    const auto switchControl = static_cast<GeneralControl>(static_cast<int>(soundRow) - 1);
    return settings.readBool(specOf(switchControl).key);
}

std::size_t draftIndex(GeneralControl field) {
    switch (field) {
        case K::maxClips:
            return 0;
        case K::maxClipSizeKB:
            return 1;
        case K::maxTotalSizeMB:
            return 2;
        default:
            return 3;
    }
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string clipLimitAlertText(std::size_t removed) {
    return "The " + std::to_string(removed) + " oldest unpinned clip" + (removed == 1 ? "" : "s") +
           " will be deleted. This cannot be undone.";
}

std::string totalSizeAlertText(std::size_t removed, std::int64_t megabytes) {
    return std::to_string(removed) + " unpinned clip" + (removed == 1 ? "" : "s") +
           " will be deleted so that the history fits within " + std::to_string(megabytes) +
           " MB. This cannot be undone.";
}

GeneralSettings::GeneralSettings(ClipStore& store, Settings& settings, Windows& windows,
                                 Alerts& alerts, LoginItem& loginItem, Sounds& sounds,
                                 OutputLine output)
    : m_store(store),
      m_settings(settings),
      m_windows(windows),
      m_alerts(alerts),
      m_loginItem(loginItem),
      m_sounds(sounds),
      m_output(std::move(output)),
      m_launchAtLogin(loginItem.isEnabled()),
      m_drafts{{{K::maxClips}, {K::maxClipSizeKB}, {K::maxTotalSizeMB}}} {
    for (Draft& d : m_drafts) d.value = storeLimit(d.field);
    m_storeSubscription = m_store.changed.connect([this](StoreProperty property) {
        // Each draft follows its limit whenever the store's limit changes.
        switch (property) {
            case StoreProperty::maxClips:
                resetDraft(K::maxClips);
                break;
            case StoreProperty::maxClipSizeKB:
                resetDraft(K::maxClipSizeKB);
                break;
            case StoreProperty::maxTotalSizeMB:
                resetDraft(K::maxTotalSizeMB);
                break;
            default:
                break;
        }
    });
    m_defaultsSubscription = m_settings.defaults().changed.connect([this](const std::string& key) {
        const bool shown = std::any_of(kControls.begin(), kControls.end(), [&](const auto& spec) {
            return !spec.key.empty() && spec.key == key;
        });
        if (shown) changed.emit();
    });
}

std::vector<GeneralRow> GeneralSettings::rows() const {
    std::vector<GeneralRow> rows;
    for (const ControlSpec& spec : kControls) {
        if (spec.kind == R::soundRow && !isSoundRowShown(m_settings, spec.control)) continue;
        GeneralRow row;
        row.control = spec.control;
        row.kind = spec.kind;
        row.section = spec.section;
        row.label = spec.label;
        row.tooltip = spec.tooltip;
        switch (spec.kind) {
            case R::toggle:
                row.isOn = spec.control == K::launchAtLogin ? m_launchAtLogin
                                                            : m_settings.readBool(spec.key);
                break;
            case R::numberField: {
                const Draft& d = draftOf(spec.control);
                row.draft = d.value;
                row.isFocused = d.focused;
                row.minimum = spec.minimum;
                row.maximum = spec.maximum;
                break;
            }
            case R::soundRow:
                row.buttonSymbol = "play.circle";
                row.buttonTooltip = "Preview sound";
                [[fallthrough]];
            case R::segmentedPicker:
                row.options.assign(spec.options.begin(), spec.options.end());
                row.selectedValue = m_settings.readString(spec.key);
                break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void GeneralSettings::tabShown() {
    for (Draft& d : m_drafts) {
        d.value = storeLimit(d.field);
        d.focused = false;
    }
    changed.emit();
}

void GeneralSettings::setSwitch(GeneralControl control, bool on) {
    const ControlSpec& spec = specOf(control);
    if (spec.kind != R::toggle) return;
    if (control != K::launchAtLogin) {
        m_settings.writeBool(spec.key, on);
        return;
    }
    // Only a change made by the user registers or unregisters; the switch keeps the position
    // the user gave it, whatever the login-item service answers.
    if (on == m_launchAtLogin) return;
    m_launchAtLogin = on;
    const std::string error = on ? m_loginItem.enable() : m_loginItem.disable();
    if (!error.empty() && m_output) m_output("Launch at login error: " + error);
    changed.emit();
}

void GeneralSettings::choose(GeneralControl control, std::string_view value) {
    const ControlSpec& spec = specOf(control);
    if (spec.kind != R::segmentedPicker && spec.kind != R::soundRow) return;
    const bool offered = std::any_of(spec.options.begin(), spec.options.end(),
                                     [&](const ChoiceOption& o) { return o.value == value; });
    if (!offered) return;
    m_settings.writeString(spec.key, std::string(value));
    // Choosing a sound lets the user hear it at once.
    if (spec.kind == R::soundRow) m_sounds.play(value);
}

void GeneralSettings::previewSound(GeneralControl soundRow) {
    const ControlSpec& spec = specOf(soundRow);
    if (spec.kind == R::soundRow) m_sounds.play(m_settings.readString(spec.key));
}

GeneralSettings::Draft& GeneralSettings::draftOf(GeneralControl field) {
    return m_drafts.at(draftIndex(field));
}
const GeneralSettings::Draft& GeneralSettings::draftOf(GeneralControl field) const {
    return m_drafts.at(draftIndex(field));
}

std::int64_t GeneralSettings::draft(GeneralControl field) const {
    return draftOf(field).value;
}
bool GeneralSettings::isFocused(GeneralControl field) const {
    return draftOf(field).focused;
}

bool GeneralSettings::editDraft(GeneralControl field, std::string_view text) {
    const ControlSpec& spec = specOf(field);
    if (spec.kind != R::numberField) return false;
    const auto value = parseWholeNumber(text);
    if (!value || *value < spec.minimum || *value > spec.maximum) return false;
    Draft& d = draftOf(field);
    if (d.value != *value) {
        d.value = *value;
        changed.emit();
    }
    return true;
}

void GeneralSettings::setFocused(GeneralControl field, bool focused) {
    if (specOf(field).kind != R::numberField) return;
    if (focused) {
        for (Draft& other : m_drafts)
            if (other.field != field) setFocused(other.field, false);
        Draft& d = draftOf(field);
        if (!d.focused) {
            d.focused = true;
            changed.emit();
        }
        return;
    }
    Draft& d = draftOf(field);
    if (!d.focused) return;
    d.focused = false;
    changed.emit();
    commit(field);
}

void GeneralSettings::clickOutsideFields() {
    for (Draft& d : m_drafts) setFocused(d.field, false);
}

std::int64_t GeneralSettings::storeLimit(GeneralControl field) const {
    switch (field) {
        case K::maxClips:
            return m_store.maxClips();
        case K::maxClipSizeKB:
            return m_store.maxClipSizeKB();
        default:
            return m_store.maxTotalSizeMB();
    }
}

void GeneralSettings::resetDraft(GeneralControl field) {
    Draft& d = draftOf(field);
    const std::int64_t value = storeLimit(field);
    if (d.value == value) return;
    d.value = value;
    changed.emit();
}

void GeneralSettings::commit(GeneralControl field) {
    const ControlSpec& spec = specOf(field);
    const std::int64_t n = std::clamp(draftOf(field).value, spec.minimum, spec.maximum);
    switch (field) {
        case K::maxClips:
            commitClipLimit(n);
            break;
        case K::maxClipSizeKB:
            // Only clips added later are affected, so there is nothing to confirm.
            if (n != m_store.maxClipSizeKB()) m_store.setMaxClipSizeKB(n);
            break;
        default:
            commitTotalSize(n);
            break;
    }
}

// The questions count what trimming would really remove: pinned clips stay whatever the limit,
// and a clip larger than the whole size limit goes alone.
void GeneralSettings::commitClipLimit(std::int64_t n) {
    if (n == m_store.maxClips()) return;
    const std::size_t removed = m_store.clipsRemovedByLimits(n, m_store.maxTotalSizeMB());
    if (removed >= 1 && !m_settings.skipMaxClipsWarning()) {
        confirmReduction(K::maxClips, n, clipLimitAlertText(removed));
        return;
    }
    applyLimit(K::maxClips, n);
}

void GeneralSettings::commitTotalSize(std::int64_t n) {
    if (n == m_store.maxTotalSizeMB()) return;
    const std::size_t removed = m_store.clipsRemovedByLimits(m_store.maxClips(), n);
    if (removed >= 1 && !m_settings.skipMaxClipsWarning()) {
        confirmReduction(K::maxTotalSizeMB, n, totalSizeAlertText(removed, n));
        return;
    }
    applyLimit(K::maxTotalSizeMB, n);
}

void GeneralSettings::confirmReduction(GeneralControl field, std::int64_t n,
                                       std::string informativeText) {
    AlertRequest request;
    request.message = field == K::maxClips ? "Reduce clip limit?" : "Reduce total size limit?";
    request.informativeText = std::move(informativeText);
    request.style = AlertStyle::warning;
    request.buttons = {"Apply", "Cancel"};
    request.suppressionTitle = "Don't show again";
    // Without a key window there is nothing to attach the question to: nothing changes.
    Window* keyWindow = m_windows.keyWindow();
    if (!keyWindow) {
        resetDraft(field);
        return;
    }
    // The draft keeps the typed value while the sheet is open; its answer decides.
    m_alerts.beginSheet(*keyWindow, request,
                        [this, field, n, alive = m_lifetime.watch()](AlertResponse response) {
                            if (alive.expired()) return;
                            if (response.buttonIndex != 0) {
                                resetDraft(field);
                                return;
                            }
                            if (response.suppressed) m_settings.setSkipMaxClipsWarning(true);
                            applyLimit(field, n);
                        });
}

void GeneralSettings::applyLimit(GeneralControl field, std::int64_t n) {
    if (field == K::maxClips)
        m_store.setMaxClips(n);
    else
        m_store.setMaxTotalSizeMB(n);
    // The store announces the change only when the limit moved; the draft shows the limit either
    // way (a clamped commit may equal the limit already in force).
    resetDraft(field);
}

}  // namespace kelvaro
