#include "app/widgets/TitleStrip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "app/widgets/Skin.h"

TitleStrip::TitleStrip(QWidget* parent) : QWidget(parent) {}

void TitleStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), skin::image(QStringLiteral("skin")));
}

void TitleStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    drag_ = Drag::Pressed;
    pressGlobal_ = event->globalPosition().toPoint();
    windowStart_ = window()->pos();
}

void TitleStrip::mouseMoveEvent(QMouseEvent* event) {
    const QPoint travel = event->globalPosition().toPoint() - pressGlobal_;
    if (drag_ == Drag::Pressed && travel.manhattanLength() >= QApplication::startDragDistance()) {
        QWindow* handle = window()->windowHandle();
        if (handle && handle->startSystemMove()) {
            drag_ = Drag::None;
            return;
        }
        drag_ = Drag::Manual;
    }
    if (drag_ == Drag::Manual) {
        window()->move(windowStart_ + travel);
    }
}

void TitleStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_ = Drag::None;
    }
}
