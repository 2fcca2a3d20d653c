#pragma once

#include <QStyledItemDelegate>

namespace kelvaro {

class PanelModel;
struct ClipRowState;

// Paints one row of the panel's list from the core's row state: the type dot, the title over the
// detail line, the badges and the ⌘-label at the right, on the selection or hover background. The
// rename field is its editor. Every row has the same height, so the list never measures rows.
class ClipRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ClipRowDelegate(PanelModel& panel, QObject* parent = nullptr);

    // The height of every row, the 2 points between rows included.
    static int rowHeight();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // A badge's tooltip (the drive symbol's), over that badge only.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where the title (or the rename field) goes in a row's rectangle.
    static QRect titleRect(const QRect& rowRect, const ClipRowState& state, const QWidget* widget);

private:
    PanelModel& m_panel;
};

}  // namespace kelvaro
