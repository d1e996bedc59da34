#include "app/widgets/GradientLabel.h"

#include <QLinearGradient>
#include <QPainter>

#include "app/widgets/Skin.h"

GradientLabel::GradientLabel(QWidget* parent) : QLabel(parent) {
    setFont(skin::font(37, true));
    setAlignment(Qt::AlignCenter);
}

void GradientLabel::setFillColor(const QColor& colour) {
    fill_ = colour;
    update();
}

void GradientLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, width(), 0);
    QColor clear = fill_;
    clear.setAlpha(0);
    band.setColorAt(0, clear);
    band.setColorAt(0.2, fill_);
    band.setColorAt(0.8, fill_);
    band.setColorAt(1, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 4, 0, -4), 8, 8);
    p.setFont(font());
    // A light halo under the text keeps it readable on any background.
    p.setPen(QColor(0xFF, 0xFF, 0xFF, 200));
    p.drawText(rect().translated(1, 1), static_cast<int>(alignment()), text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), static_cast<int>(alignment()), text());
}
