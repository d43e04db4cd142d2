#pragma once

#include <QDialog>
#include <QLocale>
#include <QString>
#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The launcher's one dialog: the user picks the installation language,
// pre-selected from the system's language, and OK starts that language's
// installer from the media the launcher lies on. Esc and the close box end
// it without starting anything.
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

private:
    void OkPressed();
    // Dialog units of the dialog's font into pixels.
    int DluX(int units) const;
    int DluY(int units) const;
    void Place(QWidget* control, int left, int top, int width, int height) const;

    const QString m_MediaFolder;
    QGroupBox* m_Group = nullptr;
    std::vector<QRadioButton*> m_Buttons;
    QPushButton* m_Ok = nullptr;
    QString m_Started;
    int m_BaseX = 0;
    int m_BaseY = 0;
};
