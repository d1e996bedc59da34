// A caption on a soft gradient band that fades out at both ends; the scene
// title display.
#pragma once

#include <QColor>
#include <QLabel>

class GradientLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)

public:
    explicit GradientLabel(QWidget* parent = nullptr);

    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_{0xFF, 0xFF, 0xFF, 190};
};
