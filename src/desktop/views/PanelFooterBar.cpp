#include "desktop/views/PanelFooterBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "desktop/views/ColoredLabel.h"
#include "desktop/views/IconButton.h"
#include "desktop/views/ViewStyle.h"

namespace kelvaro {

PanelFooterBar::PanelFooterBar(QWidget* parent)
    : QWidget(parent),
      m_text(new ColoredLabel(QString(), Color::named(ColorRole::secondary), this)),
      m_menuButton(new IconButton(this)) {
    setFixedHeight(static_cast<int>(panel_metrics::footerHeight));
    auto* layout = new QHBoxLayout(this);
    const int inset = static_cast<int>(panel_metrics::footerInset);
    layout->setContentsMargins(inset, 0, inset - 7, 0);
    layout->addWidget(m_text);
    layout->addStretch(1);
    layout->addWidget(m_menuButton);
    m_text->setFont(resolveFont(Font{FontStyle::caption}));
    connect(m_menuButton, &IconButton::clicked, this, &PanelFooterBar::popUpMenu);
}

QLabel& PanelFooterBar::sizeLabel() {
    return *m_text;
}

void PanelFooterBar::setState(const PanelFooterState& state) {
    m_state = state;
    m_text->setText(toQString(state.text));
    m_text->setToolTip(toQString(state.tooltip));
    m_text->setColor(state.textColor);
    m_menuButton->setState(state.menuButton);
    update();
}

void PanelFooterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shade reaches the panel's edges but stays inside its rounded corners.
    QPainterPath panelShape;
    const double radius = panel_metrics::cornerRadius;
    panelShape.addRoundedRect(QRectF(window()->rect()).translated(-mapTo(window(), QPoint(0, 0))),
                              radius, radius);
    painter.setClipPath(panelShape);
    painter.fillRect(rect(), resolveColor(m_state.background, colorSchemeOf(*this)));
}

void PanelFooterBar::popUpMenu() {
    QMenu menu(this);
    for (const FooterMenuItem& item : m_state.menu) {
        if (item.isSeparator) {
            menu.addSeparator();
            continue;
        }
        const FooterMenuAction action = item.action;
        menu.addAction(toQString(item.title), this, [this, action] {
            if (m_onChosen) m_onChosen(action);
        });
    }
    menu.exec(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

}  // namespace kelvaro
