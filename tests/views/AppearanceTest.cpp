#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>

#include "desktop/views/Palettes.h"
#include "desktop/views/QtAppearance.h"
#include "desktop/views/ViewStyle.h"
#include "desktop/views/WrappedText.h"

namespace kelvaro {
namespace {

TEST(Appearance, LightDarkAndTheDesktopsOwnPalette) {
    const QPalette desktop = QApplication::palette();
    QtAppearance appearance;
    appearance.setAppearance(AppearanceMode::dark);
    EXPECT_EQ(colorSchemeOf(QApplication::palette()), ColorScheme::dark);
    appearance.setAppearance(AppearanceMode::light);
    EXPECT_EQ(colorSchemeOf(QApplication::palette()), ColorScheme::light);
    appearance.setAppearance(AppearanceMode::followSystem);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktop.color(QPalette::Window));
}

TEST(Appearance, NamedColoursFollowTheScheme) {
    const Color secondary = Color::named(ColorRole::secondary);
    EXPECT_NE(resolveColor(secondary, ColorScheme::light),
              resolveColor(secondary, ColorScheme::dark));
    EXPECT_EQ(resolveColor(accentGreen.withOpacity(0.5), ColorScheme::dark),
              QColor::fromRgbF(0.11f, 0.62f, 0.46f, 0.5f));
    EXPECT_EQ(resolveColor(clearColor, ColorScheme::light).alpha(), 0);
}

// The preview window is sized by the measurer and drawn by the same layout, so it fits.
TEST(TextMeasurer, MeasuresLinesAndWrapsAtTheWidth) {
    QtTextMeasurer measurer;
    const double line = measurer.textHeight("a", TextFont::system, 12, 460);
    ASSERT_GT(line, 0);
    EXPECT_DOUBLE_EQ(measurer.textHeight("a\nb\nc", TextFont::system, 12, 460), 3 * line);
    EXPECT_DOUBLE_EQ(measurer.textHeight("a\n", TextFont::system, 12, 460), 2 * line);
    const std::string longLine(400, 'w');
    EXPECT_GT(measurer.textHeight(longLine, TextFont::system, 12, 460), 3 * line);
    EXPECT_GT(measurer.textHeight("int x;", TextFont::monospaced, 12, 460), 0);

    Font font;
    font.size = 12;
    EXPECT_DOUBLE_EQ(WrappedText(QString(400, u'w'), resolveFont(font), 460).height(),
                     measurer.textHeight(longLine, TextFont::system, 12, 460));
}

}  // namespace
}  // namespace kelvaro
