/*
 * Exercises the table rows that show a module's values in cells, with an LED bar inside the last
 * cell. The tests set row colours first, then the type of row, then texts, because setting the
 * type repaints the cells and so removes a back colour that a text head gave to one of them.
 * Results are read from the cell and LED labels, and refused input is checked through the messages
 * the controls log. The full row has cells 0 to 7 and five LEDs, the lite row cells 0 to 4 and
 * four LEDs.
 */
#include "displaycontrols/CaptionLabel.h"
#include "displaycontrols/OleColor.h"
#include "displaycontrols/ctrlViewVariableQDX_X.h"
#include "displaycontrols/ctrlViewVariableQDX_X_Lite.h"
#include "tests/displaycontrols/DisplayTestSupport.h"

#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry a list of its
// own.
QStringList g_Traced;

// Keeps the messages of one logging category and drops the others, so unrelated Qt warnings cannot
// change the number of lines the test counts.
void Collect(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QLatin1String(context.category) == QLatin1String("ixa.displaycontrols"))
        g_Traced << text;
}

// Six different greys, so a cell's colour tells which property it came from. Red and blue are
// equal in a grey, which makes the byte order of the colour irrelevant.
constexpr quint32 Row = 0x00101010;
constexpr quint32 Title = 0x00202020;
constexpr quint32 QdxS = 0x00303030;
constexpr quint32 QdxO = 0x00404040;
constexpr quint32 TitleS = 0x00505050;
constexpr quint32 TitleO = 0x00606060;

void Colour(ModuleRow& row) {
    row.setBackColorRow(Row);
    row.setBackColorTitleRow(Title);
    row.setBackColorRowQDX_S(QdxS);
    row.setBackColorRowQDX_O(QdxO);
    row.setBackColorRowTitleQDX_S(TitleS);
    row.setBackColorRowTitleQDX_O(TitleO);
}

std::string Letters(const ModuleRow& row, int count) {
    std::string letters;
    for (int i = 0; i < count; ++i) {
        const QString text = row.LedLabel(i)->text();
        // A dash marks an LED without a letter, so the string keeps one character for each
        // position.
        letters += text.isEmpty() ? std::string("-") : text.toStdString();
    }
    return letters;
}

QColor Back(const QWidget* widget) {
    return widget->palette().color(QPalette::Window);
}

// Asks the row for 50 by 900 pixels and expects it to stay at width by 300 twips. The list holds
// the cell boxes in twips, with the cell that contains the LED bar last, because the bar is
// checked against cells.back().
template <class Control>
void ExpectGeometry(Control& row, int dpi, const std::vector<QRect>& cells, int width) {
    row.show();
    row.resize(50, 900);
    EXPECT_EQ(QRect(QPoint(), row.size()), InPixels(QRect(0, 0, width, 300), dpi)) << dpi;
    for (size_t col = 0; col < cells.size(); ++col)
        EXPECT_EQ(row.CellLabel(int(col))->geometry(), InPixels(cells[col], dpi)) << dpi << " cell " << col;
    // The bar inside the last cell's border: the cell keeps its box.
    EXPECT_EQ(row.LedBar()->geometry(), InPixels(cells.back(), dpi).adjusted(1, 1, -1, -1)) << dpi;
}

TEST(ModuleRowTest, ARowKeepsItsDesignedPlacesWhateverTheHostAsks) {
    // Neighbouring cells overlap, so the boxes do not simply add up: cell 0 ends at 2250 twips and
    // cell 1 starts at 2220. The last cell ends at 13200 + 1920 = 15120, the width of the row.
    const std::vector<QRect> full = {{0, 0, 2250, 300},     {2220, 0, 1860, 300}, {4050, 0, 1860, 300},
                                     {5880, 0, 1860, 300},  {7710, 0, 1860, 300}, {9540, 0, 1860, 300},
                                     {11370, 0, 1860, 300}, {13200, 0, 1920, 300}};
    const std::vector<QRect> lite = {{0, 0, 2460, 300},
                                     {2430, 0, 1890, 300},
                                     {4290, 0, 1890, 300},
                                     {6120, 0, 1890, 300},
                                     {7980, 0, 1920, 300}};
    ctrlViewVariableQDX_X at96;
    ExpectGeometry(at96, 96, full, 15120);
    AtDpi<ctrlViewVariableQDX_X, 144> at144;
    ExpectGeometry(at144, 144, full, 15120);
    // Written out as a check that does not go through InPixels: 15120 twips at 144 dpi are 1512
    // pixels.
    EXPECT_EQ(at144.width(), 15120 * 144 / 1440);
    // In the bar, at their designed places in the cell.
    EXPECT_EQ(at144.LedLabel(4)->geometry(), InPixels(QRect(1500, 30, 285, 225), 144).translated(-1, -1));
    AtDpi<ctrlViewVariableQDX_X_Lite, 144> lite144;
    ExpectGeometry(lite144, 144, lite, 9900);
    // LED positions count from the bar, which starts one pixel inside the cell, so one pixel is
    // taken off in both directions.
    EXPECT_EQ(lite144.LedLabel(3)->geometry(), InPixels(QRect(1305, 30, 285, 225), 144).translated(-1, -1));
}

TEST(ModuleRowTest, EachKindOfRowHasItsColoursAndLetters) {
    struct Case {
        qint32 type;
        quint32 cells;
        quint32 title;
        const char* letters;
    };
    // Cell 0 takes the title colour and the others the colour of the kind of row. Types 12 and 14
    // are title rows and use one colour throughout. The third and fourth LEDs have letters for
    // types 2 and 5 and are blank otherwise. Type 7 is not a known kind and looks like type 0.
    const Case full[] = {
        {0, Row, Row, "AB--K"},    {2, QdxS, Title, "ABCDK"},     {4, QdxO, Title, "AB--K"},
        {5, QdxS, Title, "ABCDK"}, {12, TitleS, TitleS, "AB--K"}, {14, TitleO, TitleO, "AB--K"},
        {7, Row, Row, "AB--K"},
    };
    for (const Case& c : full) {
        ctrlViewVariableQDX_X row;
        Colour(row);
        row.setTypeRow(c.type);
        EXPECT_EQ(Back(row.CellLabel(0)), OleColor::ToQColor(c.title)) << c.type;
        for (int col = 1; col <= 7; ++col)
            EXPECT_EQ(Back(row.CellLabel(col)), OleColor::ToQColor(c.cells)) << c.type << " cell " << col;
        EXPECT_EQ(Back(row.LedBar()), OleColor::ToQColor(c.cells)) << c.type;
        EXPECT_EQ(Letters(row, 5), c.letters) << c.type;
    }
    // The lite row has its own numbers: 18 and 20 take the colours that 2 and 4 have on the full
    // row, and 2 falls back to the plain row colour here.
    const Case lite[] = {
        {0, Row, Row, "AB-H"},     {12, TitleS, TitleS, "AB-H"}, {14, TitleO, TitleO, "AB-H"},
        {18, QdxS, Title, "ABCH"}, {20, QdxO, Title, "AB-H"},    {2, Row, Row, "AB-H"},
    };
    for (const Case& c : lite) {
        ctrlViewVariableQDX_X_Lite row;
        Colour(row);
        row.setTypeRow(c.type);
        EXPECT_EQ(Back(row.CellLabel(0)), OleColor::ToQColor(c.title)) << c.type;
        for (int col = 1; col <= 4; ++col)
            EXPECT_EQ(Back(row.CellLabel(col)), OleColor::ToQColor(c.cells)) << c.type << " cell " << col;
        EXPECT_EQ(Letters(row, 4), c.letters) << c.type;
    }
}

TEST(ModuleRowTest, LedStatusLightsTheLedsOfItsBits) {
    ctrlViewVariableQDX_X row;
    // Until the first status LEDs 3 and 4 are white.
    EXPECT_EQ(Back(row.LedLabel(3)), QColor(Qt::white));
    // 0x11 is bits 0 and 4, so the first and last LED turn red and the three between them take the
    // window background.
    row.setLedStatus(0x11);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Back(row.LedLabel(i)),
                  i == 0 || i == 4 ? QColor(255, 0, 0) : OleColor::ToQColor(OleColor::WindowBackground))
            << i;
    EXPECT_EQ(row.LedStatus(), 0x11);
}

TEST(ModuleRowTest, APrefixColoursOneCellUntilTheKindOfRowIsSetAgain) {
    ctrlViewVariableQDX_X row;
    Colour(row);
    row.setForeColor(0x00112233);
    row.setTypeRow(ctrlViewVariableQDX_X::trModuleQDX_S);
    // The head colours cell 3 alone; its neighbour keeps the colour of the row type.
    row.setTextCol(3, QStringLiteral("#B255000000C255255255#12.5"));
    EXPECT_EQ(row.CellLabel(3)->text(), "12.5");
    EXPECT_EQ(Back(row.CellLabel(3)), QColor(255, 0, 0));
    EXPECT_EQ(row.CellLabel(3)->ForeColor(), 0x00FFFFFFu);
    EXPECT_EQ(Back(row.CellLabel(2)), OleColor::ToQColor(QdxS));

    // A new type repaints the back colour but not the text colour. The white text from the head
    // stays until setForeColor is called.
    row.setTypeRow(ctrlViewVariableQDX_X::trModuleQDX_O);
    EXPECT_EQ(Back(row.CellLabel(3)), OleColor::ToQColor(QdxO));
    EXPECT_EQ(row.CellLabel(3)->ForeColor(), 0x00FFFFFFu);
    row.setForeColor(0x00445566);
    EXPECT_EQ(row.CellLabel(3)->ForeColor(), 0x00445566u);

    // "999" in cell 0 stands for the row's text colour, not the title's.
    row.setForeColorRowTitle(0x00ABCDEF);
    // The head may name C before B. Its two 999 values do not resolve alike in cell 0: the text
    // takes the row's colour, while the back takes the title row's.
    row.setTextCol(0, QStringLiteral("#C999000000B999000000#Title"));
    EXPECT_EQ(row.CellLabel(0)->ForeColor(), 0x00445566u);
    EXPECT_EQ(Back(row.CellLabel(0)), OleColor::ToQColor(Title));
    // ForeColor leaves cell 0 alone.
    row.setForeColorRowTitle(0x00ABCDEF);
    row.setForeColor(0x00000001);
    EXPECT_EQ(row.ForeColorRowTitle(), 0x00ABCDEFu);
}

TEST(ModuleRowTest, BadColumnsAndHeadsAreRefusedAndKeepTheCell) {
    ctrlViewVariableQDX_X row;
    g_Traced.clear();
    // From here to the restoring call, messages go to Collect and not to the usual output.
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    // Column 7 is the cell that holds the LED bar and still accepts a text, so the first refused
    // column is 8.
    row.setTextCol(7, QStringLiteral("seven"));
    EXPECT_EQ(row.CellLabel(7)->text(), "seven");
    // Column 8 is dropped without a message. The three messages expected below come from column
    // -1, LED position -1 and the unreadable head.
    EXPECT_NO_THROW(row.setTextCol(8, QStringLiteral("eight")));
    EXPECT_NO_THROW(row.setTextCol(-1, QStringLiteral("minus")));
    EXPECT_NO_THROW(row.setLedText(-1, QStringLiteral("X")));
    for (int col = 0; col < 7; ++col)
        EXPECT_TRUE(row.CellLabel(col)->text().isEmpty()) << col;
    row.setTextCol(2, QStringLiteral("before"));
    EXPECT_NO_THROW(row.setTextCol(2, QStringLiteral("#F1x#after")));
    EXPECT_EQ(row.CellLabel(2)->text(), "before");
    // Restored before the assertion, which leaves the test on failure and would otherwise keep
    // Collect installed for later tests.
    qInstallMessageHandler(previous);
    // ASSERT rather than EXPECT, because the lines below index the list and need three entries.
    ASSERT_EQ(g_Traced.size(), 3) << g_Traced.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(g_Traced[0].contains("TextCol refused: column -1"));
    EXPECT_TRUE(g_Traced[1].contains("LedText refused: position -1"));
    EXPECT_TRUE(g_Traced[2].contains("before kept"));

    ctrlViewVariableQDX_X_Lite lite;
    // The lite row ends at column 4, so 5 is out of range and must be ignored without harm to the
    // next call.
    lite.setTextCol(5, QStringLiteral("five"));
    lite.setTextCol(4, QStringLiteral("four"));
    EXPECT_EQ(lite.CellLabel(4)->text(), "four");
}

TEST(ModuleRowTest, FontsReachTheValueCellsAndSizesReadWhole) {
    ctrlViewVariableQDX_X row;
    const QFont title = row.FontRowTitle();
    QFont font(QStringLiteral("DejaVu Sans"));
    struct Case {
        double set;
        qint16 read;
    };
    // Sizes read back as whole numbers with halves going to the even neighbour: 8.5 reads 8 while
    // 9.5 reads 10. Rounding halves always up or always down would fail one of the two.
    for (const Case& c : {Case{9.75, 10}, Case{8.5, 8}, Case{9.5, 10}, Case{11.25, 11}}) {
        font.setPointSizeF(c.set);
        row.setFont_(font);
        EXPECT_EQ(row.FontSize(), c.read) << c.set;
    }
    row.setFontSize(14);
    row.setFontBold(true);
    for (int col = 1; col <= 7; ++col) {
        EXPECT_EQ(row.CellLabel(col)->font().pointSize(), 14) << col;
        EXPECT_TRUE(row.CellLabel(col)->font().bold()) << col;
    }
    // The title cell has a font of its own and must not follow the row's font; the same goes for
    // the LED letters.
    EXPECT_EQ(row.CellLabel(0)->font(), title);
    EXPECT_NE(row.LedLabel(0)->font().pointSize(), 14);
}

TEST(ModuleRowTest, SavedPropertiesLeaveOutDefaultsAndReadBack) {
    ctrlViewVariableQDX_X fresh;
    const QVariantMap empty = fresh.WriteProperties();
    // The two fonts are written even for an untouched row; other properties appear once they
    // differ from their default.
    EXPECT_EQ(empty.keys(), QStringList({"Font", "FontRowTitle"}));

    ctrlViewVariableQDX_X saved;
    Colour(saved);
    saved.setForeColor(0x00000080);
    saved.setViewStatusLed(true);
    saved.setFontSize(12);
    saved.setTypeRow(ctrlViewVariableQDX_X::trTitleQDX_O);
    const QVariantMap bag = saved.WriteProperties();
    EXPECT_EQ(bag.value("TypeRow").toInt(), 14);
    // ForeColor was changed above, yet the title's text colour still counts as default, so the two
    // are stored separately.
    EXPECT_FALSE(bag.contains("ForeColorRowTitle"));

    ctrlViewVariableQDX_X loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.WriteProperties(), bag);
    EXPECT_TRUE(loaded.ViewStatusLed());
    EXPECT_EQ(loaded.CellLabel(5)->font().pointSize(), 12);
    // Comparing the maps does not prove that anything was painted, so cell colour, font and LED
    // letters are looked at as well.
    EXPECT_EQ(Back(loaded.CellLabel(5)), OleColor::ToQColor(TitleO));
    EXPECT_EQ(Letters(loaded, 5), "AB--K");

    // Without fonts the host's font is used.
    QWidget host;
    // A family and size unlike those in the saved map, so 13 can come from nowhere but the host.
    QFont hostFont(QStringLiteral("DejaVu Serif"));
    hostFont.setPointSize(13);
    host.setFont(hostFont);
    auto* child = new ctrlViewVariableQDX_X(&host);
    QVariantMap noFonts = bag;
    noFonts.remove("Font");
    noFonts.remove("FontRowTitle");
    child->ReadProperties(noFonts);
    EXPECT_EQ(child->FontSize(), 13);
    EXPECT_EQ(child->FontRowTitle().pointSize(), 13);
}

TEST(ModuleRowTest, ScreenshotOfEveryKindOfRow) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setSpacing(0);
    // Takes a row from new and hands it to the layout, which makes window its owner. The colours
    // go in before the type.
    auto addRow = [column](ModuleRow* row, qint32 type, bool leds) {
        Colour(*row);
        row->setBackColorRow(OleColor::FromRgb(255, 255, 255));
        row->setBackColorTitleRow(OleColor::FromRgb(200, 220, 255));
        row->setBackColorRowQDX_S(OleColor::FromRgb(230, 255, 230));
        row->setBackColorRowQDX_O(OleColor::FromRgb(255, 240, 210));
        row->setBackColorRowTitleQDX_S(OleColor::FromRgb(120, 200, 120));
        row->setBackColorRowTitleQDX_O(OleColor::FromRgb(230, 170, 90));
        row->setFontSize(10);
        row->setTypeRow(type);
        row->setViewStatusLed(leds);
        row->setLedStatus(0x5);
        row->setTextCol(0, QStringLiteral("Kind %1").arg(type));
        // Stops before the last cell, which is left to the LEDs.
        for (int col = 1; col < row->LastCell(); ++col)
            row->setTextCol(qint16(col), QStringLiteral("%1.5 A").arg(col * 10));
        // Replaces the plain text of cell 2. It has to follow setTypeRow, which would paint over
        // the red.
        row->setTextCol(2, QStringLiteral("#B255000000C255255255S1#alarm"));
        column->addWidget(row);
    };
    // LEDs are shown on module rows and left off on the title types 12 and 14.
    for (qint32 type : {0, 2, 4, 5, 12, 14})
        addRow(new ctrlViewVariableQDX_X, type, type != 12 && type != 14);
    for (qint32 type : {0, 12, 14, 18, 20})
        addRow(new ctrlViewVariableQDX_X_Lite, type, type == 18 || type == 20);
    window.show();
    const QString path = SaveScreenshot(window, QStringLiteral("ModuleRows"));
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
