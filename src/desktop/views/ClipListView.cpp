#include "desktop/views/ClipListView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionMenuItem>

#include "desktop/views/ClipListModel.h"
#include "desktop/views/ClipRowDelegate.h"
#include "desktop/views/ViewStyle.h"
#include "panel/PanelModel.h"

namespace kelvaro {
namespace {

// Draws the titles of a menu's destructive commands in the scheme's red; Qt's menus have no such
// role of their own.
class DestructiveItemStyle final : public QProxyStyle {
public:
    explicit DestructiveItemStyle(QStringList titles, QColor red)
        : m_titles(std::move(titles)), m_red(std::move(red)) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item && m_titles.contains(item->text) &&
            !(item->state & State_Selected)) {
            QStyleOptionMenuItem red = *item;
            red.palette.setColor(QPalette::Text, m_red);
            red.palette.setColor(QPalette::ButtonText, m_red);
            red.palette.setColor(QPalette::WindowText, m_red);
            QProxyStyle::drawControl(element, &red, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    QStringList m_titles;
    QColor m_red;
};

}  // namespace

ClipListView::ClipListView(PanelModel& panel, QWidget* parent)
    : QListView(parent),
      m_panel(panel),
      m_model(new ClipListModel(panel, this)),
      m_delegate(new ClipRowDelegate(panel, this)),
      m_scrollAnimation(verticalScrollBar(), "value") {
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Every row has the same height: the view lays out 10,000 rows without asking for any.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    const int inset =
        static_cast<int>(panel_metrics::listVerticalInset - panel_metrics::listRowSpacing / 2);
    setViewportMargins(0, inset, 0, inset);
    verticalScrollBar()->setSingleStep(ClipRowDelegate::rowHeight() / 2);
    m_scrollAnimation.setDuration(
        static_cast<int>(ClipScrollTracker::kAnimatedScrollDuration * 1000));
    m_scrollAnimation.setEasingCurve(QEasingCurve::OutCubic);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { surfaceMoved(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { surfaceMoved(); });
}

ClipListView::~ClipListView() {
    m_panel.scrollTracker().detach();
}

void ClipListView::rowsChanged() {
    m_renameRows.clear();
    m_model->reset();
    syncRenameFields();
    reportSelectedRow();
    // The hovered clip may have moved or gone: its hover ends (which hides its preview), and a
    // new one begins when the pointer next moves.
    if (m_hoveredRow) {
        m_hoveredRow.reset();
        const auto row = m_hoveredClip ? m_panel.rowOf(*m_hoveredClip) : std::nullopt;
        if (row) {
            m_panel.rowHoverChanged(*row, false, std::nullopt);
        } else if (m_panel.rowCount() > 0) {
            m_panel.rowHoverChanged(0, false, std::nullopt);
        }
    }
    m_hoveredClip.reset();
}

void ClipListView::looksChanged() {
    viewport()->update();
    reportSelectedRow();
}

void ClipListView::renamesChanged() {
    syncRenameFields();
    viewport()->update();
}

void ClipListView::scrollToRow(std::size_t row, bool onlyIfHidden) {
    if (row >= static_cast<std::size_t>(m_model->rowCount())) return;
    m_scrollAnimation.stop();
    QListView::scrollTo(
        m_model->index(static_cast<int>(row)),
        onlyIfHidden ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
    reportSelectedRow();
}

std::optional<double> ClipListView::rowMidYInPanel(std::size_t row) const {
    if (row >= static_cast<std::size_t>(m_model->rowCount())) return std::nullopt;
    const QRect r = visualRect(m_model->index(static_cast<int>(row)));
    if (!r.isValid()) return std::nullopt;
    return viewport()->mapTo(window(), QPointF(0, r.center().y() + 0.5)).y();
}

double ClipListView::originY() const {
    return verticalScrollBar()->value();
}
double ClipListView::visibleHeight() const {
    return viewport()->height();
}
double ClipListView::contentHeight() const {
    return m_model->rowCount() == 0 ? 0 : verticalScrollBar()->maximum() + viewport()->height();
}

void ClipListView::scrollTo(double y, bool animated) {
    m_scrollAnimation.stop();
    const int target = static_cast<int>(std::lround(y));
    if (!animated) {
        verticalScrollBar()->setValue(target);
        return;
    }
    m_scrollAnimation.setStartValue(verticalScrollBar()->value());
    m_scrollAnimation.setEndValue(target);
    m_scrollAnimation.start();
}

void ClipListView::surfaceMoved() {
    m_panel.scrollTracker().surfaceChanged();
    reportSelectedRow();
    hoverUnderPointer();
}

void ClipListView::reportSelectedRow() {
    const auto row = m_panel.selectedRow();
    const auto midY = row ? rowMidYInPanel(*row) : std::nullopt;
    if (!midY || midY == m_reportedSelectedMidY) return;
    m_reportedSelectedMidY = midY;
    m_panel.selectedRowMoved(*midY);
}

void ClipListView::setHoveredRow(std::optional<std::size_t> row) {
    if (row == m_hoveredRow) return;
    if (m_hoveredRow && *m_hoveredRow < m_panel.rowCount()) {
        m_panel.rowHoverChanged(*m_hoveredRow, false, std::nullopt);
    }
    m_hoveredRow = row;
    m_hoveredClip.reset();
    if (row) {
        m_hoveredClip = m_panel.clipAt(*row).id;
        m_panel.rowHoverChanged(*row, true, rowMidYInPanel(*row));
    }
}

void ClipListView::hoverUnderPointer() {
    if (!underMouse()) return;
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
    setHoveredRow(index.isValid() ? std::optional<std::size_t>(index.row()) : std::nullopt);
}

void ClipListView::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    setHoveredRow(index.isValid() ? std::optional<std::size_t>(index.row()) : std::nullopt);
}

void ClipListView::leaveEvent(QEvent* event) {
    setHoveredRow(std::nullopt);
    QListView::leaveEvent(event);
}

void ClipListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid()
                       ? std::optional<int>(index.row())
                       : std::nullopt;
}

void ClipListView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const auto pressed = std::exchange(m_pressedRow, std::nullopt);
    // A click is a press and a release on the same row.
    if (event->button() == Qt::LeftButton && index.isValid() && pressed == index.row()) {
        m_panel.rowClicked(static_cast<std::size_t>(index.row()));
    }
}

void ClipListView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void ClipListView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) return;
    const auto row = static_cast<std::size_t>(index.row());
    const std::vector<RowMenuItem> items = m_panel.rowMenu(row);
    QStringList destructive;
    for (const RowMenuItem& item : items) {
        if (item.isDestructive) destructive.append(toQString(item.title));
    }
    // The style outlives the menu that draws with it.
    DestructiveItemStyle style(
        destructive, resolveColor(Color::named(ColorRole::systemRed), colorSchemeOf(*this)));
    QMenu menu(this);
    menu.setStyle(&style);
    for (const RowMenuItem& item : items) {
        if (item.isSeparator) {
            menu.addSeparator();
            continue;
        }
        menu.addAction(toQString(item.title))->setData(static_cast<int>(item.action));
    }
    const QPersistentModelIndex target(index);
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen && target.isValid() && static_cast<std::size_t>(target.row()) < m_panel.rowCount()) {
        m_panel.rowMenuChosen(static_cast<std::size_t>(target.row()),
                              static_cast<RowMenuAction>(chosen->data().toInt()));
    }
}

void ClipListView::syncRenameFields() {
    // Only the rows in view can show a field; the model keeps the others' renames by clip.
    std::vector<QPersistentModelIndex> wanted;
    const int count = m_model->rowCount();
    if (count > 0) {
        const QModelIndex first = indexAt(QPoint(1, 1));
        const QModelIndex last = indexAt(QPoint(1, viewport()->height() - 2));
        const int from = first.isValid() ? first.row() : 0;
        const int to = last.isValid() ? last.row() : count - 1;
        for (int row = from; row <= to && row < count; ++row) {
            if (m_panel.rowAt(static_cast<std::size_t>(row)).isRenaming) {
                wanted.emplace_back(m_model->index(row));
            }
        }
    }
    for (const QPersistentModelIndex& index : m_renameRows) {
        if (index.isValid() && std::find(wanted.begin(), wanted.end(), index) == wanted.end()) {
            closePersistentEditor(index);
        }
    }
    for (const QPersistentModelIndex& index : wanted) {
        if (!isPersistentEditorOpen(index)) {
            openPersistentEditor(index);
            if (auto* field = qobject_cast<QLineEdit*>(indexWidget(index))) {
                const QPersistentModelIndex row(index);
                connect(field, &QLineEdit::textEdited, this, [this, row](const QString& text) {
                    if (row.isValid())
                        m_panel.renameTextEdited(std::size_t(row.row()), toStdString(text));
                });
                field->installEventFilter(this);
            }
        } else if (QWidget* editor = indexWidget(index)) {
            m_delegate->setEditorData(editor, index);
        }
    }
    m_renameRows = std::move(wanted);
}

void ClipListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    surfaceMoved();
}

void ClipListView::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    m_panel.scrollTracker().attach(*this);
    m_panel.scrollTracker().surfaceChanged();
}

void ClipListView::hideEvent(QHideEvent* event) {
    setHoveredRow(std::nullopt);
    QListView::hideEvent(event);
}

// The rename fields tell the model when they gain and lose the keyboard, so that Return reaches
// a focused field instead of the panel's key handler. Return commits the rename here and goes no
// further: a line edit leaves Return unaccepted, and passed on to the panel window it would reach
// the key handler again once the field is gone, and paste. A field's loss counts whatever row it
// stood in: a field closed as its row scrolls away is no longer indexed when it loses the focus.
bool ClipListView::eventFilter(QObject* watched, QEvent* event) {
    const bool isRenameField = qobject_cast<QLineEdit*>(watched) && watched->parent() == viewport();
    if (isRenameField && event->type() == QEvent::FocusOut) {
        m_panel.renameFocusChanged(0, false);
        return QListView::eventFilter(watched, event);
    }
    const bool commit = event->type() == QEvent::KeyPress &&
                        (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                         static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (!isRenameField || (event->type() != QEvent::FocusIn && !commit)) {
        return QListView::eventFilter(watched, event);
    }
    for (const QPersistentModelIndex& index : m_renameRows) {
        if (!index.isValid() || indexWidget(index) != watched) continue;
        const auto row = static_cast<std::size_t>(index.row());
        if (commit) {
            m_panel.renameCommitted(row);
            return true;
        }
        m_panel.renameFocusChanged(row, true);
    }
    return QListView::eventFilter(watched, event);
}

// Keys are the panel's: its key handler sees them before any widget.
void ClipListView::keyPressEvent(QKeyEvent* event) {
    event->ignore();
}

}  // namespace kelvaro
