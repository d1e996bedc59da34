// The window's pages and title buttons.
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
    OptionsOpen = false;
    LMDNoteBook1->setCurrentWidget(LMDNoteBookPage1);
    MinButton->show();
    CloseButton->show();
    HelpButton->show();
}

void TForm1::MinButtonClick() {
    MinimizeApplication();
}

void TForm1::HelpButtonClick() {}

void TForm1::CloseButtonClick() {
    CloseProg();
}
