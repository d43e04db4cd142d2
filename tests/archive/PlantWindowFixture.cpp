/*
 * Fills an archive with known plants and groups, then works the plant window through mouse and key
 * events and reads back what it shows. Archive holds the database side; the free functions find
 * widgets by object name and take the window as an argument. Rows are added before a window is
 * opened on them. A failed ASSERT in a helper leaves that helper, while the calling test runs on.
 */
#include "tests/archive/PlantWindowFixture.h"

#include "archive/CGestioneImpianti.h"
#include "archive/FGestioneImpianti.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxMMainParameter.h"
#include "platform/TableRecordSet.h"
#include "tests/archive/GroupFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace PlantWindowFixture {

Archive::Archive() {
    Clear();
}

void Archive::Clear() {
    archive.Connection().Execute(QStringLiteral("DELETE FROM CListaImpianti"));
}

qint32 Archive::AddPlant(const QString& name, qint16 kind) {
    archive.Connection().Execute(
        QStringLiteral("INSERT INTO CListaImpianti (m_NomeImpianto, m_TipoImpianto) VALUES (?, ?)"),
        {name, kind});
    // The id belongs to the connection's latest insert, so it is read before another statement can
    // replace it.
    return qint32(archive.Connection().LastInsertId());
}

qint32 Archive::AddGroup(qint32 plant, CGruppoMaster& group) {
    const qint32 id = GroupFixture::AddGroupRow(archive.Connection(), plant, group);
    CGestioneImpianti set;
    // The parameter set is built from the same record as the row and saved under that row's id, so
    // the row has to be added first.
    set.Create(group);
    set.SaveDataInADORS(id);
    return id;
}

qint32 Archive::AddGroup(qint32 plant, const QString& name, qint16 type, qint16 relative, qint16 start,
                         qint16 next, const QString& telephone) {
    CGruppoMaster group;
    group.setNomeGruppo(name);
    group.setTipoComunicazione(type);
    group.setNetworkAdd(relative);
    group.setStartNetworkAdd(start);
    group.setNextNetworkAdd(next);
    group.setTelephoneNumber(telephone);
    // Fixed for every group made through this overload; a test that needs another plant type
    // passes its own record to the other one.
    group.setTipoImpianto(CGruppoMaster::ComplexPlant);
    return AddGroup(plant, group);
}

void Archive::SetPassword(qint32 group, qint16 password) {
    CQdxMMainParameter main;
    // Loading first keeps the group's other main parameters: the save then writes them back with
    // the password alone changed.
    main.LoadDataFromADORS(criterion(group));
    main.setPassword(password);
    main.SaveDataInADORS(criterion(group));
}

qint64 Archive::Count(const QString& sql, const QVariantList& params) {
    return archive.Value(sql, params).toLongLong();
}

void ClickButton(FGestioneImpianti& window, const char* key) {
    QAction* action = window.Button(QString::fromLatin1(key));
    ASSERT_NE(action, nullptr) << key;
    ASSERT_TRUE(action->isEnabled()) << key;
    // The click has to land on the widget the toolbar made for the action, so the toolbar is
    // reached through the action's parent.
    auto* bar = qobject_cast<QToolBar*>(action->parent());
    QWidget* button = bar ? bar->widgetForAction(action) : nullptr;
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton);
}

bool Enabled(FGestioneImpianti& window, const char* key) {
    QAction* action = window.Button(QString::fromLatin1(key));
    // A missing key is reported as a failure and then counts as disabled, so the caller can go on.
    EXPECT_NE(action, nullptr) << key;
    return action && action->isEnabled();
}

QStringList EnabledButtons(FGestioneImpianti& window) {
    QStringList keys;
    for (const char* bar : {"tbImpianto", "tbGruppo"})
        for (QAction* action : window.findChild<QToolBar*>(QString::fromLatin1(bar))->actions())
            if (action->isEnabled())
                keys << action->objectName();
    return keys;
}

QStringList Rows(QWidget& window, const char* list) {
    auto* view = window.findChild<QTreeWidget*>(QString::fromLatin1(list));
    QStringList rows;
    for (int i = 0; view && i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = view->topLevelItem(i);
        // A one-column list gives the bare text, as in "Kept"; a list with more columns gives two,
        // as in "East|1". A list that is not found gives no rows.
        rows << (view->columnCount() > 1 ? row->text(0) + QStringLiteral("|") + row->text(1) : row->text(0));
    }
    return rows;
}

QString Selected(QWidget& window, const char* list) {
    auto* view = window.findChild<QTreeWidget*>(QString::fromLatin1(list));
    const QList<QTreeWidgetItem*> rows = view->selectedItems();
    return rows.isEmpty() ? QString() : rows.first()->text(0);
}

void ClickRow(QWidget& window, const char* list, const QString& text) {
    auto* view = window.findChild<QTreeWidget*>(QString::fromLatin1(list));
    // The whole text of the first column must match; among rows with equal text the first is
    // clicked.
    const QList<QTreeWidgetItem*> found = view->findItems(text, Qt::MatchExactly, 0);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // The rectangle is in the viewport's coordinates, so the click goes to the viewport and not to
    // the tree itself.
    const QRect place = view->visualItemRect(found.first());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
}

void FillGroupPage(QWidget& page, const QString& plant, const QString& group) {
    auto* plantBox = page.findChild<QLineEdit*>(QStringLiteral("txtNomeImpianto"));
    auto* groupBox = page.findChild<QLineEdit*>(QStringLiteral("txtNomeGruppo"));
    ASSERT_TRUE(plantBox && groupBox);
    if (plantBox->isEnabled()) {
        // Selecting the old text makes the typed name replace it. An empty name types no key and
        // leaves the old text standing.
        plantBox->selectAll();
        QTest::keyClicks(plantBox, plant);
    }
    groupBox->selectAll();
    QTest::keyClicks(groupBox, group);
}

void AnswerBox(QWidget& box, bool yes) {
    auto* message = qobject_cast<QMessageBox*>(&box);
    ASSERT_NE(message, nullptr) << box.objectName().toStdString();
    // A box without the wanted button is answered by OK, so a plain notice can be closed with
    // either value of yes.
    QAbstractButton* button = message->button(yes ? QMessageBox::Yes : QMessageBox::No);
    if (!button)
        button = message->button(QMessageBox::Ok);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace PlantWindowFixture
