#include "archive/GroupPassword.h"

#include "archive/FLogin.h"
#include "common/Global.h"
#include "model/CQdxMMainParameter.h"
#include "model/MasterCode.h"

#include <QApplication>
#include <QMessageBox>

namespace {
constexpr int TextWrongPassword = 247;
constexpr int TextProgramTitle = 301;
} // namespace

bool CheckGroupPassword(qint32 IDGruppo) {
    CQdxMMainParameter main;
    main.LoadDataFromADORS(QStringLiteral("IDGruppo=") + QString::number(IDGruppo));
    const qint16 password = main.Password();
    if (password == 0)
        return true;

    FLogin login;
    login.ShowModal();
    if (login.ButtonRet() != FLogin::RetOk)
        return false;
    if (login.Password() == password || MasterCode::Accepts(login.Password()))
        return true;
    QMessageBox::warning(QApplication::activeWindow(), LoadResString(TextProgramTitle),
                         LoadResString(TextWrongPassword));
    return false;
}
