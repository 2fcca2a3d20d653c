#pragma once

#include <QWidget>
#include <map>

#include "platform/Signal.h"
#include "preferences/GeneralSettings.h"

namespace kelvaro {

class FormRow;
class GroupedForm;

// The General tab: a grouped form of switches, number fields, segmented pickers and sound rows,
// built from the model's rows. Rows are updated in place (a focused field keeps its focus and its
// text while the user types); sound rows come and go with their switches.
class GeneralTabView final : public QWidget {
    Q_OBJECT
public:
    explicit GeneralTabView(GeneralSettings& model, QWidget* parent = nullptr);

    // The control widget of a row, null while the row is not shown.
    QWidget* control(GeneralControl control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets {
        FormRow* row = nullptr;
        QWidget* control = nullptr;
    };
    void refresh();
    RowWidgets build(const GeneralRow& row);
    void update(RowWidgets& widgets, const GeneralRow& row);

    GeneralSettings& m_model;
    GroupedForm* m_form;
    std::map<std::string_view, QWidget*> m_sections;
    std::map<GeneralControl, RowWidgets> m_rows;
    Subscription m_changed;
};

}  // namespace kelvaro
