// A text field with a browse button that picks a folder. The chosen folder
// replaces the text; the text can also be typed. Alt+Down or F4 in the field
// opens the picker from the keyboard.
#pragma once

#include <QLineEdit>

#include <functional>

class QToolButton;

class BrowseEdit : public QLineEdit {
    Q_OBJECT

public:
    // Returns the chosen folder, or an empty text when the user cancels.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& startFolder)>;

    explicit BrowseEdit(QWidget* parent = nullptr);

    // Replaces the system's folder dialog (tests); nullptr restores it.
    static void setFolderPicker(FolderPicker picker);

    QToolButton* browseButton() const { return button_; }

public slots:
    void browse();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* button_;
};
