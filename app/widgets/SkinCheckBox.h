// A check box drawn from the skin's "Check" glyphs.
#pragma once

#include <QCheckBox>

class SkinCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit SkinCheckBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
