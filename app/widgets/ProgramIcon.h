// The program's icon, whose files are read only when a size is first drawn:
// the tray wants one small size, and the window's sizes are read once it
// has shown, so that neither holds the window back.
#pragma once

#include <QHash>
#include <QIconEngine>
#include <QList>
#include <QPixmap>

class ProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override { return false; }

    // The sizes of the files, in pixels, smallest first.
    static const QList<int>& sizes();

private:
    // The file of the smallest size that covers `edge`, or the largest.
    QPixmap file(int edge);

    QHash<int, QPixmap> read_;
};
