#include "app/widgets/ProgramIcon.h"

#include <QPaintDevice>
#include <QPainter>

const QList<int>& ProgramIconEngine::sizes() {
    static const QList<int> all{16, 24, 32, 48, 256};
    return all;
}

QPixmap ProgramIconEngine::file(int edge) {
    int chosen = sizes().last();
    for (int px : sizes()) {
        if (px >= edge) {
            chosen = px;
            break;
        }
    }
    auto found = read_.find(chosen);
    if (found == read_.end()) {
        // Read as a PNG by name: QIcon's own reading of a file first loads
        // every image plugin to learn its format.
        found =
            read_.insert(chosen, QPixmap(QStringLiteral(":/icons/verdanel-%1.png").arg(chosen)));
    }
    return *found;
}

QPixmap ProgramIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap ProgramIconEngine::scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) {
    const QSize wanted = size * scale;
    const QPixmap face = file(qMax(wanted.width(), wanted.height()));
    QPixmap fitted = face.size() == wanted || face.width() <= wanted.width()
                         ? face
                         : face.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(scale);
    return fitted;
}

void ProgramIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                              QIcon::State state) {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
}

QSize ProgramIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int edge = qMin(qMin(size.width(), size.height()), sizes().last());
    return {edge, edge};
}

QList<QSize> ProgramIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> all;
    for (int px : sizes()) {
        all << QSize(px, px);
    }
    return all;
}

QIconEngine* ProgramIconEngine::clone() const {
    return new ProgramIconEngine(*this);
}

QString ProgramIconEngine::key() const {
    return QStringLiteral("ProgramIconEngine");
}
