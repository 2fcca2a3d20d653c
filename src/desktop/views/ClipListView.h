#pragma once

#include <QListView>
#include <QPersistentModelIndex>
#include <QPropertyAnimation>
#include <optional>
#include <vector>

#include "panel/ClipScrollTracker.h"
#include "platform/Uuid.h"

namespace kelvaro {

class PanelModel;
class ClipListModel;
class ClipRowDelegate;

// The panel's list of clips: a list view without scroll bars over ClipListModel, painted by
// ClipRowDelegate. It tells the panel model about hovering, clicks, the context menu, rename
// fields and where the selected row is, and is the scrolling surface the model's tracker follows.
class ClipListView final : public QListView, public ScrollSurface {
    Q_OBJECT
public:
    ClipListView(PanelModel& panel, QWidget* parent = nullptr);
    ~ClipListView() override;

    ClipListModel& listModel() { return *m_model; }

    // The list changed: reread it, keep rename fields where they belong.
    void rowsChanged();
    // Selection, hover or rename state changed: repaint, move rename fields.
    void looksChanged();
    void renamesChanged();
    // Centres the row, or with onlyIfHidden brings it into view only when it is not, as little as
    // it takes.
    void scrollToRow(std::size_t row, bool onlyIfHidden = false);
    // The vertical centre of a row in the panel window's coordinates, if it is laid out.
    std::optional<double> rowMidYInPanel(std::size_t row) const;

    // ScrollSurface.
    double originY() const override;
    double visibleHeight() const override;
    double contentHeight() const override;
    void scrollTo(double y, bool animated) override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHoveredRow(std::optional<std::size_t> row);
    void hoverUnderPointer();
    void reportSelectedRow();
    void syncRenameFields();
    void surfaceMoved();

    PanelModel& m_panel;
    ClipListModel* m_model;
    ClipRowDelegate* m_delegate;
    std::optional<std::size_t> m_hoveredRow;
    std::optional<Uuid> m_hoveredClip;  // the clip of m_hoveredRow, which a new list may move
    std::optional<double> m_reportedSelectedMidY;
    std::vector<QPersistentModelIndex> m_renameRows;
    QPropertyAnimation m_scrollAnimation;
    std::optional<int> m_pressedRow;
};

}  // namespace kelvaro
