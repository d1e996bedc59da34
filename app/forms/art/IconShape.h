// The program icon, drawn on a 256 x 256 canvas. app/forms/verdanel.svg is the
// same drawing as a scalable file: keep the two in step.
#pragma once

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Palette.h"

namespace art {

inline constexpr int iconSizes[] = {16, 24, 32, 48, 256};

inline QPainterPath leafPath() {
    QPainterPath leaf;
    leaf.moveTo(62, 194);
    leaf.cubicTo(56, 116, 112, 58, 206, 50);
    leaf.cubicTo(212, 140, 154, 200, 62, 194);
    leaf.closeSubpath();
    return leaf;
}

// The leaf alone, also used on the title strip.
inline void drawLeaf(QPainter& p) {
    QLinearGradient g(62, 194, 206, 50);
    g.setColorAt(0, leafDark);
    g.setColorAt(1, leafLight);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(leafPath());
    QPainterPath vein;
    vein.moveTo(70, 186);
    vein.cubicTo(96, 140, 136, 104, 186, 72);
    p.setPen(QPen(QColor(0xF2, 0xFF, 0xEE), 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(vein);
}

inline void drawIcon(QPainter& p) {
    QPainterPath disc;
    disc.addEllipse(QPointF(128, 128), 120, 120);
    QLinearGradient water(0, 8, 0, 248);
    water.setColorAt(0, QColor(0x2A, 0x86, 0xB8));
    water.setColorAt(1, deep);
    p.setPen(Qt::NoPen);
    p.fillPath(disc, water);
    p.save();
    p.setClipPath(disc);
    QPainterPath wave;
    wave.moveTo(0, 186);
    wave.cubicTo(44, 164, 86, 206, 128, 186);
    wave.cubicTo(170, 166, 212, 206, 256, 186);
    wave.lineTo(256, 256);
    wave.lineTo(0, 256);
    wave.closeSubpath();
    p.fillPath(wave, pale);
    p.restore();
    drawLeaf(p);
    p.setPen(QPen(QColor(0x0A, 0x35, 0x50), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(128, 128), 120, 120);
}

}  // namespace art
