#include "MusicDecoder.h"

#include "MediaError.h"
#include "MidiDecoder.h"
#include "SndFileDecoder.h"

#include <QFile>
#include <QFileInfo>

std::unique_ptr<MusicDecoder> openMusicDecoder(const QString& path, const QString& soundFont) {
    const QFileInfo info(path);
    if (!info.exists()) {
        throw cannotPlay(path, QStringLiteral("the file does not exist"));
    }
    if (info.isDir()) {
        throw cannotPlay(path, QStringLiteral("it is a folder"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw cannotPlay(path,
                         QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    }
    if (file.peek(4) == "MThd") {
        return openMidiDecoder(path, file.readAll(), soundFont);
    }
    file.close();
    return openSndFileDecoder(path);
}
