#include "desktop/views/SymbolIcons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <algorithm>
#include <array>

// Resources of a static library register only when asked to.
static void initViewResources() {
    Q_INIT_RESOURCE(views_icons);
}

namespace kelvaro {
namespace {

// Theme names follow the freedesktop icon naming rules, in their monochrome "-symbolic"
// form, since every symbol is drawn as a one-colour glyph.
constexpr std::array kSymbols{
    // The tray and about icons are the application's own.
    SymbolEntry{"doc.on.clipboard", "", ":/kelvaro/symbols/doc.on.clipboard.svg"},
    SymbolEntry{"lock.doc", "", ":/kelvaro/symbols/lock.doc.svg"},
    // Preferences tabs.
    SymbolEntry{"gear", "preferences-system-symbolic", ":/kelvaro/symbols/gear.svg"},
    SymbolEntry{"keyboard", "input-keyboard-symbolic", ":/kelvaro/symbols/keyboard.svg"},
    SymbolEntry{"lock.shield", "security-high-symbolic", ":/kelvaro/symbols/lock.shield.svg"},
    SymbolEntry{"externaldrive", "drive-harddisk-symbolic", ":/kelvaro/symbols/externaldrive.svg"},
    SymbolEntry{"questionmark.circle", "help-browser-symbolic",
                ":/kelvaro/symbols/questionmark.circle.svg"},
    SymbolEntry{"info.circle", "help-about-symbolic", ":/kelvaro/symbols/info.circle.svg"},
    // Filter tabs.
    SymbolEntry{"tray.full", "mail-inbox-symbolic", ":/kelvaro/symbols/tray.full.svg"},
    SymbolEntry{"pin.fill", "view-pin-symbolic", ":/kelvaro/symbols/pin.fill.svg"},
    SymbolEntry{"text.alignleft", "format-justify-left-symbolic",
                ":/kelvaro/symbols/text.alignleft.svg"},
    SymbolEntry{"link", "insert-link-symbolic", ":/kelvaro/symbols/link.svg"},
    SymbolEntry{"chevron.left.forwardslash.chevron.right", "text-x-script-symbolic",
                ":/kelvaro/symbols/chevron.left.forwardslash.chevron.right.svg"},
    SymbolEntry{"envelope", "mail-unread-symbolic", ":/kelvaro/symbols/envelope.svg"},
    SymbolEntry{"folder", "folder-symbolic", ":/kelvaro/symbols/folder.svg"},
    SymbolEntry{"face.smiling", "face-smile-symbolic", ":/kelvaro/symbols/face.smiling.svg"},
    SymbolEntry{"doc.badge.arrow.up.fill", "document-send-symbolic",
                ":/kelvaro/symbols/doc.badge.arrow.up.fill.svg"},
    // Panel buttons and chevrons.
    SymbolEntry{"lock", "changes-allow-symbolic", ":/kelvaro/symbols/lock.svg"},
    SymbolEntry{"lock.fill", "changes-prevent-symbolic", ":/kelvaro/symbols/lock.fill.svg"},
    SymbolEntry{"gearshape", "emblem-system-symbolic", ":/kelvaro/symbols/gearshape.svg"},
    SymbolEntry{"ellipsis.circle", "view-more-symbolic", ":/kelvaro/symbols/ellipsis.circle.svg"},
    SymbolEntry{"magnifyingglass", "edit-find-symbolic", ":/kelvaro/symbols/magnifyingglass.svg"},
    SymbolEntry{"chevron.up", "pan-up-symbolic", ":/kelvaro/symbols/chevron.up.svg"},
    SymbolEntry{"chevron.down", "pan-down-symbolic", ":/kelvaro/symbols/chevron.down.svg"},
    // Preferences controls.
    SymbolEntry{"plus", "list-add-symbolic", ":/kelvaro/symbols/plus.svg"},
    SymbolEntry{"minus", "list-remove-symbolic", ":/kelvaro/symbols/minus.svg"},
    SymbolEntry{"play.circle", "media-playback-start-symbolic",
                ":/kelvaro/symbols/play.circle.svg"},
};

// Draws an SVG resource at whatever size and pixel ratio is asked for, through the SVG module
// itself, so no icon-engine plugin needs to be installed.
class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(const QString& path) : m_path(path) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QSvgRenderer renderer(m_path);
        if (!renderer.isValid()) return;
        if (mode == QIcon::Disabled) painter->setOpacity(painter->opacity() * 0.4);
        // Kept in its own proportions, centred: a tray that offers a slot of another shape
        // than the icon's gets the icon at the slot's size, not stretched to fill it.
        QSizeF size = renderer.defaultSize();
        if (size.isEmpty()) size = QSizeF(rect.size());
        size.scale(QSizeF(rect.size()), Qt::KeepAspectRatio);
        const QPointF origin(rect.x() + (rect.width() - size.width()) / 2,
                             rect.y() + (rect.height() - size.height()) / 2);
        renderer.render(painter, QRectF(origin, size));
    }

    // Sizes reach the engine in device pixels; QIcon sets the pixel ratio of the result.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }

    QIconEngine* clone() const override { return new SvgIconEngine(m_path); }
    QString key() const override { return QStringLiteral("kelvaro-svg"); }
    bool isNull() override { return !QFile::exists(m_path); }

private:
    QString m_path;
};

QIcon svgIcon(const QString& path) {
    initViewResources();
    return QIcon(new SvgIconEngine(path));
}

}  // namespace

std::span<const SymbolEntry> symbolTable() {
    return kSymbols;
}

const SymbolEntry* findSymbol(std::string_view symbol) {
    const auto it = std::find_if(kSymbols.begin(), kSymbols.end(),
                                 [&](const SymbolEntry& e) { return e.symbol == symbol; });
    return it == kSymbols.end() ? nullptr : &*it;
}

QIcon symbolIcon(std::string_view symbol) {
    const SymbolEntry* entry = findSymbol(symbol);
    if (!entry) return {};
    QIcon fallback = svgIcon(QString::fromUtf8(
        entry->fallbackResource.data(), static_cast<qsizetype>(entry->fallbackResource.size())));
    if (entry->themeName.empty()) return fallback;
    return QIcon::fromTheme(
        QString::fromUtf8(entry->themeName.data(), static_cast<qsizetype>(entry->themeName.size())),
        fallback);
}

QPixmap symbolPixmap(std::string_view symbol, int size, const QColor& color,
                     qreal devicePixelRatio) {
    const QString key =
        QStringLiteral("kelvaro-symbol:%1:%2:%3:%4")
            .arg(QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size())))
            .arg(size)
            .arg(color.rgba(), 8, 16)
            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    const QIcon icon = symbolIcon(symbol);
    if (icon.isNull()) return {};
    pixmap = QPixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        icon.paint(&painter, QRect(0, 0, size, size));
        // Tint: keep the glyph's coverage, paint it in the colour asked for.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRect(0, 0, size, size), color);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon installedApplicationIcon(std::string_view iconName) {
    QIcon generic = QIcon::fromTheme(QStringLiteral("application-x-executable"), applicationIcon());
    if (iconName.empty()) return generic;
    const QString name =
        QString::fromUtf8(iconName.data(), static_cast<qsizetype>(iconName.size()));
    if (name.startsWith(u'/')) {
        QIcon file(name);
        return file.isNull() ? generic : file;
    }
    return QIcon::fromTheme(name, generic);
}

QIcon applicationIcon() {
    return svgIcon(QStringLiteral(":/kelvaro/kelvaro.svg"));
}

QIcon trayIcon(bool privateMode) {
    return svgIcon(privateMode ? QStringLiteral(":/kelvaro/tray-private.svg")
                               : QStringLiteral(":/kelvaro/tray.svg"));
}

}  // namespace kelvaro
