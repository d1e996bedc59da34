#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "app/widgets/TrayMenu.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "tray_menu_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdanel"));
    return *app;
}

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// A pixel whose blue clearly outweighs its red: the dark blue text, or the
// text's anti-aliased edges over the gradient.
bool textLike(QColor c) {
    return c.blue() - c.red() > 120 && c.red() < 90;
}

TEST(TrayMenu, PaintsTheSideBarWithTheNameBesideTheItems) {
    application();
    TLMDPopupMenu menu;
    for (const char* caption : {"Show", "Start", "Stop", "Music On", "Music Off"}) {
        menu.addAction(QString::fromLatin1(caption));
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("Close"));
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    const QImage image = menu.grab().toImage();
    ASSERT_GT(image.height(), 80);

    for (QAction* action : menu.actions()) {
        EXPECT_GE(menu.actionGeometry(action).left(), TLMDPopupMenu::kBarWidth)
            << qPrintable(action->text());
    }
    // Gradient from light blue at the bottom to white at the top, seen in a
    // column the text does not reach.
    EXPECT_TRUE(near(image.pixelColor(0, image.height() - 1), QColor(0x9B, 0xD0, 0xFF), 8));
    EXPECT_TRUE(near(image.pixelColor(0, 0), Qt::white, 8));

    // The name, written upwards from the bottom, lies in the bar's lower part.
    int textPixels = 0;
    int lowestTextRow = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < TLMDPopupMenu::kBarWidth; ++x) {
            if (textLike(image.pixelColor(x, y))) {
                ++textPixels;
                lowestTextRow = y;
            }
        }
    }
    EXPECT_GT(textPixels, 40);
    EXPECT_GT(lowestTextRow, image.height() - 12);
    // Nothing of the bar spills over into the items.
    for (int y = 0; y < image.height(); ++y) {
        ASSERT_FALSE(textLike(image.pixelColor(TLMDPopupMenu::kBarWidth + 1, y))) << y;
    }
}

}  // namespace
