#include "desktop/views/preferences/GeneralTabView.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "desktop/views/IconButton.h"
#include "desktop/views/ViewStyle.h"
#include "desktop/views/preferences/GroupedForm.h"
#include "desktop/views/preferences/SegmentedControl.h"
#include "desktop/views/preferences/SwitchButton.h"

namespace kelvaro {
namespace {

const char* const kControlProperty = "kelvaroGeneralControl";

std::vector<QString> optionTitles(const GeneralRow& row) {
    std::vector<QString> titles;
    for (const ChoiceOption& option : row.options) titles.push_back(toQString(option.title));
    return titles;
}

int selectedOption(const GeneralRow& row) {
    for (std::size_t i = 0; i < row.options.size(); ++i) {
        if (row.options[i].value == row.selectedValue) return static_cast<int>(i);
    }
    return -1;
}

GroupedForm::Section* sectionOf(QWidget* widget) {
    return static_cast<GroupedForm::Section*>(widget);
}

}  // namespace

GeneralTabView::GeneralTabView(GeneralSettings& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_form(new GroupedForm(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    for (std::string_view title : GeneralSettings::kSections) {
        m_sections[title] = &m_form->addSection(toQString(title));
    }
    m_form->setOnBackgroundClicked([this] {
        // The field gives up the keyboard as well, so what it shows follows the model again.
        if (QWidget* focus = QApplication::focusWidget();
            focus && focus->property(kControlProperty).isValid()) {
            focus->clearFocus();
        }
        m_model.clickOutsideFields();
    });
    m_changed = m_model.changed.connect([this] { refresh(); });
    refresh();
}

QWidget* GeneralTabView::control(GeneralControl control) const {
    const auto it = m_rows.find(control);
    return it == m_rows.end() || it->second.row->isHidden() ? nullptr : it->second.control;
}

void GeneralTabView::refresh() {
    const std::vector<GeneralRow> rows = m_model.rows();
    std::map<GeneralControl, bool> shown;
    for (const GeneralRow& row : rows) {
        shown[row.control] = true;
        auto it = m_rows.find(row.control);
        if (it == m_rows.end()) it = m_rows.emplace(row.control, build(row)).first;
        it->second.row->show();
        update(it->second, row);
    }
    for (auto& [control, widgets] : m_rows) {
        if (!shown.contains(control)) widgets.row->hide();
    }
    for (auto& [title, section] : m_sections) sectionOf(section)->refreshDividers();
}

GeneralTabView::RowWidgets GeneralTabView::build(const GeneralRow& row) {
    const GeneralControl control = row.control;
    QWidget* widget = nullptr;
    switch (row.kind) {
        case GeneralRowKind::toggle: {
            auto* toggle = new SwitchButton;
            connect(toggle, &SwitchButton::clicked, this,
                    [this, control](bool on) { m_model.setSwitch(control, on); });
            widget = toggle;
            break;
        }
        case GeneralRowKind::numberField: {
            auto* field = new QLineEdit;
            field->setFixedWidth(static_cast<int>(general_metrics::numberFieldWidth));
            field->setAlignment(Qt::AlignRight);
            field->setProperty(kControlProperty, static_cast<int>(control));
            field->installEventFilter(this);
            connect(field, &QLineEdit::textEdited, this, [this, control](const QString& text) {
                m_model.editDraft(control, toStdString(text));
            });
            connect(field, &QLineEdit::returnPressed, this, [this, control, field] {
                m_model.pressReturn(control);
                field->clearFocus();
            });
            widget = field;
            break;
        }
        case GeneralRowKind::segmentedPicker: {
            auto* picker = new SegmentedControl;
            const std::vector<ChoiceOption> options = row.options;
            picker->setOnChosen([this, control, options](int index) {
                m_model.choose(control, options[static_cast<std::size_t>(index)].value);
            });
            widget = picker;
            break;
        }
        case GeneralRowKind::soundRow: {
            auto* box = new QWidget;
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(static_cast<int>(general_metrics::rowSpacing));
            auto* picker = new QComboBox(box);
            picker->setFixedWidth(static_cast<int>(general_metrics::soundPickerWidth));
            for (const ChoiceOption& option : row.options) {
                picker->addItem(toQString(option.title), toQString(option.value));
            }
            connect(picker, &QComboBox::activated, this, [this, control, picker](int index) {
                m_model.choose(control, toStdString(picker->itemData(index).toString()));
            });
            auto* play = new IconButton(box);
            play->setState({std::string(row.buttonSymbol), Color::named(ColorRole::secondary),
                            std::string(row.buttonTooltip)});
            connect(play, &IconButton::clicked, this,
                    [this, control] { m_model.previewSound(control); });
            layout->addWidget(picker);
            layout->addWidget(play);
            widget = box;
            break;
        }
    }
    // A row goes after the rows of its section that come before it in the model's order.
    auto* section = sectionOf(m_sections.at(row.section));
    int index = -1;
    for (auto& [other, widgets] : m_rows) {
        if (other > control && widgets.row->parentWidget() == section) {
            const int at = section->rowIndex(widgets.row);
            if (index < 0 || at < index) index = at;
        }
    }
    FormRow* formRow = section->addRow(toQString(row.label), widget, toQString(row.tooltip), index);
    if (row.kind == GeneralRowKind::soundRow) formRow->setContentsMargins(16, 0, 0, 0);
    return {formRow, widget};
}

void GeneralTabView::update(RowWidgets& widgets, const GeneralRow& row) {
    switch (row.kind) {
        case GeneralRowKind::toggle:
            static_cast<SwitchButton*>(widgets.control)->setChecked(row.isOn);
            break;
        case GeneralRowKind::numberField: {
            auto* field = static_cast<QLineEdit*>(widgets.control);
            // While the model has the field editing, it keeps what was typed; once the field
            // gives up editing (Return, a click elsewhere) it shows the draft, so refused text
            // never stays on screen as if it were in force.
            if (!row.isFocused) field->setText(QString::number(row.draft));
            break;
        }
        case GeneralRowKind::segmentedPicker:
            static_cast<SegmentedControl*>(widgets.control)
                ->setOptions(optionTitles(row), selectedOption(row));
            break;
        case GeneralRowKind::soundRow: {
            auto* picker = widgets.control->findChild<QComboBox*>();
            const int index = picker->findData(toQString(row.selectedValue));
            if (picker->currentIndex() != index) picker->setCurrentIndex(index);
            break;
        }
    }
}

bool GeneralTabView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const QVariant control = watched->property(kControlProperty);
        if (control.isValid()) {
            m_model.setFocused(static_cast<GeneralControl>(control.toInt()),
                               event->type() == QEvent::FocusIn);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelvaro
