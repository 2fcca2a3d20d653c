#pragma once

#include <string>

#include "platform/LoginItem.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// A login item in memory; a set error makes every change fail with it.
class FakeLoginItem final : public LoginItem, public Journaled {
public:
    bool isEnabled() const override { return m_enabled; }
    std::string enable() override { return change(true); }
    std::string disable() override { return change(false); }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    void failWith(std::string error) { m_error = std::move(error); }
    int changes() const { return m_changes; }

private:
    std::string change(bool enabled) {
        note(enabled ? "loginItem.enable" : "loginItem.disable");
        ++m_changes;
        if (!m_error.empty()) return m_error;
        m_enabled = enabled;
        return {};
    }

    bool m_enabled = false;
    std::string m_error;
    int m_changes = 0;
};

}  // namespace kelvaro
