#pragma once

#include <QDialog>
#include <QLocale>
#include <QMargins>
#include <QString>
#include <QTimer>
#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The launcher's one dialog: the user picks the installation language,
// pre-selected from the system's language, and OK starts that language's
// installer from the media the launcher lies on. Esc and the close box end
// it without starting anything. It opens with its frame, the window
// manager's decorations included, centred on the screen.
class LaunchSetupDialog : public QDialog {
    Q_OBJECT

public:
    // `mediaFolder` is where the installers' tree starts: the launcher's own folder.
    explicit LaunchSetupDialog(const QString& mediaFolder,
                               QLocale::Language systemLanguage = QLocale::system().language(),
                               QWidget* parent = nullptr);

    // The button of a language, by its id (1001..1005).
    QRadioButton* Button(int id) const;
    QPushButton* OkButton() const { return m_Ok; }
    // The installer OK started; empty when none was started.
    QString Started() const { return m_Started; }

    // Centred before it first shows, by its frame as far as it is known.
    void setVisible(bool visible) override;

private:
    void OkPressed();
    // Dialog units of the dialog's font into pixels.
    int DluX(int units) const;
    int DluY(int units) const;
    void Place(QWidget* control, int left, int top, int width, int height) const;
    // Moves the frame, of `margins` around the dialog, to the screen's centre.
    void CentreFrame(const QMargins& margins);
    void LookForFrame();

    const QString m_MediaFolder;
    QGroupBox* m_Group = nullptr;
    std::vector<QRadioButton*> m_Buttons;
    QPushButton* m_Ok = nullptr;
    QString m_Started;
    int m_BaseX = 0;
    int m_BaseY = 0;
    // The launcher's first window: its frame is known only once the window
    // manager has framed it, a little after the show (or never, without one).
    QTimer m_Look;
    int m_Looks = 0;
};
