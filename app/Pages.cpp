// The window's pages and title buttons.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/TForm1.h"
#include "app/Translations.h"
#include "player/PlayerCore.h"

void TForm1::Button10Click() {
    LMDNoteBook1->setCurrentWidget(LMDNoteBookPage4);
    MinButton->hide();
    Player->openOptions();
}

void TForm1::Button11Click() {
    LMDNoteBook1->setCurrentWidget(LMDNoteBookPage3);
    MinButton->hide();
    CloseButton->hide();
    HelpButton->hide();
}

void TForm1::LMDMMButton1Click() {
    Player->confirmOptions();
    LMDNoteBook1->setCurrentWidget(LMDNoteBookPage1);
    MinButton->show();
    CloseButton->show();
    HelpButton->show();
}

void TForm1::MinButtonClick() {
    MinimizeApplication();
}

// A program started from a menu runs in the home folder, so after the current
// folder the help document is looked for beside the program; the one in the
// user's language first, wherever it is.
void TForm1::HelpButtonClick() {
    for (const QString& name : helpFileNames()) {
        for (const QString& folder :
             {QDir::currentPath() + QLatin1Char('/'), Player->installDir()}) {
            const QFileInfo help(folder + name);
            if (help.isFile()) {
                QDesktopServices::openUrl(QUrl::fromLocalFile(help.absoluteFilePath()));
                return;
            }
        }
    }
}

void TForm1::CloseButtonClick() {
    CloseProg();
}
