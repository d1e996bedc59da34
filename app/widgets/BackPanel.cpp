#include "app/widgets/BackPanel.h"

#include <QPainter>

#include "app/widgets/Skin.h"

BackPanel::BackPanel(QWidget* parent) : QWidget(parent) {}

void BackPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), skin::image(QStringLiteral("back")));
}
