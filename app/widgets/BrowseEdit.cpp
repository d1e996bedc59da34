#include "app/widgets/BrowseEdit.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QToolButton>

#include "app/widgets/Skin.h"

namespace {

BrowseEdit::FolderPicker& picker() {
    static BrowseEdit::FolderPicker current;
    return current;
}

QString systemPicker(QWidget* parent, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(parent, BrowseEdit::tr("Select Folder"), startFolder);
}

// A small folder drawn in the skin's blue.
QIcon folderIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0F, 0x47, 0x66), 2));
    p.setBrush(QColor(0xD5, 0xED, 0xFF));
    QPainterPath folder;
    folder.moveTo(3, 8);
    folder.lineTo(12, 8);
    folder.lineTo(15, 11);
    folder.lineTo(29, 11);
    folder.lineTo(29, 26);
    folder.lineTo(3, 26);
    folder.closeSubpath();
    p.drawPath(folder);
    p.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

}  // namespace

BrowseEdit::BrowseEdit(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
    setFont(skin::font(13));
    button_->setIcon(folderIcon());
    button_->setIconSize(QSize(16, 16));
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAutoRaise(true);
    button_->setToolTip(tr("Browse for a folder"));
    connect(button_, &QToolButton::clicked, this, &BrowseEdit::browse);
}

void BrowseEdit::setFolderPicker(FolderPicker newPicker) {
    picker() = std::move(newPicker);
}

void BrowseEdit::browse() {
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString chosen = picker() ? picker()(this, start) : systemPicker(this, start);
    if (!chosen.isEmpty()) {
        setText(QDir::toNativeSeparators(chosen));
    }
}

void BrowseEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int side = height() - 2;
    button_->setGeometry(width() - side - 1, 1, side, side);
    setTextMargins(0, 0, side, 0);
}

void BrowseEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier)) {
        browse();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
