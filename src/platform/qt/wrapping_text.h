// How every message and question shows its text: a read-only text box that
// wraps at word boundaries and breaks a word longer than the box (a
// folder's path, a file's name) where the box ends, so that no line runs
// past its edge. The words can be selected with the mouse and are copied
// as they are, nothing added where the lines break. The toolbox's wrapping
// labels (an alert's texts, the question whether to replace a file) show in
// it, and so do the message boxes the file dialogs raise.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QTextEdit>

namespace qtpeer {

class WrappingText : public QTextEdit {
public:
    explicit WrappingText(QWidget* parent = nullptr);
    void SetText(const QString& text);
    // The height the whole text needs at the box's width.
    int NeededHeight(int width) const;
    // The width of its widest line, unbroken.
    int NaturalWidth() const;
    // In a layout: as tall as its lines need at the width given, up to the
    // most height set, beyond which it scrolls.
    void SetMostHeight(int height) { most_height_ = height; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    int most_height_ = 1 << 20;
};

// A message box of Qt's with its text shown in a WrappingText in place of
// its own label, which breaks a long word only once the box is as wide as
// it ever gets: the box takes the width of the text's widest line, up to
// half the screen, and the height of its lines, up to what the screen
// holds, beyond which the text scrolls. Its text() and buttons are Qt's.
class WrappingMessageBox : public QMessageBox {
public:
    WrappingMessageBox(
        Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent = nullptr);
    // The box that shows the text; null when Qt's box was not laid out as
    // expected and its own label shows it.
    WrappingText* Text() const { return text_; }

private:
    WrappingText* text_ = nullptr;
};

// QMessageBox::warning in a WrappingMessageBox: the button pressed.
QMessageBox::StandardButton Warn(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton default_button = QMessageBox::NoButton);

} // namespace qtpeer
