#include "desktop/views/PanelView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "desktop/views/ChevronButton.h"
#include "desktop/views/ClipListView.h"
#include "desktop/views/FilterTabBarView.h"
#include "desktop/views/IconButton.h"
#include "desktop/views/PanelFooterBar.h"
#include "desktop/views/PanelHeaderBar.h"
#include "desktop/views/PanelSearchBar.h"
#include "desktop/views/QtKeys.h"
#include "desktop/views/SwitchingOverlay.h"
#include "desktop/views/ViewStyle.h"
#include "panel/PanelModel.h"

namespace kelvaro {
namespace {

namespace pm = panel_metrics;

// The system divider between the panel's sections.
class Separator final : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(),
                         resolveColor(Color::named(ColorRole::primary, 0.1), colorSchemeOf(*this)));
    }
};

// Lays the list out to fill its area and floats the chevrons and the overlay over it.
class ListArea final : public QWidget {
public:
    ListArea(QWidget* parent, std::function<void()> onResize)
        : QWidget(parent), m_onResize(std::move(onResize)) {}

protected:
    void resizeEvent(QResizeEvent*) override { m_onResize(); }

private:
    std::function<void()> m_onResize;
};

}  // namespace

PanelView::PanelView(PanelModel& model, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_header(new PanelHeaderBar(this)),
      m_search(new PanelSearchBar(model.searchField(), this)),
      m_tabBar(new FilterTabBarView(this)),
      m_listArea(new ListArea(this, [this] { placeListOverlays(); })),
      m_list(new ClipListView(model, m_listArea)),
      m_topChevron(new ChevronButton(model.chevrons(), ChevronEdge::top, m_listArea)),
      m_bottomChevron(new ChevronButton(model.chevrons(), ChevronEdge::bottom, m_listArea)),
      m_overlay(new SwitchingOverlay(m_listArea)),
      m_footer(new PanelFooterBar(this)) {
    setFixedWidth(static_cast<int>(pm::panelWidth));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(new Separator(this));
    auto* searchRow = new QVBoxLayout();
    const int searchInset = static_cast<int>(pm::searchBarInset);
    const int searchVertical = static_cast<int>(pm::searchBarVerticalInset);
    searchRow->setContentsMargins(searchInset, searchVertical, searchInset, searchVertical);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    column->addWidget(m_tabBar);
    column->addWidget(new Separator(this));
    column->addWidget(m_listArea, 1);
    column->addWidget(new Separator(this));
    column->addWidget(m_footer);

    m_header->lockButton().setAccessibleName(QStringLiteral("lock"));
    connect(&m_header->lockButton(), &IconButton::clicked, this, [this] { m_model.lockClicked(); });
    connect(&m_header->preferencesButton(), &IconButton::clicked, this,
            [this] { m_model.preferencesClicked(); });
    m_tabBar->setOnClicked([this](FilterTab tab) { m_model.tabClicked(tab); });
    m_footer->setOnMenuChosen(
        [this](FooterMenuAction action) { m_model.footerMenuChosen(action); });
    m_overlay->raise();

    m_subscriptions.push_back(m_model.changed.connect([this](PanelPart part) { refresh(part); }));
    m_subscriptions.push_back(m_model.scrollToRowRequested.connect(
        [this](std::size_t row) { m_list->scrollToRow(row); }));
    m_subscriptions.push_back(m_model.revealRowRequested.connect(
        [this](std::size_t row) { m_list->scrollToRow(row, true); }));
    m_subscriptions.push_back(m_model.chevrons().changed.connect([this] {
        m_topChevron->refresh();
        m_bottomChevron->refresh();
    }));
    refreshAll();
}

PanelView::~PanelView() {
    qApp->removeEventFilter(this);
}

void PanelView::refreshAll() {
    m_model.setDarkMode(colorSchemeOf(*this) == ColorScheme::dark);
    m_header->setState(m_model.header());
    m_tabBar->setState(m_model.tabBar());
    m_overlay->setShown(m_model.showsSwitchingOverlay());
    m_footer->setState(m_model.footer());
    m_list->rowsChanged();
    m_search->refresh();
    m_topChevron->refresh();
    m_bottomChevron->refresh();
}

void PanelView::refresh(PanelPart part) {
    switch (part) {
        case PanelPart::header:
            m_header->setState(m_model.header());
            break;
        case PanelPart::tabBar:
            m_tabBar->setState(m_model.tabBar());
            break;
        case PanelPart::overlay:
            m_overlay->setShown(m_model.showsSwitchingOverlay());
            break;
        case PanelPart::rows:
            m_list->rowsChanged();
            break;
        case PanelPart::selection:
        case PanelPart::hover:
            m_list->looksChanged();
            break;
        case PanelPart::rename:
            m_list->renamesChanged();
            break;
        case PanelPart::footer:
            m_footer->setState(m_model.footer());
            break;
    }
}

void PanelView::placeListOverlays() {
    const QRect area = m_listArea->rect();
    m_list->setGeometry(area);
    m_overlay->setGeometry(area);
    const int gap = static_cast<int>(pm::chevronEdgeGap);
    const QSize chevron = m_topChevron->size();
    const int shadowRoom = (chevron.height() - ChevronButton::capsuleSize().height()) / 2;
    const int x = (area.width() - chevron.width()) / 2;
    m_topChevron->move(x, gap - shadowRoom);
    m_bottomChevron->move(x,
                          area.height() - gap - ChevronButton::capsuleSize().height() - shadowRoom);
    m_topChevron->raise();
    m_bottomChevron->raise();
}

void PanelView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The panel sees every key of its window before the focused control does.
    qApp->installEventFilter(this);
    m_model.viewAppeared();
}

void PanelView::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    m_model.viewDisappeared();
    QWidget::hideEvent(event);
}

void PanelView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) refreshAll();
    QWidget::changeEvent(event);
}

bool PanelView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched == window()) {
        m_model.searchField().windowBecameKey(true);
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys meant for another window, or for an open menu, are not the panel's.
    if (!widget || widget->window() != window() || QApplication::activePopupWidget()) return false;
    if (widget != QApplication::focusWidget() && widget != window()) return false;
    const auto key = neutralKeyEvent(*static_cast<QKeyEvent*>(event));
    return key && m_model.handleKey(*key);
}

}  // namespace kelvaro
