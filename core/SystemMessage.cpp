#include "core/SystemMessage.h"

#include <QCoreApplication>

#include <mutex>

#include "core/Log.h"

namespace {

std::mutex handlerMutex;
SystemMessageHandler currentHandler;
SystemMessageHandler currentPresenter;

}  // namespace

void setSystemMessageHandler(SystemMessageHandler handler) {
    std::lock_guard lock(handlerMutex);
    currentHandler = std::move(handler);
}

void setSystemMessagePresenter(SystemMessageHandler presenter) {
    std::lock_guard lock(handlerMutex);
    currentPresenter = std::move(presenter);
}

void showSystemMessage(const QString& text, MessageIcon icon) {
    const QString title = QCoreApplication::applicationName();
    qCInfo(lcPlayer).noquote() << "message:" << text.trimmed();
    SystemMessageHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = currentHandler ? currentHandler : currentPresenter;
    }
    if (handler) {
        handler(title, text, icon);
    }
}
