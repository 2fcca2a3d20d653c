#include "desktop/views/preferences/PreferencesView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"
#include "desktop/views/preferences/AboutTabView.h"
#include "desktop/views/preferences/DataTabView.h"
#include "desktop/views/preferences/GeneralTabView.h"
#include "desktop/views/preferences/HelpTabView.h"
#include "desktop/views/preferences/PrivacyTabView.h"
#include "desktop/views/preferences/ShortcutsTabView.h"

namespace kelvaro {
namespace {

constexpr int kToolbarHeight = 58;
constexpr int kSymbolSize = 20;
constexpr int kFormFontSize = 13;

QIcon tabIcon(std::string_view symbol, ColorScheme scheme, qreal ratio) {
    // The symbol in the secondary colour; in the accent colour on the selected tab.
    QIcon icon;
    icon.addPixmap(symbolPixmap(symbol, kSymbolSize,
                                resolveColor(Color::named(ColorRole::secondary), scheme), ratio),
                   QIcon::Normal, QIcon::Off);
    icon.addPixmap(symbolPixmap(symbol, kSymbolSize, resolveColor(accentGreen, scheme), ratio),
                   QIcon::Normal, QIcon::On);
    return icon;
}

}  // namespace

PreferencesView::PreferencesView(PreferencesModel& model, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_pages(new QStackedWidget(this)),
      m_toolbar(new QWidget(this)) {
    QFont formFont = font();
    formFont.setPixelSize(kFormFontSize);
    setFont(formFont);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar->setFixedHeight(kToolbarHeight);
    auto* row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(4);
    row->addStretch(1);
    for (SettingsTab tab : kAllSettingsTabs) {
        auto* button = new QToolButton(m_toolbar);
        const QString label = toQString(settingsTabLabel(tab));
        button->setText(label);
        button->setToolTip(label);
        button->setAccessibleName(label);
        button->setIconSize(QSize(kSymbolSize, kSymbolSize));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(64);
        connect(button, &QToolButton::clicked, this,
                [this, tab] { m_model.selection().setSelection(tab); });
        m_buttons[static_cast<std::size_t>(tab)] = button;
        row->addWidget(button);
    }
    row->addStretch(1);
    applyColors();
    column->addWidget(m_toolbar);
    column->addWidget(m_pages, 1);

    m_pages->addWidget(new GeneralTabView(m_model.general()));
    m_pages->addWidget(new ShortcutsTabView(m_model.shortcuts()));
    m_pages->addWidget(new PrivacyTabView(m_model.privacy()));
    m_pages->addWidget(new DataTabView(m_model.data()));
    m_pages->addWidget(new HelpTabView(m_model.help()));
    m_pages->addWidget(new AboutTabView(m_model.about()));

    m_tabChanged = m_model.tabChanged.connect([this](SettingsTab tab) { showTab(tab); });
    showTab(m_model.selectedTab());
}

PreferencesView::~PreferencesView() = default;

QWidget& PreferencesView::page(SettingsTab tab) {
    return *m_pages->widget(static_cast<int>(tab));
}

QWidget* PreferencesView::currentPage() const {
    return m_pages->currentWidget();
}

void PreferencesView::showTab(SettingsTab tab) {
    for (SettingsTab other : kAllSettingsTabs) {
        m_buttons[static_cast<std::size_t>(other)]->setChecked(other == tab);
    }
    m_pages->setCurrentIndex(static_cast<int>(tab));
}

void PreferencesView::applyColors() {
    const ColorScheme scheme = colorSchemeOf(QApplication::palette());
    for (SettingsTab tab : kAllSettingsTabs) {
        m_buttons[static_cast<std::size_t>(tab)]->setIcon(
            tabIcon(settingsTabSymbol(tab), scheme, devicePixelRatioF()));
    }
    // The selected tab: its symbol and label in the accent colour on a faint accent background.
    const QColor accent = resolveColor(accentGreen, scheme);
    const QColor label = resolveColor(Color::named(ColorRole::primary), scheme);
    m_toolbar->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 6px; padding: 3px 6px;"
                       " color: %5; }"
                       "QToolButton:hover { background: rgba(128, 128, 128, 30); }"
                       "QToolButton:checked { background: rgba(%1, %2, %3, 38); color: %4; }")
            .arg(accent.red())
            .arg(accent.green())
            .arg(accent.blue())
            .arg(accent.name(), label.name(QColor::HexArgb)));
}

void PreferencesView::changeEvent(QEvent* event) {
    // A theme switch reaches a window's widgets as a change of their inherited palette.
    if (event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::PaletteChange) {
        applyColors();
    }
    QWidget::changeEvent(event);
}

void PreferencesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_model.viewAppeared();
}

void PreferencesView::hideEvent(QHideEvent* event) {
    m_model.viewDisappeared();
    QWidget::hideEvent(event);
}

void PreferencesView::paintEvent(QPaintEvent*) {
    // The toolbar's lower edge.
    QPainter painter(this);
    painter.fillRect(QRect(0, kToolbarHeight - 1, width(), 1),
                     resolveColor(Color::named(ColorRole::primary, 0.1), colorSchemeOf(*this)));
}

}  // namespace kelvaro
