// The window on a real X display: its shape and place, the strip that drags
// it, the title buttons and pages, the help document and the message box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "FormControls.h"
#include "MouseDrag.h"
#include "PlayerWindow.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class Window : public testing::Test {
protected:
    void SetUp() override {
        setMessageHandler([this](const QString& text) { messages << text; });
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
        form = makeForm(folder.path());
    }
    void TearDown() override {
        form.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        setMessageHandler(nullptr);
    }
    void showForm() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    ProgramFolder folder;
    QStringList messages;
    UrlCatcher urls;
    std::unique_ptr<TForm1> form;
};

QPoint screenCentre() {
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

TEST_F(Window, BorderlessFixedSizeAndCentredWhenFirstShown) {
    showForm();
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->size(), QSize(371, 346));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const QPoint off = form->geometry().center() - screenCentre();
    EXPECT_LE(off.manhattanLength(), 2);
    EXPECT_EQ(control<QStackedWidget>(*form, "LMDNoteBook1")->currentWidget(),
              control<QWidget>(*form, "LMDNoteBookPage1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Verdanel"));
}

struct Pixel {
    QPoint at;
    bool inside;
};

// The leftmost column and the four-pixel staircase of the top corners are cut away.
const Pixel ShapePixels[] = {
    {{0, 0}, false},   {{3, 0}, false},   {{4, 0}, true},    {{366, 0}, true},   {{367, 0}, false},
    {{2, 1}, false},   {{3, 1}, true},    {{367, 1}, true},  {{368, 1}, false},  {{1, 2}, false},
    {{2, 2}, true},    {{368, 2}, true},  {{369, 2}, false}, {{0, 3}, false},    {{1, 3}, true},
    {{369, 3}, true},  {{370, 3}, false}, {{0, 4}, false},   {{1, 4}, true},     {{370, 4}, true},
    {{0, 200}, false}, {{1, 200}, true},  {{0, 345}, false}, {{370, 345}, true},
};

TEST_F(Window, CutToItsShapeOnTheScreen) {
    for (const Pixel& p : ShapePixels) {
        EXPECT_EQ(form->mask().contains(p.at), p.inside) << p.at.x() << "," << p.at.y();
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect place = form->geometry();
    const QImage desktop = screen->grabWindow(0, place.x(), place.y(), 371, 346).toImage();
    showForm();
    ASSERT_EQ(form->geometry(), place);
    const QImage drawn = form->grab().toImage();
    QImage shown;
    // The server shows the window once its first paint has arrived.
    const bool painted = QTest::qWaitFor([&] {
        shown = screen->grabWindow(0, place.x(), place.y(), 371, 346).toImage();
        return shown.pixel(200, 300) == drawn.pixel(200, 300) &&
               shown.pixel(1, 3) == drawn.pixel(1, 3);
    });
    ASSERT_TRUE(painted);
    for (const Pixel& p : ShapePixels) {
        const QImage& expected = p.inside ? drawn : desktop;
        EXPECT_EQ(shown.pixel(p.at), expected.pixel(p.at))
            << p.at.x() << "," << p.at.y() << (p.inside ? " inside" : " outside");
    }
}

struct DragCase {
    const char* what;
    QWidget* (*target)(TForm1&);
    QPoint from;
    QPoint by;
    bool moves;
};

class WindowDrag : public Window, public testing::WithParamInterface<DragCase> {};

TEST_P(WindowDrag, OnlyTheTitleStripMovesTheWindow) {
    const DragCase& c = GetParam();
    showForm();
    const QPoint start = form->pos();
    dragOn(c.target(*form), c.from, c.by);
    EXPECT_EQ(form->pos(), c.moves ? start + c.by : start) << c.what;
    EXPECT_TRUE(urls.opened.isEmpty()) << c.what;
    EXPECT_FALSE(form->isTerminated()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowDrag,
    testing::Values(
        DragCase{"strip",
                 [](TForm1& f) -> QWidget* { return control<QWidget>(f, "CoolForm1"); },
                 {60, 12},
                 {-150, 90},
                 true},
        DragCase{"strip, a click",
                 [](TForm1& f) -> QWidget* { return control<QWidget>(f, "CoolForm1"); },
                 {60, 12},
                 {1, 1},
                 false},
        DragCase{"body",
                 [](TForm1& f) -> QWidget* { return control<QWidget>(f, "LMDBackPanel1"); },
                 {60, 12},
                 {-150, 90},
                 false},
        DragCase{"scene title",
                 [](TForm1& f) -> QWidget* { return control<QLabel>(f, "LMDLabelFill1"); },
                 {60, 12},
                 {-150, 90},
                 false},
        DragCase{"title button",
                 [](TForm1& f) -> QWidget* { return control<QPushButton>(f, "HelpButton"); },
                 {7, 7},
                 {-150, 90},
                 false}));

TEST_F(Window, TitleButtonsHaveTheirFacesAndHints) {
    const struct {
        SkinButton* button;
        const char* hint;
        const char* face;
        QRect geometry;
    } buttons[] = {
        {control<SkinButton>(*form, "HelpButton"), "Help", "btn help", {300, 5, 15, 15}},
        {control<SkinButton>(*form, "MinButton"), "Hide", "btn min", {329, 5, 15, 15}},
        {control<SkinButton>(*form, "CloseButton"), "Close", "btn close", {346, 5, 15, 15}}};
    for (const auto& b : buttons) {
        const QString face = QString::fromLatin1(b.face);
        EXPECT_EQ(b.button->toolTip(), QString::fromLatin1(b.hint));
        EXPECT_EQ(b.button->faceNormal(), face + QStringLiteral(" 1"));
        EXPECT_EQ(b.button->faceOver(), face + QStringLiteral(" 2"));
        EXPECT_EQ(b.button->faceDown(), face + QStringLiteral(" 3"));
        EXPECT_EQ(b.button->geometry(), b.geometry);
    }
}

TEST_F(Window, HideMinimisesAndCloseEndsThroughCloseProg) {
    showForm();
    control<QPushButton>(*form, "MinButton")->click();
    // Minimised to the taskbar, or hidden into the tray where there is one.
    EXPECT_TRUE(form->isMinimized() || !form->isVisible());
    control<QPushButton>(*form, "CloseButton")->click();
    EXPECT_TRUE(form->isTerminated());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("Sonvire.INI"))).isFile());
    // CloseProg told the application to end: one loop that runs and ends lets
    // later loops (a modal message) run again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(Window, EveryControlHasANameForScreenReaders) {
    const std::pair<QWidget*, const char*> named[] = {
        {control<QPushButton>(*form, "HelpButton"), "Help"},
        {control<QPushButton>(*form, "MinButton"), "Hide"},
        {control<QPushButton>(*form, "CloseButton"), "Close"},
        {control<QSlider>(*form, "TrackBar1"), "Volume"},
        {control<QCheckBox>(*form, "CheckBox2"), "Enable background music"},
        {control<QCheckBox>(*form, "CheckBox1"), "Enable auto-off timer"},
        {control<QRadioButton>(*form, "RadioButton3"), "Auto-off after 1 hour"},
        {control<QCheckBox>(*form, "CheckBox3"), "Auto Play and Hide on Program Start"},
        {control<QLineEdit>(*form, "PathEdit"), "Location of Custom Music Files"},
        {control<QPushButton>(*form, "Button1"), "Start"},
        {control<QPushButton>(*form, "Button9"), "Relaxed Heartbeat"},
    };
    for (const auto& [widget, name] : named) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(name));
    }
    // The playlist count is read as the count.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control<QLabel>(*form, "Label17"))
                  ->text(QAccessible::Name),
              control<QLabel>(*form, "Label17")->text());
    // Every control of every page has a name.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        const QAccessible::Role role = a ? a->role() : QAccessible::NoRole;
        if (role == QAccessible::Button || role == QAccessible::CheckBox ||
            role == QAccessible::RadioButton || role == QAccessible::Slider ||
            role == QAccessible::EditableText) {
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
        }
    }
}

TEST_F(Window, KeysChooseScenesOpenHelpAndClose) {
    writeFile(folder.file(QStringLiteral("Help.htm")), "<html></html>");
    showForm();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QPushButton* scenes[] = {
        control<QPushButton>(*form, "Button2"), control<QPushButton>(*form, "Button3"),
        control<QPushButton>(*form, "Button4"), control<QPushButton>(*form, "Button5"),
        control<QPushButton>(*form, "Button6"), control<QPushButton>(*form, "Button7"),
        control<QPushButton>(*form, "Button8"), control<QPushButton>(*form, "Button9")};
    const auto checkedScene = [&] {
        int checked = 0;
        for (int n = 1; n <= 8; ++n) {
            if (scenes[n - 1]->isChecked()) {
                checked = checked == 0 ? n : -1;
            }
        }
        return checked;
    };
    EXPECT_EQ(checkedScene(), 1);
    QTest::keyClick(form.get(), Qt::Key_3);
    EXPECT_EQ(form->core().currentScene(), 3);
    EXPECT_EQ(checkedScene(), 3);
    EXPECT_EQ(control<SkinButton>(*form, "Button4")->currentFace(), SkinButton::Face::Down);
    QAccessibleInterface* selected =
        QAccessible::queryAccessibleInterface(control<QPushButton>(*form, "Button4"));
    EXPECT_EQ(selected->role(), QAccessible::RadioButton);
    EXPECT_TRUE(selected->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(control<QPushButton>(*form, "Button2"))
                     ->state()
                     .checked);
    // A click on the selected scene keeps it selected; a click on another moves the mark.
    control<QPushButton>(*form, "Button4")->click();
    EXPECT_EQ(checkedScene(), 3);
    control<QPushButton>(*form, "Button9")->click();
    EXPECT_EQ(checkedScene(), 8);
    QTest::keyClick(form.get(), Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(checkedScene(), 2);
    // Off the main page the digits choose nothing.
    control<QPushButton>(*form, "Button10")->click();
    QTest::keyClick(form.get(), Qt::Key_5);
    EXPECT_EQ(form->core().currentScene(), 2);
    control<QPushButton>(*form, "LMDMMButton2")->click();

    QTest::keyClick(form.get(), Qt::Key_F1);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0].fileName(), QStringLiteral("Help.htm"));

    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(form->isTerminated());
    QFile ini(folder.file(QStringLiteral("Sonvire.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Selection=2\n"));
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

struct PageStep {
    const char* action;
    QAbstractButton* (*button)(TForm1&);
    QWidget* (*page)(TForm1&);
    bool help, hide, close, optionsOpen;
};

QAbstractButton* options(TForm1& f) {
    return control<QPushButton>(f, "Button10");
}
QAbstractButton* about(TForm1& f) {
    return control<QPushButton>(f, "Button11");
}
QAbstractButton* aboutOk(TForm1& f) {
    return control<QPushButton>(f, "LMDMMButton1");
}
QAbstractButton* optionsOk(TForm1& f) {
    return control<QPushButton>(f, "LMDMMButton2");
}
QWidget* mainPage(TForm1& f) {
    return control<QWidget>(f, "LMDNoteBookPage1");
}
QWidget* aboutPage(TForm1& f) {
    return control<QWidget>(f, "LMDNoteBookPage3");
}
QWidget* optionsPage(TForm1& f) {
    return control<QWidget>(f, "LMDNoteBookPage4");
}

TEST_F(Window, PagesAndTitleButtonsFollowTheNavigation) {
    const PageStep steps[] = {
        {"Options", options, optionsPage, true, false, true, true},
        {"About", about, aboutPage, false, false, false, true},
        {"OK on About", aboutOk, mainPage, true, true, true, false},
        {"Options again", options, optionsPage, true, false, true, true},
        {"OK on Options", optionsOk, mainPage, true, true, true, false},
    };
    showForm();
    for (const PageStep& s : steps) {
        s.button(*form)->click();
        EXPECT_EQ(control<QStackedWidget>(*form, "LMDNoteBook1")->currentWidget(), s.page(*form))
            << s.action;
        EXPECT_EQ(control<QPushButton>(*form, "HelpButton")->isVisible(), s.help) << s.action;
        EXPECT_EQ(control<QPushButton>(*form, "MinButton")->isVisible(), s.hide) << s.action;
        EXPECT_EQ(control<QPushButton>(*form, "CloseButton")->isVisible(), s.close) << s.action;
        EXPECT_EQ(form->core().optionsOpen(), s.optionsOpen) << s.action;
    }
}

TEST_F(Window, AboutPageTextsAndLink) {
    EXPECT_EQ(control<QLabel>(*form, "Label8")->text(), QStringLiteral("Verdanel"));
    EXPECT_EQ(control<QLabel>(*form, "Label11")->text(), QStringLiteral("Version: 1.0 "));
    EXPECT_EQ(control<QLabel>(*form, "Label12")->text(),
              QStringLiteral("For new releases and information visit our web site:"));
    EXPECT_FALSE(control<QLabel>(*form, "Label10")->text().isEmpty());
    // By default the link opens the help document beside the program.
    EXPECT_EQ(control<LinkLabel>(*form, "psvWebLabel2")->url(),
              QUrl::fromLocalFile(folder.file("Help.htm")));
    QTest::mouseClick(control<LinkLabel>(*form, "psvWebLabel2"), Qt::LeftButton, {}, QPoint(20, 8));
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(folder.file("Help.htm")));
}

TEST_F(Window, FontsAtTheirPixelSizes) {
    const struct {
        QWidget* widget;
        int pixels;
        bool bold;
    } fonts[] = {{control<QLabel>(*form, "Label1"), 13, false},
                 {control<QPushButton>(*form, "Button2"), 13, false},
                 {control<QCheckBox>(*form, "CheckBox4"), 13, false},
                 {control<QPushButton>(*form, "Button1"), 16, false},
                 {control<QLabel>(*form, "LMDLabelFill1"), 37, true},
                 {control<QLabel>(*form, "Label8"), 24, false}};
    for (const auto& f : fonts) {
        const QFontInfo info(f.widget->font());
        EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"))
            << f.widget->objectName().toStdString();
        EXPECT_EQ(info.pixelSize(), f.pixels) << f.widget->objectName().toStdString();
        EXPECT_EQ(info.bold(), f.bold) << f.widget->objectName().toStdString();
    }
}

struct HelpCase {
    const char* what;
    bool inCurrentFolder;
    bool inProgramFolder;
    int opened;  // 0: nothing, 1: the current folder's, 2: the program folder's
};

class HelpLookup : public Window, public testing::WithParamInterface<HelpCase> {
protected:
    void TearDown() override {
        QDir::setCurrent(previous);
        Window::TearDown();
    }
    QString previous = QDir::currentPath();
};

TEST_P(HelpLookup, CurrentFolderFirstThenTheProgramFolder) {
    const HelpCase& c = GetParam();
    QTemporaryDir current;
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    const QString here = current.path() + QStringLiteral("/Help.htm");
    const QString beside = folder.file(QStringLiteral("Help.htm"));
    if (c.inCurrentFolder) {
        writeFile(here, "<html></html>");
    }
    if (c.inProgramFolder) {
        writeFile(beside, "<html></html>");
    }
    const qsizetype messagesBefore = messages.size();
    control<QPushButton>(*form, "HelpButton")->click();
    EXPECT_EQ(messages.size(), messagesBefore) << c.what;  // never a message
    if (c.opened == 0) {
        EXPECT_TRUE(urls.opened.isEmpty()) << c.what;
    } else {
        ASSERT_EQ(urls.opened.size(), 1) << c.what;
        EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(c.opened == 1 ? here : beside)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, HelpLookup,
                         testing::Values(HelpCase{"in both", true, true, 1},
                                         HelpCase{"beside the program only", false, true, 2},
                                         HelpCase{"in the current folder only", true, false, 1},
                                         HelpCase{"nowhere", false, false, 0}));

TEST(MessageDialog, StyledWithOneOkAndNoIcon) {
    const QString text = QStringLiteral("\n  No Music Files in PlayList ! \n");
    const auto dialog = makeMessageDialog(text);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Verdanel"));
    const auto labels = dialog->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);  // the text; no icon
    const QLabel* message = labels.first();
    EXPECT_EQ(message->text(), text);
    EXPECT_EQ(message->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(message->font().pixelSize(), 16);
    EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(0x0F, 0x47, 0x66));
    const auto buttons = dialog->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("OK"));

    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_LE((dialog->frameGeometry().center() - screenCentre()).manhattanLength(), 2);
    const QImage look = dialog->grab().toImage();
    EXPECT_EQ(QColor(look.pixel(2, 2)), QColor(0xD5, 0xED, 0xFF));
    EXPECT_EQ(QColor(look.pixel(2, look.height() - 3)), QColor(0xD5, 0xED, 0xFF));
}

TEST(MessageDialog, ShowMessageWaitsForOk) {
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->findChild<QLabel*>()->text();
            dialog->findChild<QAbstractButton*>()->click();
        }
    });
    poll.start(10);
    showMessage(QStringLiteral("\n  Error Sound Data Not Found ! \n"));
    EXPECT_EQ(shown, QStringLiteral("\n  Error Sound Data Not Found ! \n"));
}

}  // namespace

#include "window_test.moc"
