// The tray icon and its menu.
#include "TForm1.h"

void TForm1::Show1Click() {
    showNormal();
}

void TForm1::abfTrayIcon1DblClick() {
    showNormal();
}

void TForm1::CloseClick() {
    CloseProg();
}
