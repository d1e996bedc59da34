// The body of the window: shows the skin's "back" image behind its children.
#pragma once

#include <QWidget>

class BackPanel : public QWidget {
    Q_OBJECT

public:
    explicit BackPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
