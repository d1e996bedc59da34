// The borderless skinned window: its shape, place, fonts and colours, and the
// About page's link.
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <utility>

#include "app/TForm1.h"
#include "app/Translations.h"
#include "app/TrayIcon.h"
#include "app/widgets/GradientLabel.h"
#include "app/widgets/Skin.h"
#include "core/ErrorReport.h"

namespace {

const QColor CaptionColour(0x0F, 0x47, 0x66);
const QColor LabelColour(0x12, 0x5A, 0x81);

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// Liberation Sans runs wider than the fonts the layout was drawn for: a label
// whose caption does not fit grows to both sides, as an auto-sized label grows.
void fitLabels(const QWidget* page) {
    for (QLabel* label : page->findChildren<QLabel*>()) {
        const int missing = label->sizeHint().width() - label->width();
        if (missing > 0 && !qobject_cast<GradientLabel*>(label)) {
            label->setGeometry(
                label->geometry().adjusted(-missing / 2, 0, missing - missing / 2, 0));
        }
    }
}

// Rounded top corners (a four-pixel staircase); the leftmost column is left out.
QRegion windowRegion() {
    QRegion region;
    for (const QRect& r : {QRect(QPoint(4, 0), QPoint(366, 0)), QRect(QPoint(3, 1), QPoint(367, 1)),
                           QRect(QPoint(2, 2), QPoint(368, 2)), QRect(QPoint(1, 3), QPoint(369, 3)),
                           QRect(QPoint(1, 4), QPoint(371, 345))}) {
        region += r;
    }
    return region;
}

// The help document in the user's language where the folder has it.
QString helpDocumentIn(const QString& folder) {
    const QStringList names = helpFileNames();
    for (const QString& name : names) {
        if (QFileInfo(folder + name).isFile()) {
            return name;
        }
    }
    return names.last();
}

}  // namespace

void TForm1::setUpWindow(const QString& installDir) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The taskbar and the window list show the window's title: the
    // application's, as the tray does.
    setWindowTitle(QCoreApplication::applicationName());
    setMask(windowRegion());

    setFont(skin::font(13));
    Button1->setFont(skin::font(16));
    LMDLabelFill1->setFont(skin::font(37, true));
    Label8->setFont(skin::font(24));
    setTextColour(LMDNoteBookPage1, CaptionColour);
    setTextColour(LMDNoteBookPage3, LabelColour);
    setTextColour(LMDNoteBookPage4, LabelColour);
    for (QWidget* w : {static_cast<QWidget*>(Button11), static_cast<QWidget*>(CheckBox3),
                       static_cast<QWidget*>(CheckBox4), static_cast<QWidget*>(CheckBox5)}) {
        setTextColour(w, CaptionColour);
    }

    const QString folder = installDir.isEmpty()
                               ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                               : installDir;
    const QString address = QStringLiteral(VERDANEL_WEB_ADDRESS);
    const QUrl url =
        address.isEmpty() ? QUrl::fromLocalFile(folder + helpDocumentIn(folder)) : QUrl(address);
    psvWebLabel2->setUrl(url);

    Button1->setFocus();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// A text field reads the fonts as it is made, a link's caption is laid out
// as it is set, and fitting the labels measures their captions: the first
// use of the fonts costs more than all else the window needs, and is left
// to come after the map. So is the tray icon's registration with the tray.
void TForm1::finishWindow() {
    if (PathEdit) {
        return;
    }
    abfTrayIcon1->setVisible(true);
    const QUrl help = psvWebLabel2->url();
    psvWebLabel2->setText(help.isLocalFile() ? tr("Verdanel Help") : help.host());
    PathEdit = new BrowseEdit(LMDNoteBookPage4);
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    PathEdit->setGeometry(21, 208, 332, 21);
    PathEdit->setText(Player->customFolder());
    // Its place among the options, as a user tabs through them.
    QWidget::setTabOrder(CheckBox5, PathEdit);
    QWidget::setTabOrder(PathEdit->browseButton(), LMDMMButton2);
    namePathEdit();
    connect(PathEdit, &QLineEdit::textChanged, this, handled(this, &TForm1::PathEditChange));
    PathEdit->show();
    for (const QWidget* page : {LMDNoteBookPage1, LMDNoteBookPage3, LMDNoteBookPage4}) {
        fitLabels(page);
    }
}

// Once the first frame is on screen: what the window and the desktop need
// only after it, so that it does not hold the window back.
void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!std::exchange(firstFramePainted_, true)) {
        QTimer::singleShot(0, this, [this] {
            // The desktop is given every size: all are read here.
            setWindowIcon(skin::programIcon());
            runHandler([this] { Player->finishStartUp(); });
        });
    }
}
