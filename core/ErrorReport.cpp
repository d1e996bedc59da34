#include "core/ErrorReport.h"

#include "core/Exception.h"
#include "core/SystemMessage.h"

QString errorText(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    return own ? own->Message() : QString::fromUtf8(error.what());
}

void reportError(const std::exception& error) {
    reportErrorText(errorText(error));
}

void reportErrorText(const QString& text) {
    showSystemMessage(text, MessageIcon::Error);
}
