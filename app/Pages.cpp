// The window's pages and title buttons.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "ChangeEvent.h"
#include "TForm1.h"

void TForm1::Button10Click() {
    LMDNoteBook1->setCurrentWidget(LMDNoteBookPage4);
    MinButton->hide();
    OptionsOpen = true;
}

void TForm1::Button11Click() {
    LMDNoteBook1->setCurrentWidget(LMDNoteBookPage3);
    MinButton->hide();
    CloseButton->hide();
    HelpButton->hide();
}

void TForm1::LMDMMButton1Click() {
    if (Playlist.isEmpty()) {
        setCheckedInCode(CheckBox4, true, [this] { CheckBox4Change(); });
    }
    if (Playlist.isEmpty()) {
        setCheckedInCode(CheckBox2, false, [this] { CheckBox2Change(); });
    }
    const QString section = QStringLiteral("sys");
    const auto onOff = [](const QCheckBox* box) {
        return box->isChecked() ? QStringLiteral("On") : QStringLiteral("Off");
    };
    LMDIniCtrl1.WriteString(section, QStringLiteral("AutoPlay"), onOff(CheckBox3));
    LMDIniCtrl1.WriteString(section, QStringLiteral("DefaultMusic"), onOff(CheckBox4));
    LMDIniCtrl1.WriteString(section, QStringLiteral("CustomMusic"), onOff(CheckBox5));
    // An emptied field keeps the folder stored before.
    if (!PathEdit->text().isEmpty()) {
        LMDIniCtrl1.WriteString(section, QStringLiteral("MusicPath"), PathEdit->text());
    }
    OptionsOpen = false;
    LMDNoteBook1->setCurrentWidget(LMDNoteBookPage1);
    MinButton->show();
    CloseButton->show();
    HelpButton->show();
}

void TForm1::MinButtonClick() {
    MinimizeApplication();
}

// A program started from a menu runs in the home folder, so after the current
// folder the help document is looked for beside the program.
void TForm1::HelpButtonClick() {
    for (const QString& folder : {QDir::currentPath() + QLatin1Char('/'), InstallDir}) {
        const QFileInfo help(folder + QStringLiteral("Help.htm"));
        if (help.isFile()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(help.absoluteFilePath()));
            return;
        }
    }
}

void TForm1::CloseButtonClick() {
    CloseProg();
}
