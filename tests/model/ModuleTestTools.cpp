#include "tests/model/ModuleTestTools.h"

#include "model/CBusModuleParameter.h"
#include "model/MemoryImage.h"

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

QByteArray MarkedImage(char marker) {
    return QByteArray(MemoryImage::Size, marker);
}

void ExpectAddressGroups(const IModuleProgramMemory& p, const QList<QPair<qint16, qint16>>& expected) {
    const auto count = static_cast<qint16>(expected.size());
    ASSERT_EQ(p.TotalAddressGroup(), count);
    for (qint16 n = 0; n < count; ++n)
        EXPECT_EQ(qMakePair(p.StartAddressGroup(n), p.TotalWordGroup(n)), expected[n]) << "group " << n;
    for (qint16 n : {qint16(-1), count}) {
        EXPECT_EQ(ErrorOf([&] { p.StartAddressGroup(n); }).number(), 9) << n;
        EXPECT_EQ(ErrorOf([&] { p.TotalWordGroup(n); }).number(), 9) << n;
    }
}

void ExpectGroupImages(IModuleProgramMemory& p, const std::vector<GroupImage>& cases) {
    for (const auto& c : cases) {
        QByteArray ab = MarkedImage();
        EXPECT_TRUE(p.ConvertUserSetupToMemorySetup(c.group, ab));
        EXPECT_EQ(ab.left(c.bytes.size()), c.bytes) << c.group;
        EXPECT_EQ(ab.mid(c.bytes.size()), MarkedImage().mid(c.bytes.size())) << "only the group's words";
    }
}

QList<QVariant> BaseRow(TestArchive& archive, const QString& table, qint32 group) {
    QList<QVariant> values;
    for (int column = 0; column < CBusModuleParameter::BaseColumnCount; ++column)
        values << Column(archive, table, CBusModuleParameter::BaseColumn(column), group);
    return values;
}

QList<int> BaseRowNumbers(TestArchive& archive, const QString& table, qint32 group) {
    QList<int> numbers;
    for (const QVariant& value : BaseRow(archive, table, group))
        numbers << value.toInt();
    return numbers;
}

QVariant Column(TestArchive& archive, const QString& table, const QString& column, qint32 group) {
    return archive.Value(QStringLiteral("SELECT %1 FROM %2 WHERE IDGruppo = ?").arg(column, table), {group});
}

void SetColumn(TestArchive& archive, const QString& table, const QString& column, const QVariant& value,
               qint32 group) {
    archive.Connection().Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IDGruppo = ?").arg(table, column),
                                 {value, group});
}

QString RowNotFound(qint32 group, const QString& table) {
    return QStringLiteral("Record non trovato con il criterio:") + criterion(group) +
           QStringLiteral(" nella tabella ") + table;
}
