#pragma once

// What the tests of the device parameter objects share: images to compare,
// the address groups, the alarm slots' index errors, copies renamed from the
// position, wrong row arguments, and a group's row in the archive.
#include "model/IModuleProgramMemory.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// The bytes given, in order.
QByteArray Bytes(std::initializer_list<int> values);
// An image full of a marker, so that bytes a conversion leaves alone show.
QByteArray MarkedImage(char marker = '\xAA');

// Each address group's start and word count, in order, and error 9 for a
// group number on either side of them.
void ExpectAddressGroups(const IModuleProgramMemory& p, const QList<QPair<qint16, qint16>>& expected);

// The image of one address group: its leading bytes.
struct GroupImage {
    qint16 group;
    QByteArray bytes;
};
// Each group converts to its bytes and leaves the rest of a marked image alone.
void ExpectGroupImages(IModuleProgramMemory& p, const std::vector<GroupImage>& cases);

// Error 9 from every getter and setter of an alarm slot outside 0..slots-1 and
// of a module-error link outside 0..errors-1; error 6 for a set-point of the
// given slot beyond 16 bits.
template <typename Module> void ExpectSlotIndexErrors(Module& p, qint16 slots, qint16 errors, qint16 slot) {
    for (qint16 i : {qint16(-1), slots}) {
        EXPECT_EQ(ErrorOf([&] { p.AlarmLink(i); }).number(), 9) << i;
        EXPECT_EQ(ErrorOf([&] { p.SetPoint1(i); }).number(), 9) << i;
        EXPECT_EQ(ErrorOf([&] { p.SetPoint2(i); }).number(), 9) << i;
        EXPECT_EQ(ErrorOf([&] { p.Delay(i); }).number(), 9) << i;
        EXPECT_EQ(ErrorOf([&] { p.setAlarmLink(i, 1); }).number(), 9) << i;
        EXPECT_EQ(ErrorOf([&] { p.setSetPoint1(i, 1); }).number(), 9) << i;
        EXPECT_EQ(ErrorOf([&] { p.setSetPoint2(i, 1); }).number(), 9) << i;
        EXPECT_EQ(ErrorOf([&] { p.setDelay(i, 1); }).number(), 9) << i;
    }
    for (qint16 e : {qint16(-1), errors}) {
        EXPECT_EQ(ErrorOf([&] { p.AlarmLinkModuleError(e); }).number(), 9) << e;
        EXPECT_EQ(ErrorOf([&] { p.setAlarmLinkModuleError(e, 1); }).number(), 9) << e;
    }
    for (qint32 value : {32768, -32769})
        EXPECT_EQ(ErrorOf([&] { p.setSetPoint1(slot, value); }).number(), 6) << value;
}

// GetSetPointParameter leaves its outputs alone for a slot outside 0..slots-1.
template <typename Module> void ExpectNoSetPointParameterOutside(Module& p, qint16 slots) {
    for (qint16 index : {qint16(-1), slots}) {
        float m = 7;
        QString df = "x", ui = "y";
        qint16 minimo = 11, massimo = 12;
        p.GetSetPointParameter(index, m, df, ui, minimo, massimo);
        EXPECT_EQ(m, 7) << index;
        EXPECT_EQ(df, "x");
        EXPECT_EQ(ui, "y");
        EXPECT_EQ(minimo, 11);
        EXPECT_EQ(massimo, 12);
    }
}

// A copy by GetData or SetData takes the source's position and the name made
// from it ("CQdxModulo03_<kind>"), whatever position the receiver had and
// whatever name the source carried.
template <typename Module> void ExpectCopiesRenamedFromThePosition(const QString& kind) {
    Module renamed;
    renamed.setModuloPos(3);
    renamed.setClassName("CQdxModulo03_Copy");
    const struct {
        const char* name;
        Module source;
        QString copyName;
        qint16 copyPosition;
    } cases[] = {
        {"unplaced source", Module(), "CQdxModulo00_" + kind, 0},
        {"source named apart from its position", renamed, "CQdxModulo03_" + kind, 3},
    };
    for (const auto& c : cases) {
        Module viaGet, viaSet;
        viaGet.setModuloPos(5);
        viaSet.setModuloPos(9);
        c.source.GetData(viaGet);
        viaSet.SetData(c.source);
        for (const Module* copy : {&viaGet, &viaSet}) {
            EXPECT_EQ(copy->ClassName(), c.copyName) << c.name;
            EXPECT_EQ(copy->ModuloPos(), c.copyPosition) << c.name;
        }
    }
}

// Saving to anything but a group id or a criterion, and loading from anything
// but a criterion, end the program: programming errors of the caller.
template <typename Module> void ExpectWrongRowArgumentsEndTheProgram(qint16 position) {
    CloseMessageBoxesWhenShown();
    Module p;
    p.setModuloPos(position);
    const std::string saveText =
        "Parametro di SaveDataInADORS\\(...\\) nella classe " + p.ClassName().toStdString() + " non previsto";
    const std::string loadText = "Parametro di LoadVariableFromADORS\\(...\\) nella classe " +
                                 p.ClassName().toStdString() + " non previsto";
    EXPECT_EXIT(p.SaveDataInADORS(QVariant(7.0)), ::testing::ExitedWithCode(EXIT_FAILURE), saveText);
    EXPECT_EXIT(p.LoadDataFromADORS(QVariant(7)), ::testing::ExitedWithCode(EXIT_FAILURE), loadText);
}

// SetData and GetData each copy what `values` reads of the source, and share
// its link table instead of copying it.
template <typename Object, typename Values>
void ExpectCopiesShareTheLinkTable(const Object& source, Values values) {
    ASSERT_NE(source.LinkAlarm(), nullptr);
    Object viaSet, viaGet;
    viaSet.SetData(source);
    source.GetData(viaGet);
    for (const Object* copy : {&viaSet, &viaGet}) {
        EXPECT_EQ(values(*copy), values(source));
        EXPECT_EQ(copy->LinkAlarm(), source.LinkAlarm()) << "shared, not copied";
    }
}

// The base columns of a group's row in a position table, Null where unwritten.
QList<QVariant> BaseRow(TestArchive& archive, const QString& table, qint32 group);
// The same as numbers.
QList<int> BaseRowNumbers(TestArchive& archive, const QString& table, qint32 group);
// One column of a group's row, and writing it.
QVariant Column(TestArchive& archive, const QString& table, const QString& column, qint32 group);
void SetColumn(TestArchive& archive, const QString& table, const QString& column, const QVariant& value,
               qint32 group);
// The trace line of a group's row missing from a table.
QString RowNotFound(qint32 group, const QString& table);
