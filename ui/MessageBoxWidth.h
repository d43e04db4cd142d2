#pragma once

#include <QObject>

// Makes every message box of the application at least as wide as the window
// manager needs to show its whole title: the title in the bold face of the
// title bar's font, the icon and the boxes of the title bar, each as wide as
// the bar is high, and room around the title; no wider than the screen. Qt
// sizes a box by its texts and buttons and allows its title a fixed margin
// only, which a title bar with an icon and three boxes outgrows: the window
// manager then cuts the title of a box whose text is short.
class MessageBoxWidth : public QObject {
    Q_OBJECT
public:
    // Watches the message boxes of the application while it lives; the
    // program keeps one for the whole run. Needs the QApplication.
    explicit MessageBoxWidth(QObject* parent = nullptr);
    ~MessageBoxWidth() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
