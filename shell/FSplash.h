#pragma once

#include <QWidget>

class QCloseEvent;
class QGroupBox;
class QLabel;

// The splash window the start-up shows while it prepares the run: the
// program's and the maker's logos and texts, without title bar or close
// control. Only the start-up removes it (Unload); the user cannot close it.
class FSplash : public QWidget {
    Q_OBJECT

public:
    explicit FSplash(QWidget* parent = nullptr);

    // Shows the window centred on the screen and paints it at once.
    void ShowNow();
    void Unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();

    QGroupBox* fraMainFrame = nullptr;
    QLabel* picApplication = nullptr;
    QLabel* picMaker = nullptr;
    QLabel* lblTitle0 = nullptr;
    QLabel* lblTitle1 = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblRights = nullptr;
    QLabel* lblWarning = nullptr;
    bool m_Unloading = false;
};
