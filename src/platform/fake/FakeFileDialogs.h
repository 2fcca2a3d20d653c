#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/FileDialogs.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// File choosers answering from a script (an empty script cancels), recording what they offered.
class FakeFileDialogs final : public FileDialogs, public Journaled {
public:
    std::optional<std::filesystem::path> chooseFileToOpen(
        const OpenDialogRequest& request) override {
        note("fileDialogs.open");
        m_openRequests.push_back(request);
        return next(m_openAnswers);
    }
    std::optional<std::filesystem::path> chooseFileToSave(
        const SaveDialogRequest& request) override {
        note("fileDialogs.save");
        m_saveRequests.push_back(request);
        return next(m_saveAnswers);
    }

    // nullopt scripts a cancel.
    void scriptOpen(std::optional<std::filesystem::path> answer) {
        m_openAnswers.push_back(std::move(answer));
    }
    void scriptSave(std::optional<std::filesystem::path> answer) {
        m_saveAnswers.push_back(std::move(answer));
    }
    const std::vector<OpenDialogRequest>& openRequests() const { return m_openRequests; }
    const std::vector<SaveDialogRequest>& saveRequests() const { return m_saveRequests; }

private:
    using Script = std::deque<std::optional<std::filesystem::path>>;
    static std::optional<std::filesystem::path> next(Script& script) {
        if (script.empty()) return std::nullopt;
        auto answer = std::move(script.front());
        script.pop_front();
        return answer;
    }

    std::vector<OpenDialogRequest> m_openRequests;
    std::vector<SaveDialogRequest> m_saveRequests;
    Script m_openAnswers;
    Script m_saveAnswers;
};

}  // namespace kelvaro
