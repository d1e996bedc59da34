#pragma once

#include <QMenu>

// The tray's popup menu: a plain menu with a bar down its left side in which
// the application name runs bottom-to-top over a light blue gradient.
class TLMDPopupMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 20;

    explicit TLMDPopupMenu(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
