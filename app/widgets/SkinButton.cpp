#include "app/widgets/SkinButton.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/widgets/Skin.h"

namespace {
constexpr int kFaceMargin = 6;
}

SkinButton::SkinButton(QWidget* parent)
    : QPushButton(parent),
      faces_{QStringLiteral("btn up"), QStringLiteral("btn over"), QStringLiteral("btn down")} {
    setAttribute(Qt::WA_Hover);
    setAutoDefault(false);
    setFont(skin::font(13));
}

void SkinButton::setFaceNormal(const QString& name) {
    faces_[0] = name;
    update();
}

void SkinButton::setFaceOver(const QString& name) {
    faces_[1] = name;
    update();
}

void SkinButton::setFaceDown(const QString& name) {
    faces_[2] = name;
    update();
}

SkinButton::Face SkinButton::currentFace() const {
    if (isDown() || isChecked()) {
        return Face::Down;
    }
    if (isEnabled() && hovered_) {
        return Face::Over;
    }
    return Face::Normal;
}

void SkinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Face face = currentFace();
    if (!isEnabled()) {
        p.setOpacity(0.55);
    }
    skin::drawStretched(p, rect(), skin::image(faces_[static_cast<int>(face)]), kFaceMargin);
    const int shift = face == Face::Down ? 1 : 0;
    if (!text().isEmpty()) {
        // The checked one of a set (the selected scene) is told by more than its face.
        QFont caption = font();
        caption.setBold(isChecked());
        p.setFont(caption);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rect().translated(shift, shift), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
    if (hasFocus() && width() > 2 * kFaceMargin) {
        QPen pen(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), 3, 3);
    }
}

void SkinButton::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void SkinButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    hovered_ = true;
    update();
}

void SkinButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    hovered_ = false;
    update();
}
