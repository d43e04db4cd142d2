#pragma once

#include "ui/PageWindow.h"

class QLabel;
class QPushButton;

// The about box, shown modally by the main window's About command: the
// program's and the maker's logos and texts. OK, Enter and Esc close it.
class FAbout : public PageWindow {
    Q_OBJECT

public:
    explicit FAbout(QWidget* owner = nullptr);

private:
    void Load();

    QLabel* picApplication = nullptr;
    QLabel* picMaker = nullptr;
    QLabel* lblTitle0 = nullptr;
    QLabel* lblTitle1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblRights = nullptr;
    QLabel* lblSupporto = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
};
