// Every window and wizard page of each edition in its own language, in the
// states that change its texts (EditionBench): every text shown must fit its
// control as the English one does. Each window's picture is saved as
// screenshots/<Window>_<edition>.png. The printout's page header is measured
// in every edition, English too: its texts must fit their boxes.
#include "archive/FIntestazioneDoc.h"
#include "archive/GroupPrintout.h"
#include "model/CGruppoMaster.h"
#include "platform/MemoryRecordSet.h"
#include "platform/StringTable.h"
#include "printing/CellPainter.h"
#include "printing/TableCell.h"
#include "tests/shell/EditionBench.h"
#include "tests/shell/TextFit.h"
#include "ui/ProgramFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>

namespace {

QString TablePath(const QString& edition) {
    return QStringLiteral(IXA_STRINGS_DIR "/") + edition + QStringLiteral(".txt");
}

// Loads a table from a file (an edition's where it is edited), with its
// program font; the English table compiled into the tests is back when it goes.
class EditionTable {
public:
    explicit EditionTable(const QString& path) {
        m_Loaded = StringTable::loadFile(path);
        InitProgramFont();
    }
    ~EditionTable() {
        StringTable::loadCompiled();
        InitProgramFont();
    }
    bool Loaded() const { return m_Loaded; }

private:
    bool m_Loaded = false;
};

} // namespace

class EditionWindowsTest : public EditionBench, public ::testing::WithParamInterface<const char*> {
protected:
    // The pass over `scenes` with the table at `path`, after the English one;
    // what overflows in English is the layout's own matter and only listed.
    QStringList NewOverflows(const QString& path, const QString& edition,
                             const std::vector<Scene>& scenes = Scenes()) {
        std::optional<WindowFits> english;
        {
            EditionTable table(TablePath(QStringLiteral("ENG")));
            EXPECT_TRUE(table.Loaded());
            english.emplace(Pass(QStringLiteral("ENG"), scenes));
        }
        for (const QString& line : english->Describe())
            std::cout << "[ENG already] " << line.toStdString() << '\n';
        EditionTable table(path);
        EXPECT_TRUE(table.Loaded());
        const WindowFits translated = Pass(edition, scenes);
        EXPECT_EQ(translated.Found().keys(), english->Found().keys());
        return translated.NotIn(*english);
    }
};

// A translation must not make anything overflow that the English text does not.
TEST_P(EditionWindowsTest, EveryTextFitsAsTheEnglishOneDoes) {
    const QString edition = QString::fromLatin1(GetParam());
    for (const QString& overflow : NewOverflows(TablePath(edition), edition))
        ADD_FAILURE() << overflow.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionWindowsTest, ::testing::Values("DEU", "ITA", "ESP", "FRA"),
                         [](const auto& info) { return std::string(info.param); });

// The check over the windows itself: the English table with one caption of
// the options dialog made long is found, on that control alone.
class EditionWindowsCheckTest : public EditionWindowsTest {};

TEST_F(EditionWindowsCheckTest, ALongDummyTextInTheOptionsDialogFails) {
    QFile source(TablePath(QStringLiteral("ENG")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray table = source.readAll();
    const QByteArray caption = "\n2066\tPrint page numbers\n";
    ASSERT_TRUE(table.contains(caption));
    table.replace(caption, "\n2066\tPrint the number of each page at the foot of every page of the printout, "
                           "in the right-hand corner under the two lines of footnotes\n");
    QTemporaryDir folder;
    QFile doctored(folder.filePath(QStringLiteral("DUMMY.txt")));
    ASSERT_TRUE(doctored.open(QIODevice::WriteOnly));
    doctored.write(table);
    doctored.close();

    std::vector<Scene> options;
    std::copy_if(Scenes().begin(), Scenes().end(), std::back_inserter(options),
                 [](const Scene& scene) { return std::string(scene.name) == "options"; });
    ASSERT_EQ(options.size(), 1u);
    const QStringList found = NewOverflows(doctored.fileName(), QStringLiteral("DUMMY"), options);
    ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found.first().startsWith(QStringLiteral("FOption/0-FOption: ")));
    EXPECT_TRUE(found.first().contains(QStringLiteral("/chkNumPagine@"))) << found.first().toStdString();
    EXPECT_TRUE(found.first().contains(QStringLiteral("under the two lines of footnotes")));
}

// The page header of the group printout for each kind of group: the labels,
// the plant type and a short plant name fit their boxes in the
// preview and on paper; each header is saved as
// screenshots/PrintoutHeader-<communication><plant type>_<edition>.png.
class EditionPrintoutTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EditionPrintoutTest, EveryHeaderTextFitsItsBox) {
    const QString edition = QString::fromLatin1(GetParam());
    EditionTable table(TablePath(edition));
    ASSERT_TRUE(table.Loaded());
    using G = CGruppoMaster;
    for (const qint16 communication : {G::LocalRs485, G::Gsm, G::RemoteRs485})
        for (const qint16 plantType : {G::SimplePlant, G::ComplexPlant}) {
            const QString kind = QStringLiteral("PrintoutHeader-%1%2").arg(communication).arg(plantType);
            SCOPED_TRACE(kind.toStdString());
            G group;
            group.setNomeImpianto(QStringLiteral("Solar farm"));
            group.setTipoComunicazione(communication);
            group.setTipoImpianto(plantType);
            std::shared_ptr<MemoryRecordSet> header, style;
            GroupPrintout::BuildPrintLayout(group, header, style);

            constexpr double PictureDpi = 150;
            const auto pixels = [](qint32 twips) { return qRound(twips * PictureDpi / 1440) + 1; };
            QImage picture(pixels(FIntestazioneDoc::FrameWidth), pixels(FIntestazioneDoc::FrameHeight),
                           QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            CellPainter cells(painter, PictureDpi, PictureDpi);
            QStringList texts;
            int cell = 0;
            for (header->MoveFirst(); !header->Eof(); header->MoveNext(), ++cell) {
                const TableCell printed = TableCell::ReadCellStyle(*header);
                cells.DrawCell(printed, printed.Text, 0, 0);
                // The note box's ruled line runs to the box's end and is cut there.
                if (printed.Text.count(u'_') == printed.Text.size())
                    continue;
                texts << printed.Text;
                for (const double dpi : {96.0, 300.0, 600.0, 1200.0}) {
                    if (const auto overflow =
                            TextFit::FindInCell(printed, kind + u'/' + QString::number(cell), dpi)) {
                        ADD_FAILURE() << overflow->Describe().toStdString();
                    }
                }
            }
            painter.end();
            EXPECT_TRUE(texts.contains(GroupPrintout::PlantTypeText(communication, plantType)))
                << texts.join(u'|').toStdString();
            WindowFits::Save(picture, kind, edition);
        }
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionPrintoutTest, ::testing::Values("ENG", "DEU", "ITA", "ESP", "FRA"),
                         [](const auto& info) { return std::string(info.param); });

// The check itself: each kind of control with a text that fits and one that
// does not, in the program font.
TEST(TextFitTest, FindsTheTextsThatDoNotFit) {
    InitProgramFont();
    const QString fits = QStringLiteral("Port");
    const QString tooLong = QStringLiteral("Communication port of the field module in use");
    const QString tooTall = QStringLiteral("A caption that wraps onto many lines, one after another, "
                                           "until the label has no room left for it");
    for (const bool overflow : {false, true}) {
        SCOPED_TRACE(overflow);
        const QString text = overflow ? tooLong : fits;
        QWidget window;
        window.resize(400, 300);
        auto* label = new QLabel(text, &window);
        label->setObjectName(QStringLiteral("label"));
        label->setGeometry(10, 10, 120, 20);
        auto* wrapped = new QLabel(overflow ? tooTall : fits, &window);
        wrapped->setObjectName(QStringLiteral("wrapped"));
        wrapped->setWordWrap(true);
        wrapped->setGeometry(10, 40, 120, 34);
        // A frame around the check box, beside it rather than its parent, is behind its text.
        auto* around = new QGroupBox(&window);
        around->setObjectName(QStringLiteral("around"));
        around->setGeometry(5, 76, 130, 28);
        auto* check = new QCheckBox(text, &window);
        check->setObjectName(QStringLiteral("check"));
        check->setGeometry(10, 80, 120, 20);
        auto* option = new QRadioButton(text, &window);
        option->setObjectName(QStringLiteral("option"));
        option->setGeometry(10, 110, 120, 20);
        auto* button = new QPushButton(text, &window);
        button->setObjectName(QStringLiteral("button"));
        button->setGeometry(10, 140, 120, 26);
        auto* frame = new QGroupBox(text, &window);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setGeometry(10, 180, 120, 60);
        // A caption with room of its own, drawn under the list beside it.
        auto* caption = new QLabel(text, &window);
        caption->setObjectName(QStringLiteral("caption"));
        caption->setGeometry(140, 260, 255, 20);
        auto* list = new QComboBox(&window);
        list->setObjectName(QStringLiteral("list"));
        list->setGeometry(250, 260, 140, 22);
        caption->raise();
        // Tab strips: one whose tabs run past its end, one that cuts their captions.
        for (const bool elide : {false, true}) {
            auto* tabs = new QTabBar(&window);
            tabs->setObjectName(elide ? QStringLiteral("elided") : QStringLiteral("tabs"));
            tabs->setElideMode(elide ? Qt::ElideRight : Qt::ElideNone);
            tabs->addTab(text);
            tabs->addTab(text);
            tabs->setGeometry(140, elide ? 40 : 10, 220, 24);
        }
        ApplyProgramFont(&window);
        window.show();
        QStringList found;
        for (const TextFit::Overflow& o : TextFit::Find(window))
            found << o.control.section(u'@', 0, 0) + u' ' + o.how;
        found.sort();
        if (overflow)
            EXPECT_EQ(found, (QStringList{"button wide", "caption under list", "check wide", "elided tab0 wide",
                                          "elided tab1 wide", "frame wide", "label wide", "option wide",
                                          "tabs tab0 out", "tabs tab1 out", "wrapped tall"}));
        else
            EXPECT_EQ(found, QStringList());
        WindowFits::Save(window, QStringLiteral("TextFit"),
             overflow ? QStringLiteral("overflow") : QStringLiteral("fits"));
    }
}

// The check of a printed cell: the text measured without its format prefix
// (here one that doubles its size), in the cell's font, against the room
// inside the cell.
TEST(TextFitTest, FindsAPrintedTextWiderThanItsCell) {
    TableCell cell;
    cell.Width = 2505;
    cell.Height = 276;
    cell.FontSize = 10;
    cell.FontName = QStringLiteral("Times New Roman");
    const struct {
        const char* text;
        const char* overflowing; // the text the check names, none where it fits
    } cases[] = {{"Complex RS485 plant", nullptr},
                 {"#F20#Complex RS485 plant", "Complex RS485 plant"},
                 {"Complex RS485 plant through a modem", "Complex RS485 plant through a modem"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        cell.Text = QString::fromUtf8(c.text);
        for (const double dpi : {96.0, 1200.0}) {
            const auto found = TextFit::FindInCell(cell, QStringLiteral("cell"), dpi);
            ASSERT_EQ(found.has_value(), c.overflowing != nullptr) << dpi;
            if (found) {
                EXPECT_EQ(found->text, QString::fromUtf8(c.overflowing));
            }
        }
    }
}
