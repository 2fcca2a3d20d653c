#pragma once

#include <QDialog>

#include "platform/Signal.h"
#include "preferences/PrivacySettings.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace kelvaro {

class ApplicationChoiceListModel;

// The application chooser of the Privacy tab: the search field, the list of the installed
// applications and the buttons, bound to the privacy model's chooser. Keys, clicks and closing
// go back to the model, which decides what they do; the tab shows and removes this dialog as the
// chooser opens and closes.
class ApplicationChooserDialog final : public QDialog {
    Q_OBJECT
public:
    ApplicationChooserDialog(PrivacySettings& model, QWidget* parent);
    ~ApplicationChooserDialog() override;

    QLineEdit& searchField() { return *m_search; }
    QListView& list() { return *m_list; }
    QLabel& emptyText() { return *m_empty; }
    QPushButton& addButton() { return *m_add; }
    QPushButton& fileButton() { return *m_file; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    PrivacySettings& m_model;
    ApplicationChoiceListModel* m_rows;
    QLineEdit* m_search;
    QListView* m_list;
    QLabel* m_empty;
    QPushButton* m_file;
    QPushButton* m_cancel;
    QPushButton* m_add;
    bool m_syncing = false;
    Subscription m_changed;
};

}  // namespace kelvaro
