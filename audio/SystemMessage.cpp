#include "SystemMessage.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <mutex>

namespace {

std::mutex handlerMutex;
SystemMessageHandler currentHandler;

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

void setSystemMessageHandler(SystemMessageHandler handler) {
    std::lock_guard lock(handlerMutex);
    currentHandler = std::move(handler);
}

void showSystemMessage(const QString& text, MessageIcon icon) {
    const QString title = QCoreApplication::applicationName();
    SystemMessageHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = currentHandler;
    }
    if (handler) {
        handler(title, text, icon);
        return;
    }
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok);
    box.exec();
}
