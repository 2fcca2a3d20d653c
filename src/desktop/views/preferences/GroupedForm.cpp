#include "desktop/views/preferences/GroupedForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "desktop/views/ColoredLabel.h"
#include "desktop/views/ViewStyle.h"

namespace kelvaro {
namespace {

constexpr int kOuterInset = 20;
constexpr int kSectionSpacing = 14;
constexpr int kRowHorizontalInset = 10;
constexpr int kRowMinimumHeight = 34;

}  // namespace

FormRow::FormRow(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(kRowMinimumHeight);
}

void FormRow::setDivided(bool divided) {
    if (divided == m_divided) return;
    m_divided = divided;
    update();
}

void FormRow::paintEvent(QPaintEvent*) {
    if (!m_divided) return;
    QPainter painter(this);
    painter.fillRect(QRect(kRowHorizontalInset, 0, width() - 2 * kRowHorizontalInset, 1),
                     resolveColor(Color::named(ColorRole::primary, 0.08), colorSchemeOf(*this)));
}

QLabel* makeNoteLabel(const QString& text, QWidget* parent) {
    auto* label = new ColoredLabel(text, Color::named(ColorRole::secondary), parent);
    label->setWordWrap(true);
    label->setFont(resolveFont(Font{FontStyle::caption}));
    return label;
}

GroupedForm::GroupedForm(QWidget* parent) : QScrollArea(parent), m_body(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sections = new QVBoxLayout(m_body);
    m_sections->setContentsMargins(kOuterInset, 14, kOuterInset, kOuterInset);
    m_sections->setSpacing(kSectionSpacing);
    m_sections->addStretch(1);
    setWidget(m_body);
    m_body->installEventFilter(this);
    viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    // A thin scroll bar that stays out of the way of the boxes. The style sheet is the bar's
    // alone: on the form it would freeze the palettes of every control when the scheme changes.
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 110); border-radius: 2px;"
        " min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
}

GroupedForm::Section& GroupedForm::addSection(const QString& title) {
    auto* block = new QWidget(m_body);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, block);
        QFont font = heading->font();
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        heading->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(heading);
    }
    auto* section = new Section(block);
    section->installEventFilter(this);
    layout->addWidget(section);
    m_sections->insertWidget(m_sections->count() - 1, block);
    return *section;
}

void GroupedForm::clear() {
    while (m_sections->count() > 1) {
        QLayoutItem* item = m_sections->takeAt(0);
        delete item->widget();
        delete item;
    }
}

bool GroupedForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && m_onBackgroundClicked) m_onBackgroundClicked();
    return QScrollArea::eventFilter(watched, event);
}

GroupedForm::Section::Section(QWidget* parent) : QWidget(parent) {
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 2, 0, 2);
    m_rows->setSpacing(0);
}

FormRow* GroupedForm::Section::addRow(const QString& label, QWidget* control,
                                      const QString& tooltip, int index) {
    auto* row = new FormRow(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kRowHorizontalInset, 4, kRowHorizontalInset, 4);
    layout->setSpacing(8);
    if (!label.isEmpty()) layout->addWidget(new QLabel(label, row));
    layout->addStretch(1);
    if (control) {
        control->setParent(row);
        layout->addWidget(control);
    }
    if (!tooltip.isEmpty()) row->setToolTip(tooltip);
    m_rows->insertWidget(index < 0 ? m_rows->count() : index, row);
    refreshDividers();
    return row;
}

FormRow* GroupedForm::Section::addWideRow(QWidget* content) {
    auto* row = new FormRow(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kRowHorizontalInset, 6, kRowHorizontalInset, 6);
    content->setParent(row);
    layout->addWidget(content);
    m_rows->addWidget(row);
    refreshDividers();
    return row;
}

void GroupedForm::Section::refreshDividers() {
    bool first = true;
    for (int i = 0; i < m_rows->count(); ++i) {
        auto* row = qobject_cast<FormRow*>(m_rows->itemAt(i)->widget());
        if (!row || row->isHidden()) continue;
        row->setDivided(!first);
        first = false;
    }
}

int GroupedForm::Section::rowIndex(QWidget* row) const {
    return m_rows->indexOf(row);
}

QLabel* GroupedForm::Section::addNote(const QString& text) {
    QLabel* note = makeNoteLabel(text, this);
    note->setContentsMargins(kRowHorizontalInset, 0, kRowHorizontalInset, 8);
    m_rows->addWidget(note);
    return note;
}

void GroupedForm::Section::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(*this);
    painter.setPen(QPen(resolveColor(Color::named(ColorRole::primary, 0.1), scheme), 1));
    painter.setBrush(scheme == ColorScheme::dark ? QColor(255, 255, 255, 14)
                                                 : QColor(255, 255, 255, 190));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace kelvaro
