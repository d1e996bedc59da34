// A horizontal slider: a groove and the skin's "TrackBar" thumb. A click on
// the groove moves the thumb there; the arrow keys, Page Up/Down, Home/End and
// the wheel work as on any slider.
#pragma once

#include <QSlider>

class SkinSlider : public QSlider {
    Q_OBJECT

public:
    explicit SkinSlider(QWidget* parent = nullptr);

    // Where the thumb is drawn, in widget coordinates.
    QRect thumbRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int valueAt(int thumbLeft) const;

    int grabOffset_ = -1;  // mouse x inside the thumb while dragging, -1 when not
};
