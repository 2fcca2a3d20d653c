#pragma once

#include <QVariantAnimation>
#include <QWidget>
#include <functional>

#include "panel/ChevronScroller.h"

namespace kelvaro {

// One of the list's two chevrons: a small capsule floating over the rows. Hovering and clicks go
// to the model's chevron scroller.
class ChevronButton final : public QWidget {
    Q_OBJECT
public:
    ChevronButton(ChevronScroller& scroller, ChevronEdge edge, QWidget* parent = nullptr);

    void refresh();
    ChevronEdge edge() const { return m_edge; }
    // The capsule, without the room its shadow needs.
    static QSize capsuleSize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ChevronScroller& m_scroller;
    ChevronEdge m_edge;
    ChevronState m_state;
    ChevronState m_previous;  // the look a change of the hovered state starts from
    QVariantAnimation m_transition;
    bool m_pointerInside = false;
};

}  // namespace kelvaro
