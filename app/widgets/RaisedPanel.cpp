#include "app/widgets/RaisedPanel.h"

#include <QPainter>

RaisedPanel::RaisedPanel(QWidget* parent) : QFrame(parent) {}

void RaisedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 110));
    p.drawRoundedRect(r, 4, 4);
    // Light from the top left: a bright upper-left edge, a shaded lower-right one.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x7F, 0xB3, 0xD3), 1));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 230), 1));
    p.drawLine(QPointF(r.left() + 4, r.top() + 1), QPointF(r.right() - 4, r.top() + 1));
    p.drawLine(QPointF(r.left() + 1, r.top() + 4), QPointF(r.left() + 1, r.bottom() - 4));
}
