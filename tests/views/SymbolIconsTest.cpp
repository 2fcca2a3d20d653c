#include "desktop/views/SymbolIcons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <set>
#include <string>

namespace kelvaro {
namespace {

// The share of pixels of the image that carry colour, and whether all of them are close to rgb.
struct Coverage {
    double share = 0;
    bool allTinted = true;
};

Coverage coverageOf(const QPixmap& pixmap, QColor tint) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int covered = 0;
    Coverage result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            ++covered;
            if (std::abs(c.red() - tint.red()) > 2 || std::abs(c.green() - tint.green()) > 2 ||
                std::abs(c.blue() - tint.blue()) > 2) {
                result.allTinted = false;
            }
        }
    }
    result.share = static_cast<double>(covered) / (image.width() * image.height());
    return result;
}

// Every symbol the core names, by the places that show it.
const std::set<std::string> kSymbolsShown = {
    // status item and About
    "doc.on.clipboard", "lock.doc",
    // preferences tabs
    "gear", "keyboard", "lock.shield", "externaldrive", "questionmark.circle", "info.circle",
    // filter tabs
    "tray.full", "pin.fill", "text.alignleft", "link", "chevron.left.forwardslash.chevron.right",
    "envelope", "folder", "face.smiling", "doc.badge.arrow.up.fill",
    // panel header, footer, search bar, chevrons
    "lock", "lock.fill", "gearshape", "ellipsis.circle", "magnifyingglass", "chevron.up",
    "chevron.down",
    // preferences controls
    "plus", "minus", "play.circle"};

TEST(SymbolIcons, TableHoldsEverySymbolShownOnceWithAShippedDrawing) {
    std::set<std::string> inTable;
    for (const SymbolEntry& entry : symbolTable()) {
        EXPECT_TRUE(inTable.insert(std::string(entry.symbol)).second) << entry.symbol;
        EXPECT_TRUE(QFile::exists(QString::fromUtf8(entry.fallbackResource.data(),
                                                    qsizetype(entry.fallbackResource.size()))))
            << entry.symbol;
    }
    EXPECT_EQ(inTable, kSymbolsShown);
}

// With no icon theme at all, every symbol still draws as a glyph of the colour asked for, at
// scale 1 and 2.
TEST(SymbolIcons, EverySymbolRendersWithoutATheme) {
    const QColor orange(255, 149, 0);
    for (const SymbolEntry& entry : symbolTable()) {
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = symbolPixmap(entry.symbol, 16, orange, ratio);
            ASSERT_FALSE(pixmap.isNull()) << entry.symbol;
            EXPECT_EQ(pixmap.width(), int(16 * ratio)) << entry.symbol;
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio) << entry.symbol;
            const Coverage coverage = coverageOf(pixmap, orange);
            EXPECT_GT(coverage.share, 0.03) << entry.symbol << " at " << ratio;
            EXPECT_TRUE(coverage.allTinted) << entry.symbol;
        }
    }
}

TEST(SymbolIcons, UnknownSymbolGivesNothing) {
    EXPECT_EQ(findSymbol("no.such.symbol"), nullptr);
    EXPECT_TRUE(symbolIcon("no.such.symbol").isNull());
    EXPECT_TRUE(symbolPixmap("no.such.symbol", 16, Qt::black, 1).isNull());
}

TEST(SymbolIcons, ApplicationAndTrayIconsRender) {
    for (const QIcon& icon : {applicationIcon(), trayIcon(false), trayIcon(true)}) {
        const QPixmap pixmap = icon.pixmap(QSize(32, 32), 2.0);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_GT(coverageOf(pixmap, Qt::black).share, 0.5);
    }
}

// A tray slot wider than high gets the square icon at its height, centred, not stretched across.
TEST(SymbolIcons, TheTrayIconKeepsItsShapeInASlotOfAnotherShape) {
    const QImage image = trayIcon(false).pixmap(QSize(48, 24), 1.0).toImage();
    ASSERT_EQ(image.size(), QSize(48, 24));
    const auto columnIsEmpty = [&](int x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) != 0) return false;
        }
        return true;
    };
    EXPECT_TRUE(columnIsEmpty(5));
    EXPECT_TRUE(columnIsEmpty(42));
    EXPECT_FALSE(columnIsEmpty(24));
}

}  // namespace
}  // namespace kelvaro
