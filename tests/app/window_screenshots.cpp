// Writes screenshots of the window, its pages, a message and the tray menu as
// the X server shows them (the window's shape included):
//   window_screenshots <program-folder> <output-folder>
// Run on an X display: scripts/screenshots.sh.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "FormControls.h"
#include "PlayerWindow.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "app/widgets/TrayMenu.h"
#include "audio/DSound.h"
#include "core/SystemMessage.h"

namespace {

// The screen around `widget`, with a margin of the desktop.
bool save(QWidget* widget, const QString& path, int margin) {
    if (!QTest::qWaitForWindowExposed(widget)) {
        return false;
    }
    QTest::qWait(150);  // let the last paint reach the server
    const QRect r = widget->frameGeometry().adjusted(-margin, -margin, margin, margin);
    const QPixmap shot = widget->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    std::printf("%s\n", qPrintable(path));
    return shot.save(path);
}

// A copy of the program folder that the run may change (start-up rewrites the
// data files' tags): the data copied, the music and the help linked.
bool preparePrograms(const QString& from, const QString& to) {
    QDir(to).mkpath(QStringLiteral("DATA"));
    const QDir data(from + QStringLiteral("DATA"));
    for (const QString& name : data.entryList(QDir::Files)) {
        if (!QFile::copy(data.filePath(name), to + QStringLiteral("DATA/") + name)) {
            return false;
        }
    }
    return QFile::link(from + QStringLiteral("Music"), to + QStringLiteral("Music")) &&
           QFile::link(from + QStringLiteral("Help.htm"), to + QStringLiteral("Help.htm"));
}

}  // namespace

int main(int argc, char* argv[]) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdanel"));
    LoadDirectSoundLibrary();
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_screenshots <program-folder> <output-folder>\n");
        return 2;
    }
    const QString from = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    QTemporaryDir folder;
    if (!QDir().mkpath(out) || !preparePrograms(from, folder.path() + QLatin1Char('/'))) {
        std::fprintf(stderr, "window_screenshots: cannot prepare the program folder\n");
        return 1;
    }

    setMessageHandler([](const QString& text) { std::printf("message: %s\n", qPrintable(text)); });
    setSystemMessageHandler([](const QString&, const QString& text, MessageIcon) {
        std::printf("system message: %s\n", qPrintable(text));
    });
    PlayerWindow form(folder.path() + QLatin1Char('/'));
    form.show();
    constexpr int margin = 6;
    bool ok = save(&form, out + QStringLiteral("main-idle.png"), margin);

    control<QPushButton>(form, "Button1")->click();
    control<QCheckBox>(form, "CheckBox1")->click();
    control<QRadioButton>(form, "RadioButton3")->click();
    control<QSlider>(form, "TrackBar1")->setFocus();
    ok = save(&form, out + QStringLiteral("main-playing.png"), margin) && ok;

    control<QPushButton>(form, "Button10")->click();
    ok = save(&form, out + QStringLiteral("options.png"), margin) && ok;
    control<QPushButton>(form, "Button11")->click();
    ok = save(&form, out + QStringLiteral("about.png"), margin) && ok;
    control<QPushButton>(form, "Button1")->click();  // stop, on the hidden main page

    const auto dialog = makeMessageDialog(QStringLiteral("\n  No Music Files in PlayList ! \n"));
    dialog->show();
    ok = save(dialog.get(), out + QStringLiteral("message.png"), margin) && ok;
    dialog->hide();

    control<TLMDPopupMenu>(form, "LMDPopupMenu1")->popup(form.geometry().center());
    ok = save(control<TLMDPopupMenu>(form, "LMDPopupMenu1"), out + QStringLiteral("tray-menu.png"),
              margin) &&
         ok;
    control<TLMDPopupMenu>(form, "LMDPopupMenu1")->hide();
    return ok ? 0 : 1;
}
