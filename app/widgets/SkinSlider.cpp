#include "app/widgets/SkinSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "app/widgets/Skin.h"

namespace {
constexpr int kThumbWidth = 26;
constexpr int kThumbHeight = 21;
const QColor kGrooveDark(0x0F, 0x47, 0x66);
const QColor kGrooveFill(0x3A, 0x93, 0xC4);
const QColor kGrooveEmpty(0xFF, 0xFF, 0xFF, 200);
}  // namespace

SkinSlider::SkinSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

QRect SkinSlider::thumbRect() const {
    const int left = QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(),
                                                     width() - kThumbWidth, invertedAppearance());
    return {left, (height() - kThumbHeight) / 2, kThumbWidth, kThumbHeight};
}

int SkinSlider::valueAt(int thumbLeft) const {
    return QStyle::sliderValueFromPosition(minimum(), maximum(), thumbLeft, width() - kThumbWidth,
                                           invertedAppearance());
}

void SkinSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect thumb = thumbRect();
    const QRectF groove(kThumbWidth / 2.0, height() / 2.0 - 2.5, width() - kThumbWidth, 5);
    p.setPen(QPen(kGrooveDark, 1));
    p.setBrush(kGrooveEmpty);
    p.drawRoundedRect(groove, 2.5, 2.5);
    QRectF filled = groove;
    filled.setRight(thumb.center().x());
    p.setBrush(kGrooveFill);
    p.drawRoundedRect(filled, 2.5, 2.5);
    if (!isEnabled()) {
        p.setOpacity(0.55);
    }
    p.drawPixmap(thumb.topLeft(), skin::image(QStringLiteral("TrackBar")));
    if (hasFocus()) {
        p.setOpacity(1);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kGrooveDark, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void SkinSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || maximum() == minimum()) {
        event->ignore();
        return;
    }
    event->accept();
    const int x = qRound(event->position().x());
    QRect thumb = thumbRect();
    if (!thumb.contains(x, thumb.center().y())) {
        setSliderPosition(valueAt(x - kThumbWidth / 2));
        thumb = thumbRect();
    }
    grabOffset_ = x - thumb.left();
    setSliderDown(true);
}

void SkinSlider::mouseMoveEvent(QMouseEvent* event) {
    if (grabOffset_ < 0) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(valueAt(qRound(event->position().x()) - grabOffset_));
}

void SkinSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (grabOffset_ < 0 || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    grabOffset_ = -1;
    setSliderDown(false);
}
