#pragma once

#include <QDialog>

// The about box, shown modally by the main window's About command.
class FAbout : public QDialog {
    Q_OBJECT

public:
    explicit FAbout(QWidget* owner = nullptr);
};
