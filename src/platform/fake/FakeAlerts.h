#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/Alerts.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Records every alert asked for and answers from a script: each alert takes the next scripted
// answer, or the first button without the checkbox when the script is empty. Sheets wait until
// the test ends them.
class FakeAlerts final : public Alerts, public Journaled {
public:
    struct Shown {
        AlertRequest request;
        Window* sheetParent = nullptr;  // null for a modal alert
    };

    AlertResponse runModal(const AlertRequest& request) override {
        note("alerts.runModal");
        m_shown.push_back({request, nullptr});
        return nextAnswer();
    }
    void beginSheet(Window& parent, const AlertRequest& request, Completion completion) override {
        note("alerts.beginSheet");
        m_shown.push_back({request, &parent});
        m_sheets.push_back(std::move(completion));
    }

    // Control side.
    void script(AlertResponse answer) { m_script.push_back(answer); }
    void script(std::size_t buttonIndex, bool suppressed = false) {
        m_script.push_back({buttonIndex, suppressed});
    }
    // Ends the oldest open sheet with answer (or the next scripted answer); false when none open.
    bool endSheet(std::optional<AlertResponse> answer = std::nullopt) {
        if (m_sheets.empty()) return false;
        auto completion = std::move(m_sheets.front());
        m_sheets.pop_front();
        completion(answer ? *answer : nextAnswer());
        return true;
    }
    const std::vector<Shown>& shown() const { return m_shown; }
    const AlertRequest* last() const { return m_shown.empty() ? nullptr : &m_shown.back().request; }
    std::size_t openSheetCount() const { return m_sheets.size(); }

private:
    AlertResponse nextAnswer() {
        if (m_script.empty()) return {};
        AlertResponse answer = m_script.front();
        m_script.pop_front();
        return answer;
    }

    std::vector<Shown> m_shown;
    std::deque<AlertResponse> m_script;
    std::deque<Completion> m_sheets;
};

}  // namespace kelvaro
