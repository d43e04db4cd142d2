#pragma once

#include "ui/PageWindow.h"

class CTextDigitSpin;
class QGroupBox;
class QLineEdit;
class QPushButton;
class UpDownArrows;

// The window that asks for a group's password: a number 0..9999 stepped in
// one field, OK (also Enter) and Cancel (also Esc and the close box). It only
// collects the number; the check is the caller's.
class FLogin : public PageWindow {
    Q_OBJECT
public:
    static constexpr qint32 RetOk = 0;
    static constexpr qint32 RetCancel = 1;

    explicit FLogin(QWidget* parent = nullptr);

    // Centred on the screen, modal; returns when the window closes.
    void ShowModal();

    // RetOk when closed with OK, RetCancel otherwise.
    qint32 ButtonRet() const { return m_ButtonRet; }
    // The number in the field when OK was pressed.
    qint16 Password() const { return m_Password; }

private:
    void OkPressed();
    void CancelPressed();

    QGroupBox* frmPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    UpDownArrows* UpDown2 = nullptr;
    QPushButton* cmdDialogOk = nullptr;
    QPushButton* cmdDialogCancel = nullptr;
    CTextDigitSpin* m_Field = nullptr;
    qint32 m_ButtonRet = RetCancel;
    qint16 m_Password = 0;
};
