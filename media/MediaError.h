#pragma once

#include "Exception.h"

#include <QString>

// Raised when the media player cannot open or play a file.
VERDANEL_DECLARE_EXCEPTION(EMCIDeviceError, Exception)

// "Cannot play <file>: <reason>" keeps every media error in one readable form.
inline EMCIDeviceError cannotPlay(const QString& path, const QString& reason) {
    return EMCIDeviceError(QStringLiteral("Cannot play \"%1\": %2.").arg(path, reason));
}
