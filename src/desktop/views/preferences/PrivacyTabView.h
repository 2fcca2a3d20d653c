#pragma once

#include <QPointer>
#include <QWidget>

#include "desktop/views/preferences/ApplicationChooserDialog.h"
#include "platform/Signal.h"
#include "preferences/PrivacySettings.h"

class QVBoxLayout;
class QLabel;
class QScrollArea;

namespace kelvaro {

class IconButton;

// The Privacy tab: the fixed texts about what is never recorded, and the list box of the user's
// ignored applications with its plus and minus buttons, and the application chooser's dialog
// while the model's chooser is open.
class PrivacyTabView final : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyTabView(PrivacySettings& model, QWidget* parent = nullptr);

    IconButton& addButton() { return *m_add; }
    IconButton& removeButton() { return *m_remove; }
    // The rows' widgets, in display order.
    QList<QWidget*> rowWidgets() const;
    // The application chooser on screen, if any.
    ApplicationChooserDialog* chooserDialog() const { return m_chooserDialog; }

private:
    void refresh();
    void showOrHideChooser();

    PrivacySettings& m_model;
    QLabel* m_emptyText;
    QScrollArea* m_scroll;
    QWidget* m_rowsBox;
    QVBoxLayout* m_rows;
    IconButton* m_add;
    IconButton* m_remove;
    QPointer<ApplicationChooserDialog> m_chooserDialog;
    Subscription m_changed;
    Subscription m_chooserChanged;
};

}  // namespace kelvaro
