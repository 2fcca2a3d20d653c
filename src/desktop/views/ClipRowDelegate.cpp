#include "desktop/views/ClipRowDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"
#include "panel/PanelModel.h"

namespace kelvaro {
namespace {

namespace pm = panel_metrics;

constexpr int kBadgeSymbolSize = 11;
// A title is one line; only its beginning can ever show, so longer texts are not laid out.
constexpr qsizetype kTitleCharacters = 400;

struct RowFonts {
    QFont title, detail;
    int titleHeight, detailHeight;
};

const RowFonts& rowFonts() {
    static const RowFonts fonts = [] {
        RowFonts f;
        const ClipRowState sample;
        f.title = resolveFont(sample.titleFont);
        f.detail = resolveFont(sample.detailFont);
        f.titleHeight = QFontMetrics(f.title).height();
        f.detailHeight = QFontMetrics(f.detail).height();
        return f;
    }();
    return fonts;
}

QRectF rowShape(const QRect& itemRect) {
    const double gap = pm::listRowSpacing / 2;
    return QRectF(itemRect).adjusted(pm::listInset, gap, -pm::listInset, -gap);
}

QRectF contentRect(const QRect& itemRect) {
    return rowShape(itemRect).adjusted(pm::rowHorizontalPadding, pm::rowVerticalPadding,
                                       -pm::rowHorizontalPadding, -pm::rowVerticalPadding);
}

QSizeF shortcutLabelSize(const QString& text) {
    const QFontMetricsF metrics(rowFonts().detail);
    return {metrics.horizontalAdvance(text) + 8, metrics.height() + 4};
}

// The badges' total width, right-aligned in the content.
double badgesWidth(const ClipRowState& state) {
    double width = 0;
    int count = 0;
    for (std::size_t i = 0; i < state.badges.size(); ++i, ++count) width += kBadgeSymbolSize;
    if (state.shortcutLabel) {
        width += shortcutLabelSize(toQString(*state.shortcutLabel)).width();
        ++count;
    }
    return width + std::max(0, count - 1) * pm::rowBadgeSpacing;
}

// Where each badge symbol is drawn, left to right, ending before the shortcut label at the
// content's right edge.
std::vector<QRectF> badgeRects(const QRect& itemRect, const ClipRowState& state) {
    const QRectF content = contentRect(itemRect);
    const double midY = content.center().y();
    std::vector<QRectF> rects;
    double x = content.right() - badgesWidth(state);
    for (std::size_t i = 0; i < state.badges.size(); ++i) {
        rects.emplace_back(std::round(x), std::round(midY - kBadgeSymbolSize / 2.0),
                           kBadgeSymbolSize, kBadgeSymbolSize);
        x += kBadgeSymbolSize + pm::rowBadgeSpacing;
    }
    return rects;
}

QString oneLine(const std::string& text) {
    QString line = toQString(text).left(kTitleCharacters);
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = u' ';
        }
    }
    return line;
}

}  // namespace

ClipRowDelegate::ClipRowDelegate(PanelModel& panel, QObject* parent)
    : QStyledItemDelegate(parent), m_panel(panel) {}

int ClipRowDelegate::rowHeight() {
    const RowFonts& f = rowFonts();
    return static_cast<int>(2 * pm::rowVerticalPadding + f.titleHeight + pm::rowLineSpacing +
                            f.detailHeight + pm::listRowSpacing);
}

QSize ClipRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight()};
}

QRect ClipRowDelegate::titleRect(const QRect& rowRect, const ClipRowState& state, const QWidget*) {
    const QRectF content = contentRect(rowRect);
    const double left = content.left() + pm::rowTypeDotSize + pm::rowSpacing;
    const double badges = badgesWidth(state);
    const double right = content.right() - (badges > 0 ? badges + pm::rowSpacing : 0);
    return QRectF(left, content.top(), std::max(0.0, right - left), rowFonts().titleHeight)
        .toAlignedRect();
}

void ClipRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_panel.rowCount()) return;
    const ClipRowState state = m_panel.rowAt(static_cast<std::size_t>(index.row()));
    const ColorScheme scheme = option.widget ? colorSchemeOf(*option.widget) : ColorScheme::light;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const RowFonts& fonts = rowFonts();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // Background, with its 1-point border inside the shape.
    const QRectF shape = rowShape(option.rect);
    const QColor fill = resolveColor(state.background.fill, scheme);
    const QColor border = resolveColor(state.background.border, scheme);
    if (fill.alpha() > 0 || border.alpha() > 0) {
        const double half = pm::rowBorderWidth / 2;
        painter->setPen(border.alpha() > 0 ? QPen(border, pm::rowBorderWidth) : QPen(Qt::NoPen));
        painter->setBrush(fill);
        painter->drawRoundedRect(shape.adjusted(half, half, -half, -half),
                                 pm::rowCornerRadius - half, pm::rowCornerRadius - half);
    }

    const QRectF content = contentRect(option.rect);
    const double midY = content.center().y();

    // Type dot.
    painter->setPen(Qt::NoPen);
    painter->setBrush(resolveColor(state.typeDot, scheme));
    const double dot = pm::rowTypeDotSize;
    painter->drawEllipse(QRectF(content.left(), midY - dot / 2, dot, dot));

    // Badges, left to right, ending at the content's right edge.
    const std::vector<QRectF> badges = badgeRects(option.rect, state);
    for (std::size_t i = 0; i < badges.size(); ++i) {
        const RowBadge& badge = state.badges[i];
        painter->drawPixmap(
            badges[i].topLeft(),
            symbolPixmap(badge.symbol, kBadgeSymbolSize, resolveColor(badge.color, scheme), ratio));
    }
    double x = content.right() - badgesWidth(state) +
               static_cast<double>(badges.size()) * (kBadgeSymbolSize + pm::rowBadgeSpacing);
    if (state.shortcutLabel) {
        const QString label = toQString(*state.shortcutLabel);
        const QSizeF size = shortcutLabelSize(label);
        const QRectF box(std::round(x), std::round(midY - size.height() / 2), size.width(),
                         size.height());
        painter->setBrush(resolveColor(state.shortcutLabelBackground, scheme));
        painter->drawRoundedRect(box, pm::shortcutLabelCornerRadius, pm::shortcutLabelCornerRadius);
        painter->setFont(fonts.detail);
        painter->setPen(resolveColor(state.detailColor, scheme));
        painter->drawText(box, Qt::AlignCenter, label);
    }

    // Title (unless the rename field stands in its place) over the detail line.
    const QRect title = titleRect(option.rect, state, option.widget);
    if (!state.isRenaming) {
        painter->setFont(fonts.title);
        painter->setPen(resolveColor(Color::named(ColorRole::primary), scheme));
        const QString text = QFontMetrics(fonts.title)
                                 .elidedText(oneLine(state.title), Qt::ElideRight, title.width());
        painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter->setFont(fonts.detail);
    painter->setPen(resolveColor(state.detailColor, scheme));
    const QFontMetricsF detailMetrics(fonts.detail);
    double detailX = title.left();
    const double detailTop = title.bottom() + 1 + pm::rowLineSpacing;
    for (const std::string& part : state.detailParts) {
        const QString text = toQString(part);
        const double width = detailMetrics.horizontalAdvance(text);
        const double room = title.right() + 1 - detailX;
        if (room <= 0) break;
        painter->drawText(QRectF(detailX, detailTop, room, fonts.detailHeight),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          detailMetrics.elidedText(text, Qt::ElideRight, room));
        detailX += width + pm::rowDetailSpacing;
    }
    painter->restore();
}

bool ClipRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= m_panel.rowCount()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const ClipRowState state = m_panel.rowAt(static_cast<std::size_t>(index.row()));
    const std::vector<QRectF> badges = badgeRects(option.rect, state);
    for (std::size_t i = 0; i < badges.size(); ++i) {
        if (state.badges[i].tooltip.empty() || !badges[i].contains(event->pos())) continue;
        QToolTip::showText(event->globalPos(), toQString(state.badges[i].tooltip), view->viewport(),
                           badges[i].toAlignedRect());
        return true;
    }
    // Nothing else in a row has a tooltip.
    QToolTip::hideText();
    event->ignore();
    return true;
}

QWidget* ClipRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    auto* field = new QLineEdit(parent);
    field->setFrame(false);
    field->setFont(rowFonts().title);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    field->setFocusPolicy(Qt::ClickFocus);
    const ClipRowState state = m_panel.rowAt(static_cast<std::size_t>(index.row()));
    field->setPlaceholderText(toQString(state.renamePlaceholder));
    const ColorScheme scheme = colorSchemeOf(*parent);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, resolveColor(Color::named(ColorRole::primary), scheme));
    palette.setColor(QPalette::PlaceholderText,
                     resolveColor(Color::named(ColorRole::secondary, 0.8), scheme));
    field->setPalette(palette);
    return field;
}

void ClipRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* field = qobject_cast<QLineEdit*>(editor);
    if (!field || static_cast<std::size_t>(index.row()) >= m_panel.rowCount()) return;
    const QString text = toQString(m_panel.rowAt(static_cast<std::size_t>(index.row())).renameText);
    if (field->text() != text) field->setText(text);
}

void ClipRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    if (static_cast<std::size_t>(index.row()) >= m_panel.rowCount()) return;
    editor->setGeometry(titleRect(option.rect, m_panel.rowAt(static_cast<std::size_t>(index.row())),
                                  option.widget));
}

}  // namespace kelvaro
