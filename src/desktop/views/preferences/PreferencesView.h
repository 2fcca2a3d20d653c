#pragma once

#include <QWidget>
#include <array>

#include "platform/Signal.h"
#include "preferences/PreferencesModel.h"

class QStackedWidget;
class QToolButton;

namespace kelvaro {

// The content of the preferences window: a row of six tab buttons with their symbols and labels,
// the selected one highlighted, over the page of the selected tab.
class PreferencesView final : public QWidget {
    Q_OBJECT
public:
    explicit PreferencesView(PreferencesModel& model, QWidget* parent = nullptr);
    ~PreferencesView() override;

    QToolButton& tabButton(SettingsTab tab) { return *m_buttons[static_cast<std::size_t>(tab)]; }
    QWidget& page(SettingsTab tab);
    QWidget* currentPage() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showTab(SettingsTab tab);
    // The tab buttons' symbols and highlight, in the colours of the scheme.
    void applyColors();

    PreferencesModel& m_model;
    std::array<QToolButton*, kAllSettingsTabs.size()> m_buttons{};
    QStackedWidget* m_pages;
    QWidget* m_toolbar;
    Subscription m_tabChanged;
};

}  // namespace kelvaro
