// A web link: underlined navy caption with a hand cursor; a click, Space or
// Enter opens its address with the desktop's handler for it.
#pragma once

#include <QLabel>
#include <QUrl>

class LinkLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    QUrl url() const { return url_; }
    void setUrl(const QUrl& url);

public slots:
    void open();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QUrl url_;
};
