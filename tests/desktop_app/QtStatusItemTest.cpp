#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "desktop/app/QtStatusItem.h"

namespace kelvaro {
namespace {

QIcon plainIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(QColor(200, 200, 200));
    return QIcon(pixmap);
}

// The clip count is drawn on the tray icon itself, in its lower right corner, at every size a
// tray asks for; the rest of the icon stays as it was.
TEST(QtStatusItemTest, TheCountIsDrawnOnTheIconAtTraySizes) {
    const QIcon badged = QtStatusItem::badged(plainIcon(), QStringLiteral("128"));
    for (const int side : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(side);
        const QImage image = badged.pixmap(side, side).toImage();
        ASSERT_EQ(image.width(), side);
        EXPECT_EQ(image.pixelColor(1, 1), QColor(200, 200, 200));
        // The plate's colour and the figure's white both appear in the lower right quarter.
        bool plate = false;
        bool figure = false;
        for (int y = side / 2; y < side; ++y) {
            for (int x = side / 2; x < side; ++x) {
                const QColor c = image.pixelColor(x, y);
                plate = plate || (c.green() > c.red() + 40 && c.green() < 160);
                figure = figure || (c.red() > 210 && c.green() > 210 && c.blue() > 210);
            }
        }
        EXPECT_TRUE(plate);
        EXPECT_TRUE(figure);
    }
}

TEST(QtStatusItemTest, NoTitleLeavesTheIconAlone) {
    const QIcon icon = plainIcon();
    EXPECT_EQ(QtStatusItem::badged(icon, QString()).cacheKey(), icon.cacheKey());
}

}  // namespace
}  // namespace kelvaro
