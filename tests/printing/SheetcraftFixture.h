#pragma once

#include "platform/SettingsStore.h"
#include "printing/CPrintDlg.h"
#include "printing/Sheetcraft.h"
#include "tests/printing/TestDocument.h"
#include "tests/printing/TestPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A control set up as the main program sets it up (A4 on the PDF printer,
// margins 10/10/20/10 mm, English), with a document of `records` data
// records: 120 give 3 pages (50, 56 and 14 lines).
class SheetcraftFixture : public ::testing::Test {
protected:
    SheetcraftFixture() {
        const QString section = CPrintDlg::SettingsSection("Test");
        SettingsStore::SaveSetting(section, "DeviceName", "PDF");
        SettingsStore::SaveSetting(section, "PaperSize", "9");
        SettingsStore::SaveSetting(section, "Orientation", "1");
        control = std::make_unique<Sheetcraft>();
        control->setApplicationName("Test");
        control->setLanguage(Sheetcraft::lEng);
        control->SetMargin(10, 10, 20, 10);
        control->setEnablePageNumber(true);
    }

    void Document(int records) {
        table = TestDocument::Table("Settings", records);
        // Rows as wide as the page between its 10 mm side margins.
        control->NewDoc(TestDocument::Frame(1500, 10772), TestDocument::Styles(2));
        control->AddTable(table);
    }

    QString Pdf() const { return dir.filePath("out.pdf"); }

    QTemporaryDir dir;
    TestPrinters printers{{"PDF"}, dir.filePath("out.pdf")};
    std::shared_ptr<MemoryRecordSet> table;
    std::unique_ptr<Sheetcraft> control;
};
