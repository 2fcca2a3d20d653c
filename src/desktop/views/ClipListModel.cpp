#include "desktop/views/ClipListModel.h"

#include "desktop/views/ViewStyle.h"
#include "panel/PanelModel.h"

namespace kelvaro {

ClipListModel::ClipListModel(PanelModel& panel, QObject* parent)
    : QAbstractListModel(parent), m_panel(panel), m_count(static_cast<int>(panel.rowCount())) {}

int ClipListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

QVariant ClipListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return toQString(m_panel.rowAt(static_cast<std::size_t>(index.row())).title);
    }
    return {};
}

void ClipListModel::reset() {
    beginResetModel();
    m_count = static_cast<int>(m_panel.rowCount());
    endResetModel();
}

}  // namespace kelvaro
