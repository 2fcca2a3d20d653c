#pragma once

#include <QAbstractListModel>

namespace kelvaro {

class PanelModel;

// The list model over the panel's filtered clips: one row per position of the core's filtered
// list, nothing stored per row. The delegate reads each row's look from the panel model when it
// paints; a change of the list becomes one reset, and a change of the looks (selection, hover)
// only a repaint of the visible rows.
class ClipListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ClipListModel(PanelModel& panel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    PanelModel& panel() { return m_panel; }
    // The filtered list changed: rows are read afresh.
    void reset();

private:
    PanelModel& m_panel;
    int m_count = 0;
};

}  // namespace kelvaro
