#include "desktop/views/PanelSearchBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"
#include "panel/SearchField.h"

namespace kelvaro {

struct PanelSearchBar::Subscriptions {
    Subscription textChanged;
    Subscription focusRequested;
    Subscription selectAllRequested;
};

namespace {
constexpr int kSymbolSize = 14;
}

PanelSearchBar::PanelSearchBar(SearchField& model, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_field(new QLineEdit(this)),
      m_subscriptions(std::make_unique<Subscriptions>()) {
    setFixedHeight(static_cast<int>(panel_metrics::searchBarHeight));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSymbolSize + static_cast<int>(panel_metrics::searchBarSpacing), 0,
                               0, 0);
    layout->addWidget(m_field);

    m_field->setFrame(false);
    m_field->setPlaceholderText(toQString(SearchField::kPlaceholder));
    m_field->setFont(resolveFont(model.font));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_field->setText(toQString(model.text()));
    applyColors();

    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.userEdited(toStdString(text)); });
    m_subscriptions->textChanged = m_model.textChanged.connect([this] { refresh(); });
    m_subscriptions->focusRequested = m_model.focusRequested.connect([this] {
        if (m_field->window()) m_field->setFocus(Qt::ActiveWindowFocusReason);
    });
    m_subscriptions->selectAllRequested =
        m_model.selectAllRequested.connect([this] { m_field->selectAll(); });
}

PanelSearchBar::~PanelSearchBar() = default;

void PanelSearchBar::refresh() {
    const QString text = toQString(m_model.text());
    if (m_field->text() != text) m_field->setText(text);
}

// The field's style sheet keeps the palette it was made with; its colours follow the scheme here.
void PanelSearchBar::applyColors() {
    const ColorScheme scheme = colorSchemeOf(*this);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, resolveColor(Color::named(ColorRole::primary), scheme));
    palette.setColor(QPalette::PlaceholderText,
                     resolveColor(Color::named(ColorRole::secondary, 0.8), scheme));
    m_field->setPalette(palette);
}

void PanelSearchBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) applyColors();
    QWidget::changeEvent(event);
}

void PanelSearchBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap glyph =
        symbolPixmap(SearchField::kSymbol, kSymbolSize,
                     resolveColor(m_model.symbolColor, colorSchemeOf(*this)), devicePixelRatioF());
    painter.drawPixmap(QPoint(0, (height() - kSymbolSize) / 2), glyph);
}

}  // namespace kelvaro
