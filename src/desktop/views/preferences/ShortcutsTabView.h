#pragma once

#include <QWidget>

#include "platform/Signal.h"
#include "preferences/ShortcutSettings.h"

class QLabel;
class QPushButton;

namespace kelvaro {

class HotkeyRecorderButton;
class SwitchButton;

// The Shortcuts tab: the recorder with its "Reset" button and its note (what the desktop made of
// the shortcut), the two keyboard switches, and the summary of the panel's keys. While recording,
// every key pressed in the application goes to the recorder and nowhere else.
class ShortcutsTabView final : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutsTabView(ShortcutSettings& model, QWidget* parent = nullptr);
    ~ShortcutsTabView() override;

    HotkeyRecorderButton& recorderButton() { return *m_recorder; }
    QPushButton& resetButton() { return *m_reset; }
    QLabel& recorderNote() { return *m_note; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    ShortcutSettings& m_model;
    HotkeyRecorderButton* m_recorder;
    QPushButton* m_reset;
    QLabel* m_note;
    QWidget* m_noteRow = nullptr;
    SwitchButton* m_directPaste;
    SwitchButton* m_tabCycling;
    bool m_filtering = false;
    Subscription m_changed;
};

}  // namespace kelvaro
