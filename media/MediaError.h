#pragma once

#include "core/Exception.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QString>

// Raised when the media player cannot open or play a file.
VERDANEL_DECLARE_EXCEPTION(EMCIDeviceError, Exception)

// "Cannot play <file>: <reason>" keeps every media error in one readable form.
// Every such error passes here, so here it is logged.
inline EMCIDeviceError cannotPlay(const QString& path, const QString& reason) {
    EMCIDeviceError error(
        QCoreApplication::translate("MediaError", "Cannot play \"%1\": %2.").arg(path, reason));
    qCWarning(lcMedia).noquote() << error.Message();
    return error;
}
