// The read command after its wizard: the new plant row with the name read,
// its kind and next free address, or no row at all when the read failed.
#include "archive/TransferCommands.h"
#include "model/CListRemotePhoneNumber.h"
#include "tests/archive/TransferFixture.h"

namespace {
using TransferCommandsTest = TransferFixture;

int Plants(TestArchive& archive) {
    return archive.Value(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti")).toInt();
}
} // namespace

TEST_F(TransferCommandsTest, AReadPlantIsStoredWholeOrNotAtAll) {
    for (int address : {1, 2, 3})
        Device(address, 'A', 12).setNames("Hill plant", "G" + std::to_string(address));
    CListRemotePhoneNumber remote;
    BoxAnswerer boxes;
    const int before = Plants(archive);
    const auto plant = TransferCommands::ReadPlant(config, remote);

    ASSERT_TRUE(plant.has_value());
    EXPECT_EQ(plant->NomeImpianto, QStringLiteral("Hill plant"));
    EXPECT_EQ(plant->TipoImpianto, 0);
    EXPECT_EQ(Plants(archive), before + 1);
    EXPECT_EQ(archive.Value(QStringLiteral("SELECT m_NomeImpianto FROM CListaImpianti WHERE IDImpianto = ?"),
                            {plant->IDImpianto}),
              QVariant(QStringLiteral("Hill plant")));
    const auto groups = PlantGroups(plant->IDImpianto);
    ASSERT_EQ(groups.size(), 3u);
    for (const CGruppoMaster& g : groups)
        EXPECT_EQ(g.NextNetworkAdd(), 4);

    // The third group refuses the password: nothing of the second read stays.
    line.group(3)->setPassword(9);
    EXPECT_FALSE(TransferCommands::ReadPlant(config, remote).has_value());
    EXPECT_EQ(Plants(archive), before + 1);
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Annullata lettura nuovo impianto")));
    EXPECT_EQ(boxes.seen.size(), 1);
}

TEST_F(TransferCommandsTest, KindOfTheReadPlant) {
    const struct {
        qint16 interface;
        qint32 remoteKind;
        qint16 kind;
    } cases[] = {
        {CCommConfig::PlantRS485, 1, 0}, {CCommConfig::RemoteModem, 0, 2}, {CCommConfig::RemoteModem, 1, 1}};
    for (const auto& c : cases) {
        CCommConfig settings;
        settings.setInterfaceType(c.interface);
        CListRemotePhoneNumber remote;
        remote.setTypeRemotePlant(c.remoteKind);
        EXPECT_EQ(TransferCommands::PlantKind(settings, remote), c.kind);
    }
}
