#pragma once

#include <QWidget>
#include <vector>

#include "platform/Signal.h"
#include "preferences/HelpContent.h"

class QLabel;

namespace kelvaro {

// The Help tab: the panel's shortcuts with their keycaps, the first being the global shortcut in
// force, and the tips.
class HelpTabView final : public QWidget {
    Q_OBJECT
public:
    explicit HelpTabView(HelpContent& model, QWidget* parent = nullptr);

    const std::vector<QLabel*>& keycaps() const { return m_keycaps; }

private:
    void refresh();

    HelpContent& m_model;
    std::vector<QLabel*> m_keycaps;
    std::vector<QLabel*> m_tips;
    Subscription m_changed;
};

}  // namespace kelvaro
