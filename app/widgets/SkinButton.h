// An image button: three faces from the skin (normal, mouse-over, pressed)
// with the caption drawn over them.
#pragma once

#include <QPushButton>

class SkinButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString faceNormal READ faceNormal WRITE setFaceNormal)
    Q_PROPERTY(QString faceOver READ faceOver WRITE setFaceOver)
    Q_PROPERTY(QString faceDown READ faceDown WRITE setFaceDown)

public:
    enum class Face { Normal, Over, Down };

    explicit SkinButton(QWidget* parent = nullptr);

    QString faceNormal() const { return faces_[0]; }
    QString faceOver() const { return faces_[1]; }
    QString faceDown() const { return faces_[2]; }
    void setFaceNormal(const QString& name);
    void setFaceOver(const QString& name);
    void setFaceDown(const QString& name);

    // The face the button shows now; a checked button shows the pressed one.
    Face currentFace() const;

protected:
    // A checkable skin button shows a state that the program sets (the
    // selected scene): a click does not toggle it.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString faces_[3];
    bool hovered_ = false;
};
