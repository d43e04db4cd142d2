#pragma once

#include <QObject>
#include <QPointer>

class QMessageBox;

// Makes every message box of the application as wide as the window manager
// needs to show its whole title, as far as the screen can show it: the title
// in the bold face of the title bar's font, the icon and the boxes of the
// title bar, each as wide as the bar is high, and room around the title.
// Qt sizes a box by its texts and buttons, allows its title a fixed margin
// only and makes no box wider than its own cap (800 px on a screen 1280 px
// wide), so the window manager cuts a longer title. The box is widened once
// Qt has sized and placed it and before its window shows, and again each time
// Qt sizes it anew: its layout spreads over the new width, so every button
// stays inside it.
class MessageBoxWidth : public QObject {
    Q_OBJECT
public:
    // Watches the message boxes of the application while it lives; the
    // program keeps one for the whole run. Needs the QApplication.
    explicit MessageBoxWidth(QObject* parent = nullptr);
    ~MessageBoxWidth() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box Qt is showing: sized by Qt, its window not shown yet.
    QPointer<QMessageBox> m_Showing;
    // The box whose layout request is passed on to it.
    QMessageBox* m_Relaying = nullptr;
};
