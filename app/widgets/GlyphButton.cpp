#include "app/widgets/GlyphButton.h"

#include <QAbstractButton>
#include <QPainter>

#include "app/widgets/Skin.h"

namespace skin {

namespace {
constexpr int kTextGap = 3;
}

int glyphFrameIndex(const QAbstractButton& button) {
    const int look = !button.isEnabled() ? 2 : (button.underMouse() || button.isDown() ? 1 : 0);
    return look * 2 + (button.isChecked() ? 1 : 0);
}

void paintGlyphButton(QAbstractButton& button, const QString& strip) {
    QPainter p(&button);
    const int top = (button.height() - kGlyphSize) / 2;
    p.drawPixmap(0, top, frame(strip, glyphFrameIndex(button), kGlyphSize));
    const QRect textRect(kGlyphSize + kTextGap, 0, button.width() - kGlyphSize - kTextGap,
                         button.height());
    p.setFont(button.font());
    p.setPen(button.palette().color(button.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                    QPalette::WindowText));
    QRect used;
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button.text(),
               &used);
    if (button.hasFocus()) {
        p.setPen(QPen(button.palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(used.adjusted(-1, 0, 0, -1).intersected(button.rect().adjusted(0, 0, -1, -1)));
    }
}

QSize glyphButtonSizeHint(const QAbstractButton& button) {
    const QFontMetrics metrics(button.font());
    return {kGlyphSize + kTextGap + metrics.horizontalAdvance(button.text()) + 2,
            std::max(kGlyphSize, metrics.height()) + 2};
}

}  // namespace skin
