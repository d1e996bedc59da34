#include "core/ErrorReport.h"

#include "core/Exception.h"
#include "core/SystemMessage.h"

void reportError(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    reportErrorText(own ? own->Message() : QString::fromUtf8(error.what()));
}

void reportErrorText(const QString& text) {
    showSystemMessage(text, MessageIcon::Error);
}
