#include "preferences/ApplicationChooser.h"

#include <algorithm>

namespace kelvaro {

namespace {

std::string_view trimmedSpaces(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

std::string_view noteFor(ChoiceState state) {
    switch (state) {
        case ChoiceState::available:
            return {};
        case ChoiceState::alreadyIgnored:
            return ApplicationChooser::kAlreadyIgnoredNote;
        case ChoiceState::ignoredAutomatically:
            return ApplicationChooser::kIgnoredAutomaticallyNote;
    }
    return {};
}

}  // namespace

ApplicationChooser::ApplicationChooser(const DisplayNameCollator& collator)
    : m_collator(collator), m_folder(SearchFolder::forDefaultLocale()) {}

void ApplicationChooser::open(std::vector<InstalledApplication> applications, StateOf stateOf) {
    m_open = true;
    m_stateOf = std::move(stateOf);
    m_entries.clear();
    m_entries.reserve(applications.size());
    for (InstalledApplication& application : applications) {
        Entry entry;
        entry.foldedName = m_folder.fold(application.info.displayName);
        entry.foldedID = m_folder.fold(application.bundleID);
        entry.application = std::move(application);
        m_entries.push_back(std::move(entry));
    }
    // Equal names come in the order of their identifiers, so the list is the same every time.
    std::sort(m_entries.begin(), m_entries.end(), [this](const Entry& a, const Entry& b) {
        const int order =
            m_collator.compare(a.application.info.displayName, b.application.info.displayName);
        return order != 0 ? order < 0 : a.application.bundleID < b.application.bundleID;
    });
    m_search.clear();
    m_selected.reset();
    refreshStates();
}

void ApplicationChooser::close() {
    if (!m_open) return;
    m_open = false;
    m_stateOf = nullptr;
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_rows.clear();
    m_search.clear();
    m_selected.reset();
    changed.emit();
}

void ApplicationChooser::refreshStates() {
    if (!m_open) return;
    for (Entry& entry : m_entries)
        entry.state = m_stateOf ? m_stateOf(entry.application.bundleID) : ChoiceState::available;
    applySearch();
}

void ApplicationChooser::setSearchText(std::string text) {
    if (!m_open || text == m_search) return;
    m_search = std::move(text);
    applySearch();
}

void ApplicationChooser::applySearch() {
    const std::string_view query = trimmedSpaces(m_search);
    const std::string folded = query.empty() ? std::string() : m_folder.fold(query);
    m_rows.clear();
    for (const Entry& entry : m_entries) {
        if (!folded.empty() && !containsFolded(entry.foldedName, folded) &&
            !containsFolded(entry.foldedID, folded))
            continue;
        const InstalledApplication& app = entry.application;
        m_rows.push_back({app.bundleID, app.info.displayName, app.info.iconName,
                          std::string(noteFor(entry.state)), entry.state == ChoiceState::available,
                          false});
    }
    // The selection stays while its row does; else the first row that can be chosen.
    if (!m_selected || !isAvailable(*m_selected)) {
        m_selected.reset();
        const auto first =
            std::find_if(m_rows.begin(), m_rows.end(),
                         [](const ApplicationChoiceRow& row) { return row.isEnabled; });
        if (first != m_rows.end()) m_selected = first->bundleID;
    }
    for (ApplicationChoiceRow& row : m_rows) row.isSelected = m_selected == row.bundleID;
    changed.emit();
}

std::string_view ApplicationChooser::emptyText() const {
    if (!m_rows.empty()) return {};
    return m_entries.empty() ? kNoApplications : kNoMatches;
}

bool ApplicationChooser::isAvailable(const std::string& bundleID) const {
    return std::any_of(m_rows.begin(), m_rows.end(), [&](const ApplicationChoiceRow& row) {
        return row.bundleID == bundleID && row.isEnabled;
    });
}

void ApplicationChooser::select(const std::string& bundleID) {
    if (m_selected == bundleID || !isAvailable(bundleID)) return;
    m_selected = bundleID;
    for (ApplicationChoiceRow& row : m_rows) row.isSelected = row.bundleID == bundleID;
    changed.emit();
}

void ApplicationChooser::moveSelection(int step) {
    if (m_rows.empty() || step == 0) return;
    const auto current = std::find_if(
        m_rows.begin(), m_rows.end(),
        [this](const ApplicationChoiceRow& row) { return row.bundleID == m_selected; });
    if (current == m_rows.end()) return;  // nothing to choose from
    const auto index = static_cast<std::ptrdiff_t>(current - m_rows.begin());
    const auto count = static_cast<std::ptrdiff_t>(m_rows.size());
    for (std::ptrdiff_t i = index + (step > 0 ? 1 : -1); i >= 0 && i < count;
         i += (step > 0 ? 1 : -1)) {
        if (m_rows[static_cast<std::size_t>(i)].isEnabled) {
            select(m_rows[static_cast<std::size_t>(i)].bundleID);
            return;
        }
    }
}

}  // namespace kelvaro
