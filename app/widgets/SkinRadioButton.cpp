#include "app/widgets/SkinRadioButton.h"

#include "app/widgets/GlyphButton.h"
#include "app/widgets/Skin.h"

SkinRadioButton::SkinRadioButton(QWidget* parent) : QRadioButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFont(skin::font(13));
}

void SkinRadioButton::setChecked(bool checked) {
    if (checked || !isChecked()) {
        QRadioButton::setChecked(checked);
        return;
    }
    // An exclusive group refuses to uncheck its checked button.
    setAutoExclusive(false);
    QRadioButton::setChecked(false);
    setAutoExclusive(true);
}

QSize SkinRadioButton::sizeHint() const {
    return skin::glyphButtonSizeHint(*this);
}

void SkinRadioButton::paintEvent(QPaintEvent*) {
    skin::paintGlyphButton(*this, QStringLiteral("Radio"));
}

bool SkinRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void SkinRadioButton::enterEvent(QEnterEvent* event) {
    QRadioButton::enterEvent(event);
    update();
}

void SkinRadioButton::leaveEvent(QEvent* event) {
    QRadioButton::leaveEvent(event);
    update();
}
