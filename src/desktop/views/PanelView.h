#pragma once

#include <QWidget>
#include <vector>

#include "platform/Signal.h"

namespace kelvaro {

class PanelModel;
class PanelHeaderBar;
class PanelSearchBar;
class FilterTabBarView;
class ClipListView;
class ChevronButton;
class SwitchingOverlay;
class PanelFooterBar;
enum class PanelPart;

// The content of the history panel, top to bottom: header, search bar, tab bar, the list with
// its chevrons and switching overlay, footer. It draws what the panel model says and hands every
// click and key back to it.
class PanelView final : public QWidget {
    Q_OBJECT
public:
    explicit PanelView(PanelModel& model, QWidget* parent = nullptr);
    ~PanelView() override;

    PanelModel& model() { return m_model; }
    PanelHeaderBar& header() { return *m_header; }
    PanelSearchBar& searchBar() { return *m_search; }
    FilterTabBarView& tabBar() { return *m_tabBar; }
    ClipListView& list() { return *m_list; }
    SwitchingOverlay& overlay() { return *m_overlay; }
    PanelFooterBar& footer() { return *m_footer; }
    ChevronButton& chevron(bool top) { return top ? *m_topChevron : *m_bottomChevron; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh(PanelPart part);
    void refreshAll();
    void placeListOverlays();

    PanelModel& m_model;
    PanelHeaderBar* m_header;
    PanelSearchBar* m_search;
    FilterTabBarView* m_tabBar;
    QWidget* m_listArea;
    ClipListView* m_list;
    ChevronButton* m_topChevron;
    ChevronButton* m_bottomChevron;
    SwitchingOverlay* m_overlay;
    PanelFooterBar* m_footer;
    std::vector<Subscription> m_subscriptions;
};

}  // namespace kelvaro
