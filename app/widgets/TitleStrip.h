// The title strip: shows the skin's strip image and moves the window when it
// is dragged with the left mouse button. The move starts once the mouse has
// travelled the platform's drag distance, so a click stays a click. The window
// system moves the window where it can; elsewhere the strip moves it itself.
#pragma once

#include <QPoint>
#include <QWidget>

class TitleStrip : public QWidget {
    Q_OBJECT

public:
    explicit TitleStrip(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Pressed, Manual };

    Drag drag_ = Drag::None;
    QPoint pressGlobal_;
    QPoint windowStart_;
};
