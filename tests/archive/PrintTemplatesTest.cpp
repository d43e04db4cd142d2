/*
 * Checks the record sets that describe the printed page: the table styles from FGriglia and the
 * document header from FIntestazioneDoc. Each template fills an in-memory record set, whose
 * records are read back through TableCell, the printing side's own reader, and compared with
 * tables of expected values. The last test passes both sets to PageLayout and checks the sizes it
 * takes from them. Records are compared by position, so their order is part of what is tested.
 */
#include "archive/FGriglia.h"
#include "archive/FIntestazioneDoc.h"
#include "platform/MemoryRecordSet.h"
#include "platform/ProgramError.h"
#include "printing/CDataRowManager.h"
#include "printing/FHeader.h"
#include "printing/FNotePiePagina.h"
#include "printing/PageLayout.h"
#include "printing/TableCell.h"
#include "tests/support/TestErrors.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Field names and types of a cell record, in their order.
const QStringList CellFields = {"Key",       "Top",       "Left",      "Width",       "Height",
                                "Tag",       "FontSize",  "FontBold",  "FontCharSet", "FontName",
                                "Multiline", "Alignment", "LineWidth", "DrawBox",     "Text"};

// One record as the printing control reads it, plus its key.
struct Row {
    QString key;
    TableCell cell;
};

QList<Row> Rows(MemoryRecordSet& rs) {
    QList<Row> rows;
    // An empty set has no first record to move to, so it is answered before the cursor is touched.
    if (rs.RecordCount() == 0)
        return rows;
    // The walk leaves the set at its end; a later loop over the same set has to begin with
    // MoveFirst again.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rows.append({rs.Field(QStringLiteral("Key")).toString(), TableCell::ReadCellStyle(rs)});
    return rows;
}

void ExpectFields(MemoryRecordSet& rs) {
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i)
        names << rs.FieldName(i);
    // List equality covers order as well as names, so two swapped fields fail here.
    EXPECT_EQ(names, CellFields);
}

// The expected values of a record: geometry, tag, font, layout, borders, text.
struct Expected {
    // The tables below fill these members by position. In the "Col1DataStyle" row, 0, 0, 0, 432, 0
    // are top, left, width, height and tag, then come font size 8, not bold, character set 1, the
    // font, multiline, alignment 0, line width 1, box 15 and an empty text. A member moved here
    // shifts the meaning of every row.
    QString key;
    qint32 top, left, width, height, tag;
    qint16 fontSize;
    bool bold;
    qint16 charSet;
    const char* fontName;
    bool multiline;
    qint16 alignment, lineWidth, drawBox;
    QString text;
};

void ExpectRows(const QList<Row>& rows, const QList<Expected>& expected) {
    // Stops before the loop indexes past the shorter list. It leaves this function only, so the
    // caller still runs its later checks.
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        // Counted from 1, so a failure in "record 3" means index 2.
        SCOPED_TRACE(testing::Message() << "record " << i + 1);
        const Row& r = rows[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.key, e.key);
        EXPECT_EQ(r.cell.Top, e.top);
        EXPECT_EQ(r.cell.Left, e.left);
        EXPECT_EQ(r.cell.Width, e.width);
        EXPECT_EQ(r.cell.Height, e.height);
        EXPECT_EQ(r.cell.Tag, e.tag);
        EXPECT_EQ(r.cell.FontSize, e.fontSize);
        EXPECT_EQ(r.cell.FontBold, e.bold);
        EXPECT_EQ(r.cell.FontCharSet, e.charSet);
        EXPECT_EQ(r.cell.FontName, QString::fromLatin1(e.fontName));
        EXPECT_EQ(r.cell.Multiline, e.multiline);
        EXPECT_EQ(r.cell.Alignment, e.alignment);
        EXPECT_EQ(r.cell.LineWidth, e.lineWidth);
        EXPECT_EQ(r.cell.DrawBox, e.drawBox);
        EXPECT_EQ(r.cell.Text, e.text);
    }
}

} // namespace

TEST(PrintTemplates, TheTableStylesOfTheGroupPrintout) {
    MemoryRecordSet rs;
    FGriglia::Create(rs);
    EXPECT_TRUE(rs.IsOpen());
    ExpectFields(rs);
    const char* tnr = "Times New Roman";
    // The styles carry heights but no width: 336 for the caption and both column titles, 432 for
    // both data columns. The last test finds these heights again in the row manager.
    ExpectRows(Rows(rs), {
                             {"CaptionTableStyle", 0, 0, 0, 336, 0, 10, true, 1, tnr, false, 2, 1, 15,
                              "Titolo tabella"},
                             {"Col1TitleStyle", 0, 0, 0, 336, 0, 8, true, 1, tnr, false, 2, 1, 15, ""},
                             {"Col2TitleStyle", 0, 0, 0, 336, 0, 8, true, 1, tnr, false, 2, 1, 15, ""},
                             {"Col1DataStyle", 0, 0, 0, 432, 0, 8, false, 1, tnr, true, 0, 1, 15, ""},
                             {"Col2DataStyle", 0, 0, 0, 432, 0, 8, false, 1, tnr, true, 0, 1, 15, ""},
                         });
}

TEST(PrintTemplates, TheDocumentHeaderWithThePlantNameAndType) {
    struct Case {
        const char* what;
        QString name, type;
    };
    // The empty name checks that the name's record is still written, with an empty text, and the
    // set keeps its seven records.
    const Case cases[] = {
        {"a named plant", QStringLiteral("Impianto Verona Sud"), QStringLiteral("Complex (RS485)")},
        {"an empty name", QString(), QStringLiteral("Simple")},
    };
    const char* tnr = "Times New Roman";
    // The writing line after "Note:" is plain text, 106 underscores long, and not a drawn border.
    const QString ruled(106, QLatin1Char('_'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FIntestazioneDoc header;
        header.setPlantName(c.name);
        header.setPlantType(c.type);
        MemoryRecordSet rs;
        header.Create(rs);
        ExpectFields(rs);
        // The first record is the frame: tag 1, box 15 and no text. The other six are texts with
        // box 0. Their order is not the reading order: the plant type is at index 2 and the plant
        // name at index 5, although the name stands further left on the page.
        ExpectRows(Rows(rs),
                   {
                       {"", 0, 0, 10695, 825, 1, 0, false, 0, "", false, 0, 1, 15, ""},
                       {"", 120, 6240, 1665, 276, 0, 10, true, 1, tnr, false, 0, 1, 0, "Plant type:"},
                       {"", 120, 7920, 2505, 276, 0, 10, false, 1, tnr, false, 0, 1, 0, c.type},
                       {"", 432, 180, 888, 276, 0, 10, true, 1, tnr, false, 0, 1, 0, "Note:"},
                       {"", 432, 1080, 9345, 276, 0, 10, false, 1, tnr, false, 0, 1, 0, ruled},
                       {"", 120, 1980, 4065, 276, 0, 10, false, 1, tnr, false, 0, 1, 0, c.name},
                       {"", 120, 180, 1755, 276, 0, 10, true, 1, tnr, false, 0, 1, 0, "Plant name:"},
                   });
        // Every field of every record holds a value: nothing reads as null.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            for (const QString& field : CellFields)
                EXPECT_FALSE(rs.Field(field).isNull()) << field.toStdString();

        // The texts the caller put in go with the call: the next header starts empty.
        MemoryRecordSet next;
        // The same header object is used again without setting its texts, so values left over from
        // the first call would show up here.
        header.Create(next);
        const QList<Row> rows = Rows(next);
        // Guards the two fixed indexes below; index 2 held the type and index 5 the name.
        ASSERT_EQ(rows.size(), 7);
        EXPECT_EQ(rows[2].cell.Text, QString());
        EXPECT_EQ(rows[5].cell.Text, QString());
    }
}

TEST(PrintTemplates, ARecordSetThatIsOpenOrHasFieldsIsRefused) {
    MemoryRecordSet open;
    FGriglia::Create(open);
    // The first Create left the set open with its fields in place, so the second one on it has to
    // fail.
    ErrorOf([&] { FGriglia::Create(open); });
    MemoryRecordSet declared;
    // This set has a field but was not opened, which tests the refusal for declared fields apart
    // from the one for an open set.
    declared.AppendField(QStringLiteral("Key"), QMetaType::QString, 20);
    ErrorOf([&] { FIntestazioneDoc().Create(declared); });
}

TEST(PrintTemplates, ThePrintingControlTakesTheRowGeometryFromThem) {
    FHeader band;
    FNotePiePagina footer;
    CDataRowManager rows;
    PageLayout layout(band, footer, rows);
    auto header = std::make_shared<MemoryRecordSet>();
    FIntestazioneDoc headerTemplate;
    headerTemplate.setPlantName(QStringLiteral("Impianto"));
    headerTemplate.Create(*header);
    auto styles = std::make_shared<MemoryRecordSet>();
    FGriglia::Create(*styles);
    // Both sets are complete before the layout receives them, the header first and the styles
    // second.
    layout.NewDoc(header, styles);
    EXPECT_EQ(rows.WidthRow(), FIntestazioneDoc::FrameWidth);
    EXPECT_EQ(layout.HeaderDocHeight(), FIntestazioneDoc::FrameHeight);
    // Caption height, column title height and data height come from the styles; the row width and
    // header height above come from the header's frame.
    EXPECT_EQ(rows.HeightRowTitleTable(), 336);
    EXPECT_EQ(rows.HeightRowTitleColumn(), 336);
    EXPECT_EQ(rows.HeightRowData(), 432);
}
