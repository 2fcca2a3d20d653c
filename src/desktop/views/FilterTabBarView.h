#pragma once

#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "panel/FilterTabBar.h"

namespace kelvaro {

// The nine filter tabs in one row, painted; the selected one is a pill in the accent colour with
// its label. When the selection moves, the pill and the label move over with a short ease-out.
class FilterTabBarView final : public QWidget {
    Q_OBJECT
public:
    explicit FilterTabBarView(QWidget* parent = nullptr);

    void setState(const TabBarState& state);
    void setOnClicked(std::function<void(FilterTab)> onClicked) {
        m_onClicked = std::move(onClicked);
    }
    // Where a tab is drawn now, in this widget's coordinates.
    QRectF tabRect(FilterTab tab) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    using Layout = std::array<QRectF, kAllFilterTabs.size()>;
    Layout layoutFor(const TabBarState& state) const;
    std::optional<std::size_t> tabAt(QPointF point) const;

    TabBarState m_state{};
    Layout m_from{}, m_to{};
    bool m_hasState = false;
    QVariantAnimation m_animation;
    std::function<void(FilterTab)> m_onClicked;
};

}  // namespace kelvaro
