#include "app/widgets/Skin.h"

#include "app/widgets/ProgramIcon.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>

namespace skin {

namespace {

QString resourcePath(const QString& name, bool doubleSize) {
    return QStringLiteral(":/skin/") + QString(name).replace(' ', '_') +
           (doubleSize ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

bool highDensity() {
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
}

}  // namespace

QPixmap image(const QString& name) {
    const bool doubleSize = highDensity() && QFile::exists(resourcePath(name, true));
    const QString path = resourcePath(name, doubleSize);
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path)) {
        pixmap.setDevicePixelRatio(doubleSize ? 2.0 : 1.0);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

QPixmap frame(const QString& strip, int index, int frameWidth) {
    const QPixmap all = image(strip);
    const qreal ratio = all.devicePixelRatio();
    QPixmap one =
        all.copy(qRound(index * frameWidth * ratio), 0, qRound(frameWidth * ratio), all.height());
    one.setDevicePixelRatio(ratio);
    return one;
}

void drawStretched(QPainter& painter, const QRect& target, const QPixmap& face, int margin) {
    const qreal ratio = face.devicePixelRatio();
    const QSizeF size = face.deviceIndependentSize();
    if (size.toSize() == target.size()) {
        painter.drawPixmap(target.topLeft(), face);
        return;
    }
    const qreal m = margin;
    // Column and row edges of the nine pieces, in the face and in the target.
    const qreal sx[] = {0, m, size.width() - m, size.width()};
    const qreal sy[] = {0, m, size.height() - m, size.height()};
    const qreal tx[] = {0, m, target.width() - m, qreal(target.width())};
    const qreal ty[] = {0, m, target.height() - m, qreal(target.height())};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF to(target.left() + tx[col], target.top() + ty[row], tx[col + 1] - tx[col],
                            ty[row + 1] - ty[row]);
            const QRectF from(sx[col] * ratio, sy[row] * ratio, (sx[col + 1] - sx[col]) * ratio,
                              (sy[row + 1] - sy[row]) * ratio);
            if (!to.isEmpty() && !from.isEmpty()) {
                painter.drawPixmap(to, face, from);
            }
        }
    }
}

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

QFont font(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

}  // namespace skin
