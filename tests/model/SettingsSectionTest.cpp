#include "model/CListRemotePhoneNumber.h"
#include "model/CQdxMSMSModem.h"
#include "model/CQdxPParameter.h"
#include "model/CResetCmd.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>
#include <memory>

// The settings records keep every variable in the section of their class
// name, whatever section a caller of the contract passes.
TEST(SettingsSection, RecordsUseTheirClassNameWhateverSectionIsPassed) {
    CQdxPParameter placed;
    placed.setModuloPos(5);
    std::unique_ptr<ICopyClass> records[] = {std::make_unique<CResetCmd>(), std::make_unique<CQdxMSMSModem>(),
                                             std::make_unique<CListRemotePhoneNumber>(),
                                             std::make_unique<CQdxPParameter>(placed)};
    const QString iniPath = TestFolders::programFolder() + QStringLiteral("/records.ini");
    for (const QString& path : {QString(), iniPath}) {
        const IniFile file(path.isEmpty() ? SettingsStore::filePath() : path);
        for (const auto& record : records) {
            const QString name = record->ClassName();
            record->setFileName(path);
            record->SaveVariable("m_Probe", qint16(42), "Elsewhere");
            EXPECT_EQ(file.value(name, "m_Probe"), QString("42"))
                << name.toStdString() << " " << path.toStdString();
            EXPECT_FALSE(file.value("Elsewhere", "m_Probe").has_value()) << name.toStdString();

            record->SaveVariable("m_Text", QStringLiteral("kept"), "Elsewhere");
            QString text;
            record->LoadVariable("m_Text", text, "Another");
            EXPECT_EQ(text, "kept") << name.toStdString();
        }
    }
}
