#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Signal.h"
#include "platform/Workspace.h"
#include "preferences/DisplayNameCollator.h"
#include "store/SearchFolder.h"

namespace kelvaro {

// Whether a listed application can still be added to the ignore list.
enum class ChoiceState { available, alreadyIgnored, ignoredAutomatically };

// One row of the application chooser.
struct ApplicationChoiceRow {
    std::string bundleID;
    std::string displayName;
    std::string iconName;  // as the workspace names it; empty for the generic application icon
    std::string note;      // why it cannot be chosen; empty when it can
    bool isEnabled = true;
    bool isSelected = false;
    friend bool operator==(const ApplicationChoiceRow&, const ApplicationChoiceRow&) = default;
};

namespace chooser_metrics {
inline constexpr double width = 440;
inline constexpr double height = 460;
inline constexpr double rowIconSize = 24;
inline constexpr double rowHeight = 32;
}  // namespace chooser_metrics

// The list the Privacy tab's "plus" opens, as desktops' own "choose an application" dialogs
// offer it: the applications the desktop lists, sorted by name in the user's language ignoring
// case, narrowed as the user types to those whose name or identifier holds the search (letter
// case and composition ignored, as in the history search; spaces around it do not count).
// Applications already ignored, by the user's list or automatically, are shown as such and cannot
// be chosen. While an available row is shown, one is selected: the one the user picked for as
// long as the search keeps it, else the first. Main thread only.
class ApplicationChooser {
public:
    static constexpr std::string_view kTitle = "Add an Application";
    static constexpr std::string_view kMessage =
        "Choose an app whose copies Kelvaro should ignore.";
    static constexpr std::string_view kSearchPlaceholder = "Search applications";
    static constexpr std::string_view kNoApplications = "No applications found";
    static constexpr std::string_view kNoMatches = "No matching applications";
    static constexpr std::string_view kAlreadyIgnoredNote = "Already ignored";
    static constexpr std::string_view kIgnoredAutomaticallyNote = "Ignored automatically";
    static constexpr std::string_view kAddButton = "Add";
    static constexpr std::string_view kCancelButton = "Cancel";
    // Opens the file dialog, for an application the list does not show.
    static constexpr std::string_view kFileButton = "Choose a File…";

    using StateOf = std::function<ChoiceState(const std::string& bundleID)>;

    explicit ApplicationChooser(const DisplayNameCollator& collator);
    ApplicationChooser(const ApplicationChooser&) = delete;
    ApplicationChooser& operator=(const ApplicationChooser&) = delete;

    bool isOpen() const { return m_open; }
    // Shows these applications with an empty search; `stateOf` tells which are ignored already.
    void open(std::vector<InstalledApplication> applications, StateOf stateOf);
    void close();
    // Asks `stateOf` again, after the ignore list changed while the chooser is open.
    void refreshStates();

    const std::string& searchText() const { return m_search; }
    void setSearchText(std::string text);

    // The rows the search keeps, in display order.
    const std::vector<ApplicationChoiceRow>& rows() const { return m_rows; }
    // What the list shows instead of rows when there are none; empty while there are rows.
    std::string_view emptyText() const;

    const std::optional<std::string>& selected() const { return m_selected; }
    // A click on a row; an application that cannot be chosen or is not shown is not selected.
    void select(const std::string& bundleID);
    // Up (-1) or Down (+1): the next available row that way; the selection stays at the ends.
    void moveSelection(int step);
    bool isAddEnabled() const { return m_selected.has_value(); }
    // Whether this application is shown and can be chosen.
    bool isAvailable(const std::string& bundleID) const;

    // Fires after it opened or closed, or the rows, the search or the selection changed.
    Signal<> changed;

private:
    struct Entry {
        InstalledApplication application;
        std::string foldedName;
        std::string foldedID;
        ChoiceState state = ChoiceState::available;
    };
    void applySearch();

    const DisplayNameCollator& m_collator;
    SearchFolder m_folder;
    bool m_open = false;
    StateOf m_stateOf;
    std::vector<Entry> m_entries;  // sorted by display name
    std::string m_search;
    std::vector<ApplicationChoiceRow> m_rows;
    std::optional<std::string> m_selected;
};

}  // namespace kelvaro
