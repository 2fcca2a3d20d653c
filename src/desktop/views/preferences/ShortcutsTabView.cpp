#include "desktop/views/preferences/ShortcutsTabView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/views/RecordedKeys.h"
#include "desktop/views/ViewStyle.h"
#include "desktop/views/preferences/GroupedForm.h"
#include "desktop/views/preferences/HotkeyRecorderButton.h"
#include "desktop/views/preferences/SwitchButton.h"

namespace kelvaro {

ShortcutsTabView::ShortcutsTabView(ShortcutSettings& model, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_recorder(new HotkeyRecorderButton(model.recorder())),
      m_reset(new QPushButton(toQString(HotkeyRecorder::kResetTitle))),
      m_note(makeNoteLabel(QString())),
      m_directPaste(new SwitchButton),
      m_tabCycling(new SwitchButton) {
    auto* form = new GroupedForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    auto* recorderRow = new QWidget;
    auto* recorderLayout = new QHBoxLayout(recorderRow);
    recorderLayout->setContentsMargins(0, 0, 0, 0);
    recorderLayout->setSpacing(static_cast<int>(recorder_metrics::rowSpacing));
    recorderLayout->addWidget(m_recorder);
    recorderLayout->addWidget(m_reset);
    m_reset->setFlat(true);
    m_reset->setFont(resolveFont(HotkeyRecorder::kResetFont));
    m_reset->setCursor(Qt::PointingHandCursor);

    GroupedForm::Section& shortcut = form->addSection(toQString(ShortcutSettings::kSection));
    shortcut.addRow(toQString(ShortcutSettings::kRecorderLabel), recorderRow);
    m_noteRow = shortcut.addWideRow(m_note);
    // The note may quote the desktop's own words for its keys: shown as written, never as markup.
    m_note->setTextFormat(Qt::PlainText);
    shortcut.addRow(toQString(ShortcutSettings::directPasteLabel()), m_directPaste);
    shortcut.addRow(toQString(ShortcutSettings::tabCyclingLabel()), m_tabCycling);

    GroupedForm::Section& summary = form->addSection(QString());
    QLabel* text = makeNoteLabel(toQString(ShortcutSettings::summary()));
    text->setFont(resolveFont(ShortcutSettings::kSummaryFont));
    summary.addWideRow(text);

    connect(m_reset, &QPushButton::clicked, this, [this] { m_model.recorder().reset(); });
    connect(m_directPaste, &SwitchButton::clicked, this,
            [this](bool on) { m_model.setDirectPaste(on); });
    connect(m_tabCycling, &SwitchButton::clicked, this,
            [this](bool on) { m_model.setTabCycling(on); });
    m_changed = m_model.changed.connect([this] { refresh(); });
    refresh();
}

ShortcutsTabView::~ShortcutsTabView() {
    if (m_filtering) qApp->removeEventFilter(this);
}

void ShortcutsTabView::refresh() {
    m_recorder->refresh();
    m_reset->setEnabled(m_model.recorder().isResetEnabled());
    const std::string note = m_model.recorder().note();
    m_note->setText(toQString(note));
    m_noteRow->setVisible(!note.empty());
    m_directPaste->setChecked(m_model.directPaste());
    m_tabCycling->setChecked(m_model.tabCycling());
    // Keys go to the recorder, ahead of every control, only while it records.
    const bool recording = m_model.recorder().isRecording();
    if (recording != m_filtering) {
        m_filtering = recording;
        // While recording the keyboard is grabbed, so a combination another program holds
        // reaches the recorder (and is then refused) instead of that program.
        if (recording) {
            qApp->installEventFilter(this);
            m_recorder->grabKeyboard();
        } else {
            m_recorder->releaseKeyboard();
            qApp->removeEventFilter(this);
        }
    }
}

bool ShortcutsTabView::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();  // no shortcut of any window fires while recording
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Modifier keys alone are no key-down of their own; the key that follows carries them.
        if (!keyEvent->isAutoRepeat()) {
            const RecordedKey key = recordedKey(*keyEvent);
            if (key.kind == RecordedKey::Kind::key) {
                m_model.recorder().keyDown(key.event);
            } else if (key.kind == RecordedKey::Kind::unknown) {
                m_model.recorder().unknownKeyDown();
            }
        }
    }
    return true;
}

void ShortcutsTabView::hideEvent(QHideEvent* event) {
    m_model.recorder().stopRecording();
    QWidget::hideEvent(event);
}

}  // namespace kelvaro
