#pragma once

#include "platform/Application.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Counts what was asked of the application object; the test says whether input is trusted.
class FakeApplication final : public Application, public Journaled {
public:
    bool becomeAccessory() override {
        note("application.becomeAccessory");
        m_accessory = true;
        return true;
    }
    bool requestAccessibilityTrust(bool prompt) override {
        note("application.requestAccessibilityTrust");
        if (prompt) ++m_trustPrompts;
        return m_trusted;
    }
    void activateIgnoringOtherApps() override {
        note("application.activate");
        ++m_activations;
    }
    void terminate() override {
        note("application.terminate");
        ++m_terminations;
    }

    void setTrusted(bool trusted) { m_trusted = trusted; }
    bool isAccessory() const { return m_accessory; }
    int trustPrompts() const { return m_trustPrompts; }
    int activations() const { return m_activations; }
    int terminations() const { return m_terminations; }

private:
    bool m_accessory = false;
    bool m_trusted = true;
    int m_trustPrompts = 0;
    int m_activations = 0;
    int m_terminations = 0;
};

}  // namespace kelvaro
