#include "app/AccessibleControls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPushButton>

namespace {

// A skinned button as a screen reader sees it. The toolkit's own toggle
// action only flips the check mark: a scene button would then show as
// selected while another scene plays, and a switch would change without its
// handler. Here every action is a click, as from the mouse.
class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(QAbstractButton* button) : QAccessibleWidget(button) {}

    QAccessible::Role role() const override {
        if (!button()->isCheckable()) {
            return QAccessible::Button;
        }
        return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName().isEmpty()
                                     ? withoutMnemonic(button()->text())
                                     : widget()->accessibleName();
            if (!name.isEmpty()) {
                return name;
            }
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(button())) {
            state.defaultButton = push->isDefault();
        }
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
            if (button()->isCheckable()) {
                names << toggleAction();
            }
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction() && action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Clicked from the event loop: the screen reader's call returns
        // before a handler opens a message.
        if (widget()->isEnabled()) {
            button()->animateClick();
        }
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    // "&Options" reads "Options", "&&" reads "&".
    static QString withoutMnemonic(const QString& text) {
        QString plain;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
                ++i;
            }
            plain += text[i];
        }
        return plain;
    }
};

QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    // Asked class by class from the most derived: the names are this
    // program's own classes, never a dying widget's (which answers as QWidget).
    if (className == QLatin1String("SkinButton") || className == QLatin1String("SkinCheckBox") ||
        className == QLatin1String("SkinRadioButton")) {
        return new AccessibleButton(static_cast<QAbstractButton*>(object));
    }
    if (className == QLatin1String("TForm1")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void installAccessibleControls() {
    QAccessible::installFactory(accessibleControl);
}
