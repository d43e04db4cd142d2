/*
 * Asks for the password of a group or a plant and tells the caller whether to go on. Both checks
 * read the number through StoredPassword, skip the question when it is 0, and otherwise let Ask
 * sort the reply into three answers. A single group only needs to know whether it was refused; a
 * plant also tells the other two apart.
 */
#include "archive/GroupPassword.h"

#include "archive/FLogin.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "model/CQdxMMainParameter.h"
#include "model/MasterCode.h"
#include "platform/TableRecordSet.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <vector>

namespace {
constexpr int TextWrongPassword = 247;

qint16 StoredPassword(qint32 IDGruppo) {
    CQdxMMainParameter main;
    main.LoadDataFromADORS(QStringLiteral("IDGruppo=") + QString::number(IDGruppo));
    return main.Password();
}

enum class Answer { Password, MasterCode, Refused };

// One question for `password`; a wrong number is told here.
Answer Ask(qint16 password) {
    FLogin login;
    login.ShowModal();
    if (login.ButtonRet() != FLogin::RetOk)
        return Answer::Refused;
    // The group's own number is compared first, so a number that is also a master code does not
    // open the rest of a plant.
    if (login.Password() == password)
        return Answer::Password;
    if (MasterCode::Accepts(login.Password()))
        return Answer::MasterCode;
    QMessageBox::warning(QApplication::activeWindow(), ProgramTitle(), LoadResString(TextWrongPassword));
    return Answer::Refused;
}
} // namespace

bool CheckGroupPassword(qint32 IDGruppo) {
    const qint16 password = StoredPassword(IDGruppo);
    return password == 0 || Ask(password) != Answer::Refused;
}

bool CheckPlantPassword(qint32 IDImpianto) {
    std::vector<qint32> groups;
    {
        // The inner block releases this record set before the loop below loads rows and shows
        // dialogs.
        TableRecordSet rs(*g_Connection);
        ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {IDImpianto});
        for (; !rs.Eof(); rs.MoveNext())
            groups.push_back(rs.Field(QStringLiteral("IDGruppo")).toInt());
    }
    std::vector<qint16> asked;
    for (const qint32 IDGruppo : groups) {
        const qint16 password = StoredPassword(IDGruppo);
        // Groups with passwords 5, 0, 5 and 8 lead to two questions, for 5 and for 8.
        if (password == 0 || std::find(asked.begin(), asked.end(), password) != asked.end())
            continue;
        switch (Ask(password)) {
        case Answer::Refused:
            return false;
        case Answer::MasterCode:
            return true;
        case Answer::Password:
            asked.push_back(password);
            break;
        }
    }
    return true;
}
