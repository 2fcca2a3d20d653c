#pragma once

#include <QWidget>

#include "platform/Signal.h"
#include "preferences/PrivacySettings.h"

class QVBoxLayout;
class QLabel;
class QScrollArea;

namespace kelvaro {

class IconButton;

// The Privacy tab: the fixed texts about what is never recorded, and the list box of the user's
// ignored applications with its plus and minus buttons.
class PrivacyTabView final : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyTabView(PrivacySettings& model, QWidget* parent = nullptr);

    IconButton& addButton() { return *m_add; }
    IconButton& removeButton() { return *m_remove; }
    // The rows' widgets, in display order.
    QList<QWidget*> rowWidgets() const;

private:
    void refresh();

    PrivacySettings& m_model;
    QLabel* m_emptyText;
    QScrollArea* m_scroll;
    QWidget* m_rowsBox;
    QVBoxLayout* m_rows;
    IconButton* m_add;
    IconButton* m_remove;
    Subscription m_changed;
};

}  // namespace kelvaro
