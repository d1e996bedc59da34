#include "app/MessageLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "app/MessageBox.h"
#include "core/SystemMessage.h"

namespace {

QString iconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QStringLiteral("warning");
        case MessageIcon::Error:
            return QStringLiteral("error");
        case MessageIcon::None:
            break;
    }
    return QStringLiteral("none");
}

void append(const QString& path, QStringList fields) {
    for (QString& field : fields) {
        field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        field.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }
}

}  // namespace

void logMessagesFromEnvironment() {
    const QString path = qEnvironmentVariable("VERDANEL_MESSAGE_LOG");
    if (path.isEmpty()) {
        return;
    }
    setMessageHandler([path](const QString& text) {
        append(path, {QStringLiteral("player"), QCoreApplication::applicationName(), text});
    });
    setSystemMessageHandler([path](const QString& title, const QString& text, MessageIcon icon) {
        append(path, {QStringLiteral("system"), iconName(icon), title, text});
    });
}
