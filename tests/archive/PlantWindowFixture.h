#pragma once

#include "tests/support/TestArchive.h"

#include <QString>
#include <QStringList>

class CGruppoMaster;
class FGestioneImpianti;
class QWidget;

// An archive for the plant window's tests, emptied of the test archive's own
// plant, with plants and complete groups (every parameter row) added on
// demand, and the clicks and reads the window's tests share.
namespace PlantWindowFixture {

struct Archive {
    Archive();
    // Removes every plant with its groups: a test of several cases starts each from here.
    void Clear();
    // A plant row of the kind (0 local RS485, 1 GSM, 2 remote RS485).
    qint32 AddPlant(const QString& name, qint16 kind);
    // A group row of the plant with every parameter row, from the record.
    qint32 AddGroup(qint32 plant, CGruppoMaster& group);
    // A group of the plant with the given addresses and communication type.
    qint32 AddGroup(qint32 plant, const QString& name, qint16 type, qint16 relative, qint16 start,
                    qint16 next, const QString& telephone = QString());
    void SetPassword(qint32 group, qint16 password);
    qint64 Count(const QString& sql, const QVariantList& params = {});
    TestArchive archive;
};

// Clicks a toolbar button by key; fails the test when it is disabled.
void ClickButton(FGestioneImpianti& window, const char* key);
bool Enabled(FGestioneImpianti& window, const char* key);
// The enabled buttons of both toolbars, in toolbar order.
QStringList EnabledButtons(FGestioneImpianti& window);
// Each row of a list as "text|second column".
QStringList Rows(QWidget& window, const char* list);
// The text of the selected row of a list; empty when none.
QString Selected(QWidget& window, const char* list);
// Clicks a row of a list by its first text.
void ClickRow(QWidget& window, const char* list, const QString& text);
// The group page: names typed in (plant name only when its box is enabled), then OK.
void FillGroupPage(QWidget& page, const QString& plant, const QString& group);
// Clicks a named button of the message box shown: Yes, No or OK.
void AnswerBox(QWidget& box, bool yes);

} // namespace PlantWindowFixture
