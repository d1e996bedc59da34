#include "app/widgets/TrayMenu.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {

const QColor kTextColor(0x00, 0x72, 0xA8);
const QColor kGradientStart(0x9B, 0xD0, 0xFF);

QFont barFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

}  // namespace

TLMDPopupMenu::TLMDPopupMenu(QWidget* parent) : QMenu(parent) {
    setContentsMargins(kBarWidth, 0, 0, 0);
}

void TLMDPopupMenu::paintEvent(QPaintEvent* event) {
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect bar(0, 0, kBarWidth, height());
    QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
    gradient.setColorAt(0, kGradientStart);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(bar, gradient);

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(barFont());
    painter.setPen(kTextColor);
    // Turned a quarter to the left, the bar's bottom edge becomes the
    // baseline's start.
    painter.translate(0, height());
    painter.rotate(-90);
    const QRect text(4, 0, height() - 8, kBarWidth);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QCoreApplication::applicationName());
}
