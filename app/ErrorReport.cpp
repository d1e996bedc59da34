#include "ErrorReport.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

#include "Exception.h"

namespace {

std::function<void(const QString&)>& handler() {
    static std::function<void(const QString&)> h;
    return h;
}

}  // namespace

void setErrorReportHandler(std::function<void(const QString& text)> h) {
    handler() = std::move(h);
}

void reportErrorText(const QString& text) {
    if (handler()) {
        handler()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok);
    box.exec();
}

void reportError(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    reportErrorText(own ? own->Message() : QString::fromUtf8(error.what()));
}
