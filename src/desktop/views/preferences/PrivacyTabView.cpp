#include "desktop/views/preferences/PrivacyTabView.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "desktop/views/IconButton.h"
#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"
#include "desktop/views/preferences/ApplicationChooserDialog.h"
#include "desktop/views/preferences/GroupedForm.h"
#include "desktop/views/preferences/SwitchButton.h"

namespace kelvaro {
namespace {

namespace pm = privacy_metrics;

// The rounded list box on the text background colour.
class ListBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorSchemeOf(*this);
        const double half = pm::listBoxOutlineWidth / 2;
        painter.setPen(
            QPen(resolveColor(privacy_style::listBoxOutline, scheme), pm::listBoxOutlineWidth));
        painter.setBrush(resolveColor(privacy_style::listBoxBackground, scheme));
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half),
                                pm::listBoxCornerRadius, pm::listBoxCornerRadius);
    }
};

class Line final : public QWidget {
public:
    Line(QWidget* parent, bool vertical, Color color, int indent = 0)
        : QWidget(parent), m_color(color), m_indent(indent) {
        if (vertical) {
            setFixedSize(1, static_cast<int>(pm::buttonDividerHeight));
        } else {
            setFixedHeight(1);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect().adjusted(m_indent, 0, 0, 0),
                         resolveColor(m_color, colorSchemeOf(*this)));
    }

private:
    Color m_color;
    int m_indent;
};

// One application: icon and name on the selection background; the whole row takes clicks.
class AppRow final : public QWidget {
public:
    AppRow(const IgnoredAppRow& row, std::function<void()> onClick, QWidget* parent)
        : QWidget(parent), m_background(row.background), m_onClick(std::move(onClick)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(
            static_cast<int>(pm::rowHorizontalInset), static_cast<int>(pm::rowVerticalInset),
            static_cast<int>(pm::rowHorizontalInset), static_cast<int>(pm::rowVerticalInset));
        layout->setSpacing(static_cast<int>(pm::rowSpacing));
        auto* icon = new QLabel(this);
        const int size = static_cast<int>(pm::rowIconSize);
        icon->setFixedSize(size, size);
        icon->setPixmap(
            installedApplicationIcon(row.iconName).pixmap(QSize(size, size), devicePixelRatioF()));
        layout->addWidget(icon);
        layout->addWidget(new QLabel(toQString(row.displayName), this));
        layout->addStretch(1);
        setAccessibleName(toQString(row.bundleID));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), resolveColor(m_background, colorSchemeOf(*this)));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onClick) m_onClick();
    }

private:
    Color m_background;
    std::function<void()> m_onClick;
};

}  // namespace

PrivacyTabView::PrivacyTabView(PrivacySettings& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* form = new GroupedForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    GroupedForm::Section& automatic =
        form->addSection(toQString(PrivacySettings::kAutomaticSection));
    automatic.addWideRow(makeNoteLabel(toQString(PrivacySettings::kAutomaticApps)));

    GroupedForm::Section& passwords = form->addSection(QString());
    auto* passwordSwitch = new SwitchButton;
    passwordSwitch->setChecked(PrivacySettings::kPasswordFieldsSwitchOn);
    passwordSwitch->setEnabled(PrivacySettings::kPasswordFieldsSwitchEnabled);
    passwords.addRow(toQString(PrivacySettings::kPasswordFieldsSwitch), passwordSwitch);
    passwords.addNote(toQString(PrivacySettings::kPasswordFieldsNote));

    GroupedForm::Section& ignored = form->addSection(toQString(PrivacySettings::kIgnoredSection));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeNoteLabel(toQString(PrivacySettings::kIgnoredNote), content));

    auto* box = new ListBox(content);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    boxLayout->setSpacing(0);
    m_emptyText = makeNoteLabel(toQString(PrivacySettings::kEmptyListText), box);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setMinimumHeight(static_cast<int>(pm::emptyListMinimumHeight));
    boxLayout->addWidget(m_emptyText);
    m_scroll = new QScrollArea(box);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFixedHeight(static_cast<int>(pm::listHeight));
    m_rowsBox = new QWidget;
    m_rowsBox->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    m_scroll->setWidget(m_rowsBox);
    // The rows lie on the list box's own background.
    for (QWidget* layer : {static_cast<QWidget*>(m_scroll), m_scroll->viewport(), m_rowsBox}) {
        QPalette clear = layer->palette();
        clear.setColor(QPalette::Window, Qt::transparent);
        clear.setColor(QPalette::Base, Qt::transparent);
        layer->setPalette(clear);
        layer->setAutoFillBackground(false);
    }
    boxLayout->addWidget(m_scroll);
    boxLayout->addWidget(new Line(box, false, privacy_style::listBoxOutline));

    auto* bar = new QWidget(box);
    bar->setFixedHeight(static_cast<int>(pm::buttonBarHeight));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    m_add = new IconButton(bar);
    m_remove = new IconButton(bar);
    for (IconButton* button : {m_add, m_remove}) {
        button->setFixedSize(static_cast<int>(pm::buttonWidth), static_cast<int>(pm::buttonHeight));
    }
    barLayout->addWidget(m_add);
    barLayout->addWidget(new Line(bar, true, privacy_style::listBoxOutline));
    barLayout->addWidget(m_remove);
    barLayout->addStretch(1);
    boxLayout->addWidget(bar);
    column->addWidget(box);
    ignored.addWideRow(content);

    connect(m_add, &IconButton::clicked, this, [this] { m_model.addApp(); });
    connect(m_remove, &IconButton::clicked, this, [this] { m_model.removeSelectedApp(); });
    m_changed = m_model.changed.connect([this] { refresh(); });
    m_chooserChanged = m_model.chooser().changed.connect([this] { showOrHideChooser(); });
    refresh();
}

void PrivacyTabView::showOrHideChooser() {
    const bool open = m_model.chooser().isOpen();
    if (open && !m_chooserDialog) {
        m_chooserDialog = new ApplicationChooserDialog(m_model, window());
        m_chooserDialog->setWindowModality(Qt::WindowModal);
        m_chooserDialog->show();
    } else if (!open && m_chooserDialog) {
        // The dialog may be inside its own handler (a double-click, a key): it goes afterwards.
        m_chooserDialog->hide();
        m_chooserDialog->deleteLater();
        m_chooserDialog = nullptr;
    }
}

QList<QWidget*> PrivacyTabView::rowWidgets() const {
    QList<QWidget*> rows;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* row = dynamic_cast<AppRow*>(m_rows->itemAt(i)->widget())) rows.append(row);
    }
    return rows;
}

void PrivacyTabView::refresh() {
    // The clicked row may be the one being replaced: it goes once its click is handled.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const std::vector<IgnoredAppRow> rows = m_model.rows();
    int index = 0;
    for (const IgnoredAppRow& row : rows) {
        const std::string id = row.bundleID;
        m_rows->insertWidget(index++, new AppRow(
                                          row, [this, id] { m_model.select(id); }, m_rowsBox));
        if (row.hasDividerBelow) {
            m_rows->insertWidget(index++, new Line(m_rowsBox, false, privacy_style::rowDivider,
                                                   static_cast<int>(pm::rowDividerIndent)));
        }
    }
    m_emptyText->setVisible(m_model.isListEmpty());
    m_scroll->setVisible(!m_model.isListEmpty());

    const ListBoxButton add = m_model.addButton();
    const ListBoxButton remove = m_model.removeButton();
    m_add->setState(
        {std::string(add.symbol), Color::named(ColorRole::primary, 0.8), std::string(add.tooltip)});
    m_remove->setState({std::string(remove.symbol), Color::named(ColorRole::primary, 0.8),
                        std::string(remove.tooltip)});
    m_add->setEnabled(add.isEnabled);
    m_remove->setEnabled(remove.isEnabled);
}

}  // namespace kelvaro
