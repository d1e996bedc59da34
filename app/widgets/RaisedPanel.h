// A translucent panel with a raised bevel that groups controls on the body.
#pragma once

#include <QFrame>

class RaisedPanel : public QFrame {
    Q_OBJECT

public:
    explicit RaisedPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
