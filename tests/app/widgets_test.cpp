// The skinned controls: their images, faces, keyboard, mouse and tooltips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "MouseDrag.h"
#include "app/widgets/BrowseEdit.h"
#include "app/widgets/LinkLabel.h"
#include "app/widgets/Skin.h"
#include "app/widgets/SkinButton.h"
#include "app/widgets/SkinCheckBox.h"
#include "app/widgets/SkinRadioButton.h"
#include "app/widgets/SkinSlider.h"
#include "app/widgets/TitleStrip.h"

namespace {

struct ImageCase {
    const char* name;
    QSize size;
};

class SkinImage : public testing::TestWithParam<ImageCase> {};

TEST_P(SkinImage, ExistsAtItsSizeInBothDensities) {
    const ImageCase c = GetParam();
    const QPixmap one = skin::image(QString::fromLatin1(c.name));
    ASSERT_FALSE(one.isNull()) << c.name;
    EXPECT_EQ(one.deviceIndependentSize().toSize(), c.size) << c.name;
    const QString file = QString::fromLatin1(c.name).replace(' ', '_');
    const QPixmap two(QStringLiteral(":/skin/%1@2x.png").arg(file));
    EXPECT_EQ(two.size(), c.size * 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Skin, SkinImage,
    testing::Values(ImageCase{"skin", {371, 24}}, ImageCase{"back", {371, 322}},
                    ImageCase{"TrackBar", {26, 21}}, ImageCase{"Check", {78, 13}},
                    ImageCase{"Radio", {78, 13}}, ImageCase{"btn help 1", {15, 15}},
                    ImageCase{"btn help 2", {15, 15}}, ImageCase{"btn help 3", {15, 15}},
                    ImageCase{"btn min 1", {15, 15}}, ImageCase{"btn min 2", {15, 15}},
                    ImageCase{"btn min 3", {15, 15}}, ImageCase{"btn close 1", {15, 15}},
                    ImageCase{"btn close 2", {15, 15}}, ImageCase{"btn close 3", {15, 15}},
                    ImageCase{"btn start 1", {85, 45}}, ImageCase{"btn start 2", {85, 45}},
                    ImageCase{"btn start 3", {85, 45}}, ImageCase{"btn up", {91, 25}},
                    ImageCase{"btn over", {91, 25}}, ImageCase{"btn down", {91, 25}}));

TEST(Skin, UnknownImageIsNull) {
    EXPECT_TRUE(skin::image(QStringLiteral("no such")).isNull());
}

TEST(Skin, ProgramIconHasEverySize) {
    const QIcon icon = skin::programIcon();
    for (int px : {16, 24, 32, 48, 256}) {
        EXPECT_EQ(icon.pixmap(QSize(px, px)).size(), QSize(px, px)) << px;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(px, px))) << px;
    }
}

TEST(SkinButton, ShowsItsThreeFacesAndPaintsThemDifferently) {
    SkinButton button;
    button.resize(15, 15);
    button.setFaceNormal(QStringLiteral("btn close 1"));
    button.setFaceOver(QStringLiteral("btn close 2"));
    button.setFaceDown(QStringLiteral("btn close 3"));
    const QImage normal = button.grab().toImage();
    EXPECT_EQ(button.currentFace(), SkinButton::Face::Normal);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.currentFace(), SkinButton::Face::Over);
    const QImage over = button.grab().toImage();

    button.setDown(true);
    EXPECT_EQ(button.currentFace(), SkinButton::Face::Down);
    const QImage down = button.grab().toImage();
    button.setDown(false);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.currentFace(), SkinButton::Face::Normal);
    EXPECT_NE(normal, over);
    EXPECT_NE(over, down);
    EXPECT_NE(normal, down);
}

TEST(SkinButton, SpaceAndEnterClick) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SkinButton button;
        button.setText(QStringLiteral("Start"));
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        QTest::keyClick(&button, key);
        EXPECT_TRUE(clicks.count() == 1 || clicks.wait(2000)) << key;
        EXPECT_EQ(clicks.count(), 1) << key;
    }
}

TEST(SkinButton, ShowsItsTooltip) {
    QWidget window;
    window.resize(100, 60);
    auto* button = new SkinButton(&window);
    button->setGeometry(10, 10, 15, 15);
    button->setToolTip(QStringLiteral("Help"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Help"));
    QToolTip::hideText();
}

TEST(SkinCheckBox, ClickAnywhereAndSpaceToggle) {
    SkinCheckBox box;
    box.setText(QStringLiteral("Enable"));
    box.resize(65, 17);
    QSignalSpy clicks(&box, &QAbstractButton::clicked);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(50, 8));
    EXPECT_TRUE(box.isChecked());
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.isChecked());
    box.setChecked(true);
    EXPECT_EQ(clicks.count(), 2);  // setting it in code is no click
}

TEST(SkinCheckBox, GlyphFollowsTheState) {
    SkinCheckBox box;
    box.resize(65, 17);
    const QImage off = box.grab().toImage();
    box.setChecked(true);
    const QImage on = box.grab().toImage();
    box.setEnabled(false);
    const QImage disabled = box.grab().toImage();
    EXPECT_NE(off, on);
    EXPECT_NE(on, disabled);
}

TEST(SkinRadioButton, OneGroupAndUncheckableInCode) {
    QWidget panel;
    auto* first = new SkinRadioButton(&panel);
    auto* second = new SkinRadioButton(&panel);
    QSignalSpy clicks(first, &QAbstractButton::clicked);
    first->setChecked(true);
    second->setChecked(true);
    EXPECT_FALSE(first->isChecked());
    second->setChecked(false);
    EXPECT_FALSE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    first->setChecked(true);
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(second->autoExclusive());
}

TEST(SkinSlider, ArrowsPagesAndEndsMoveIt) {
    SkinSlider slider;
    slider.setRange(30, 100);
    slider.setValue(60);
    QSignalSpy changes(&slider, &QSlider::valueChanged);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(slider.value(), 61);
    QTest::keyClick(&slider, Qt::Key_Left);
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(slider.value(), 59);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(slider.value(), 100);
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_EQ(slider.value(), 30);
    EXPECT_EQ(changes.count(), 5);
}

TEST(SkinSlider, ClickJumpsAndDragFollowsTheMouse) {
    SkinSlider slider;
    slider.setRange(30, 100);
    slider.setValue(30);
    slider.resize(109, 25);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(108, 12));
    EXPECT_EQ(slider.value(), 100);
    EXPECT_EQ(slider.thumbRect().right(), 108);

    const QPoint grab = slider.thumbRect().center();
    QTest::mousePress(&slider, Qt::LeftButton, {}, grab);
    EXPECT_EQ(slider.value(), 100);  // pressing the thumb does not move it
    QMouseEvent move(QEvent::MouseMove, QPointF(grab.x() - 200, grab.y()),
                     slider.mapToGlobal(QPointF(grab.x() - 200, grab.y())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(slider.value(), 30);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(0, grab.y()));
    EXPECT_FALSE(slider.isSliderDown());
}

class BrowseEditTest : public testing::Test {
protected:
    void TearDown() override { BrowseEdit::setFolderPicker(nullptr); }
};

TEST_F(BrowseEditTest, ChosenFolderReplacesTheTextAndCancelKeepsIt) {
    BrowseEdit edit;
    edit.resize(332, 21);
    edit.setText(QStringLiteral("/old"));
    QString startedAt;
    QString answer = QStringLiteral("/home/user/Music");
    BrowseEdit::setFolderPicker([&](QWidget*, const QString& start) {
        startedAt = start;
        return answer;
    });
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    edit.browseButton()->click();
    EXPECT_EQ(edit.text(), QStringLiteral("/home/user/Music"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(startedAt, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));

    answer.clear();
    QTest::keyClick(&edit, Qt::Key_F4);
    EXPECT_EQ(edit.text(), QStringLiteral("/home/user/Music"));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(BrowseEditTest, TypingStillWorks) {
    BrowseEdit edit;
    QTest::keyClicks(&edit, QStringLiteral("/srv/tunes"));
    EXPECT_EQ(edit.text(), QStringLiteral("/srv/tunes"));
}

struct DragCase {
    const char* what;
    bool onStrip;
    QPoint by;
    bool moves;
};

class TitleStripDrag : public testing::TestWithParam<DragCase> {};

TEST_P(TitleStripDrag, OnlyTheStripMovesTheWindow) {
    const DragCase c = GetParam();
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(371, 346);
    auto* strip = new TitleStrip(&window);
    strip->setGeometry(0, 0, 371, 24);
    auto* body = new QWidget(&window);
    body->setGeometry(0, 24, 371, 322);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    dragOn(c.onStrip ? strip : static_cast<QWidget*>(body), QPoint(50, 10), c.by);
    EXPECT_EQ(window.pos(), c.moves ? start + c.by : start) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Window, TitleStripDrag,
    testing::Values(DragCase{"strip, far", true, {120, 45}, true},
                    DragCase{"strip, within the drag distance (a click)", true, {1, 1}, false},
                    DragCase{"body", false, {120, 45}, false}));

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST(LinkLabel, ClickAndKeysOpenTheAddress) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    LinkLabel link;
    link.setText(QStringLiteral("Verdanel help"));
    link.setUrl(QUrl::fromLocalFile(QStringLiteral("/opt/verdanel/Help.htm")));
    link.resize(136, 16);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(20, 8));
    QTest::keyClick(&link, Qt::Key_Return);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), QStringLiteral("/opt/verdanel/Help.htm"));
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace

#include "widgets_test.moc"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
