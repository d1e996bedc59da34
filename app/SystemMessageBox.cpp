#include "app/SystemMessageBox.h"

#include <QMessageBox>

#include "core/SystemMessage.h"

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void installSystemMessageBox() {
    setSystemMessagePresenter([](const QString& title, const QString& text, MessageIcon icon) {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok);
        box.exec();
    });
}
