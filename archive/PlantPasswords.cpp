/*
 * Collects the plant's group numbers first, then loads each group's main parameters and asks a
 * question when the password is non-zero and new. The first refusal ends the check.
 */
#include "archive/PlantPasswords.h"

#include "archive/GroupPassword.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "model/CQdxMMainParameter.h"
#include "platform/TableRecordSet.h"

#include <QList>
#include <QSet>

bool CheckPlantPasswords(qint32 IDImpianto) {
    TableRecordSet rs(*g_Connection);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {IDImpianto});
    QList<qint32> groups;
    for (; !rs.Eof(); rs.MoveNext())
        groups << rs.Field(QStringLiteral("IDGruppo")).toInt();
    rs.Close();

    // One group stands for each distinct password; the question reads it again.
    QSet<qint16> asked;
    for (qint32 group : groups) {
        CQdxMMainParameter main;
        main.LoadDataFromADORS(QStringLiteral("IDGruppo=") + QString::number(group));
        const qint16 password = main.Password();
        // Passwords 0, 7, 7, 9 lead to two questions: 0 means unprotected, the second 7 was
        // already asked.
        if (password == 0 || asked.contains(password))
            continue;
        asked.insert(password);
        if (!CheckGroupPassword(group))
            return false;
    }
    return true;
}
