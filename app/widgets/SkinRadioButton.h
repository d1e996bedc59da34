// A radio button drawn from the skin's "Radio" glyphs. Radio buttons with the
// same parent form one group: checking one unchecks the others.
#pragma once

#include <QRadioButton>

class SkinRadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit SkinRadioButton(QWidget* parent = nullptr);

    // Unlike QRadioButton, unchecking the checked button in code works and
    // leaves the whole group unchecked; no clicked() is emitted either way.
    void setChecked(bool checked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
