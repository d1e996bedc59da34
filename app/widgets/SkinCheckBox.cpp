#include "app/widgets/SkinCheckBox.h"

#include "app/widgets/GlyphButton.h"
#include "app/widgets/Skin.h"

SkinCheckBox::SkinCheckBox(QWidget* parent) : QCheckBox(parent) {
    setAttribute(Qt::WA_Hover);
    setFont(skin::font(13));
}

QSize SkinCheckBox::sizeHint() const {
    return skin::glyphButtonSizeHint(*this);
}

void SkinCheckBox::paintEvent(QPaintEvent*) {
    skin::paintGlyphButton(*this, QStringLiteral("Check"));
}

bool SkinCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void SkinCheckBox::enterEvent(QEnterEvent* event) {
    QCheckBox::enterEvent(event);
    update();
}

void SkinCheckBox::leaveEvent(QEvent* event) {
    QCheckBox::leaveEvent(event);
    update();
}
