#include "MessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

std::function<void(const QString&)>& handler() {
    static std::function<void(const QString&)> h;
    return h;
}

}  // namespace

void setMessageHandler(std::function<void(const QString& text)> h) {
    handler() = std::move(h);
}

void showMessage(const QString& text) {
    if (handler()) {
        handler()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok);
    box.exec();
}
