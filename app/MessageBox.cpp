#include "app/MessageBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "app/widgets/Skin.h"
#include "app/widgets/SkinButton.h"

namespace {

const QColor DialogColour(0xD5, 0xED, 0xFF);
const QColor TextColour(0x0F, 0x47, 0x66);

std::function<void(const QString&)>& handler() {
    static std::function<void(const QString&)> h;
    return h;
}

}  // namespace

void setMessageHandler(std::function<void(const QString& text)> h) {
    handler() = std::move(h);
}

std::unique_ptr<QDialog> makeMessageDialog(const QString& text) {
    auto dialog = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setWindowTitle(QCoreApplication::applicationName());
    dialog->setAutoFillBackground(true);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, DialogColour);
    dialog->setPalette(palette);

    auto* message = new QLabel(text, dialog.get());
    message->setObjectName(QStringLiteral("message"));
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setFont(skin::font(16));
    QPalette textPalette = message->palette();
    textPalette.setColor(QPalette::WindowText, TextColour);
    message->setPalette(textPalette);

    auto* ok = new SkinButton(dialog.get());
    ok->setText(QCoreApplication::translate("MessageBox", "OK"));
    ok->setFont(skin::font(11));
    ok->setFixedSize(75, 23);
    ok->setDefault(true);
    QObject::connect(ok, &QAbstractButton::clicked, dialog.get(), &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(dialog.get());
    layout->setSpacing(12);
    layout->setContentsMargins(16, 8, 16, 12);
    layout->addWidget(message);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    dialog->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    }
    ok->setFocus();
    return dialog;
}

void showMessage(const QString& text) {
    if (handler()) {
        handler()(text);
        return;
    }
    makeMessageDialog(text)->exec();
}
