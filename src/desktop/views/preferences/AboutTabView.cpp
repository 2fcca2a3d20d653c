#include "desktop/views/preferences/AboutTabView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "desktop/views/ColoredLabel.h"
#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"

namespace kelvaro {
namespace {

QLabel* styledLabel(const std::string& text, const Font& font, const Color& color,
                    QWidget* parent) {
    auto* label = new ColoredLabel(toQString(text), color, parent);
    label->setFont(resolveFont(font));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

AboutTabView::AboutTabView(const AboutContent& content, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    const int inset = static_cast<int>(about_metrics::inset);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(static_cast<int>(about_metrics::spacing));
    layout->addStretch(1);

    const int size = static_cast<int>(about_metrics::iconSize);
    auto* icon = new QLabel(this);
    icon->setFixedSize(size, size);
    icon->setPixmap(
        content.usesApplicationIcon
            ? applicationIcon().pixmap(QSize(size, size), devicePixelRatioF())
            : symbolPixmap(AboutContent::kFallbackSymbol, size,
                           resolveColor(about_style::fallbackSymbolTint, colorSchemeOf(*this)),
                           devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(
        styledLabel(content.name, about_style::nameFont, Color::named(ColorRole::primary), this));
    layout->addWidget(
        styledLabel(content.version, about_style::versionFont, about_style::versionColor, this));
    layout->addWidget(styledLabel(std::string(AboutContent::kDescription),
                                  about_style::descriptionFont, about_style::descriptionColor,
                                  this));
    layout->addStretch(1);
}

}  // namespace kelvaro
