#include "desktop/views/preferences/DataTabView.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"
#include "desktop/views/preferences/GroupedForm.h"

namespace kelvaro {

namespace {

// A destructive button's title in the scheme's red, as the context menu draws Delete.
void paintDestructive(QPushButton& button) {
    QPalette red = button.palette();
    red.setColor(QPalette::ButtonText, resolveColor(Color::named(ColorRole::systemRed),
                                                    colorSchemeOf(QApplication::palette())));
    button.setPalette(red);
}

}  // namespace

DataTabView::DataTabView(DataSettings& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* form = new GroupedForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    GroupedForm::Section& statistics =
        form->addSection(toQString(DataSettings::kStatisticsSection));
    const auto stats = m_model.statistics();
    for (std::size_t i = 0; i < stats.size(); ++i) {
        m_values[i] = new QLabel;
        statistics.addRow(toQString(stats[i].label), m_values[i]);
    }

    GroupedForm::Section& actions = form->addSection(toQString(DataSettings::kActionsSection));
    auto* exportButton = new QPushButton(toQString(DataSettings::kExportTitle));
    auto* importButton = new QPushButton(toQString(DataSettings::kImportTitle));
    m_clear = new QPushButton(toQString(DataSettings::kClearTitle));
    applyColors();
    for (QPushButton* button : {exportButton, importButton, m_clear}) {
        button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        button->setMinimumWidth(170);
        actions.addWideRow(button);
    }
    connect(exportButton, &QPushButton::clicked, this, [this] { m_model.exportHistory(); });
    connect(importButton, &QPushButton::clicked, this, [this] { m_model.importHistory(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { m_model.requestClear(); });
    m_changed = m_model.changed.connect([this] { refresh(); });
    refresh();
}

void DataTabView::applyColors() {
    paintDestructive(*m_clear);
}

void DataTabView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::PaletteChange) {
        applyColors();
    }
    QWidget::changeEvent(event);
}

void DataTabView::refresh() {
    const auto stats = m_model.statistics();
    for (std::size_t i = 0; i < stats.size(); ++i) m_values[i]->setText(toQString(stats[i].value));
    // The confirmation opens on the next turn, outside the click that asked for it.
    if (m_model.showClearConfirm() && !m_confirming) {
        m_confirming = true;
        QTimer::singleShot(0, this, [this] { confirmClear(); });
    }
}

void DataTabView::confirmClear() {
    // The window title names the application, as every alert's does; the question is the box's
    // text. (A title of its own was cut short by the window manager on a box this narrow.)
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    toQString(DataSettings::kClearConfirmTitle), QMessageBox::NoButton, this);
    box.setInformativeText(toQString(DataSettings::kClearConfirmMessage));
    box.setIconPixmap(applicationIcon().pixmap(QSize(48, 48), devicePixelRatioF()));
    QPushButton* clearAll =
        box.addButton(toQString(DataSettings::kClearConfirmButton), QMessageBox::DestructiveRole);
    paintDestructive(*clearAll);
    QPushButton* cancel =
        box.addButton(toQString(DataSettings::kClearCancelButton), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    m_confirming = false;
    m_model.answerClear(box.clickedButton() == clearAll);
}

}  // namespace kelvaro
