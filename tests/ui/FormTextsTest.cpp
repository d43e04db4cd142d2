/*
 * Covers the choice of the program font and the filling in of form texts from the string table.
 * The font tests run InitProgramFont on the compiled strings or on a temporary table and look at
 * the globals it sets. The form tests build small windows whose tags, tooltips and captions hold
 * string numbers, and check which controls change and which keep their text. The font is applied
 * before the texts, because a size given in a tag has to replace the program size. Trace lines
 * confirm the path taken.
 */
#include "platform/StringTable.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"
#include "tests/ui/LabelExIXAStandIn.h"
#include "ui/FormTexts.h"
#include "ui/ProgramFont.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Sets the text through the property its type has: title, caption or text. The choice is made at
// compile time because QGroupBox has no setText. The default "design" shows later whether a text
// was replaced.
template <typename T> T* Tagged(QWidget* parent, const char* tag, const QString& text = QStringLiteral("design")) {
    auto* control = new T(parent);
    control->setProperty("tag", QString::fromUtf8(tag));
    if constexpr (std::is_same_v<T, QGroupBox>)
        control->setTitle(text);
    else if constexpr (std::is_same_v<T, LabelExIXA>)
        control->setCaption(text);
    else
        control->setText(text);
    return control;
}

// Replaces the font strings of the table for one test.
class FontStrings {
public:
    // Takes three faces in the order they are tried, for strings 2301, 2303 and 2304. The size in
    // 2302 is 9 where the compiled table gives 8, so a test can tell which table was read.
    explicit FontStrings(const QStringList& faces) {
        QFile file(TestFolders::programFolder() + "/fonts.txt");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("2301\t%1\n2302\t9\n2303\t%2\n2304\t%3\n").arg(faces[0], faces[1], faces[2]).toUtf8());
        // Closing flushes the lines to disk before the table is read from the same path.
        file.close();
        EXPECT_TRUE(StringTable::loadFile(file.fileName()));
    }
    // Runs however the test block ends, so the replaced strings never reach the next one.
    ~FontStrings() { StringTable::loadCompiled(); }
};

TEST(ProgramFontTest, ArialOrItsMetricTwinAtEightPoints) {
    TestTrace trace;
    InitProgramFont();
    EXPECT_EQ(g_ProgramFontSize, 8);
    EXPECT_TRUE(g_ProgramFontName == "Arial" || IsMetricTwin("Arial", g_ProgramFontName))
        << g_ProgramFontName.toStdString();
    // The face is really the one drawn.
    EXPECT_EQ(QFontInfo(QFont(g_ProgramFontName)).family(), g_ProgramFontName);
    EXPECT_TRUE(trace.lines().contains("Impostazione del font utilizzato nel programma."));
}

TEST(ProgramFontTest, FallBacksAreTriedInTurnThenThePlatformSubstituteIsKept) {
    {
        // Trace and table belong to this block, so the second block starts from the compiled
        // strings again.
        TestTrace trace;
        FontStrings strings({"NoSuchFaceAtAll", "Courier New", "Curier New"});
        InitProgramFont();
        EXPECT_EQ(g_ProgramFontSize, 9);
        EXPECT_TRUE(g_ProgramFontName == "Courier New" || IsMetricTwin("Courier New", g_ProgramFontName))
            << g_ProgramFontName.toStdString();
        EXPECT_TRUE(trace.lines().contains("Impossibile caricare il font NoSuchFaceAtAll"));
    }
    {
        TestTrace trace;
        FontStrings strings({"NoSuchFaceAtAll", "MS Sans Serif Nowhere", "Curier New"});
        InitProgramFont();
        // QFontInfo names the family the platform really uses for a face it lacks, and that is the
        // name expected to be kept.
        const QString substitute = QFontInfo(QFont("Curier New")).family();
        EXPECT_EQ(g_ProgramFontName, substitute);
        // Makes sure no installed font has this name; otherwise the line above would pass without
        // any substitution.
        EXPECT_NE(g_ProgramFontName, "Curier New");
        EXPECT_TRUE(trace.lines().contains(
            "Impossibile caricare il font Curier New Viene mantenuto il font di default dei controlli"));
    }
}

TEST(FormTextsTest, FontFirstThenTextsFromTags) {
    TestTrace trace;
    // The font globals outlive a test and may still hold size 9, while the checks below count on
    // 8.
    InitProgramFont();
    QWidget window;
    window.setProperty("tag", "2004");
    // A tag may hold a string number, a size between # marks, or both. This one means string 1253
    // at 10 points, "#24#" a size without a text, and "1254" a text without a size.
    auto* frame = Tagged<QGroupBox>(&window, "1253#10#");
    auto* option = Tagged<QRadioButton>(frame, "1254");
    auto* big = Tagged<QLabel>(&window, "#24#", "kept caption");
    auto* plain = Tagged<QLabel>(&window, "", "design caption");
    auto* words = Tagged<QCheckBox>(&window, "not a number");
    auto* check = Tagged<QCheckBox>(&window, "1255");
    // A number the table does not hold leaves the design text, just as an empty or wordy tag does.
    auto* unknown = Tagged<QLabel>(&window, "31999");
    auto* extended = Tagged<LabelExIXA>(&window, "1257#14#");
    // A child of the extended label, there to show that the font pass does not go down into such a
    // control.
    auto* inner = new QLabel(QStringLiteral("inner"), extended);

    ApplyProgramFont(&window);
    EXPECT_EQ(option->font().family(), g_ProgramFontName);
    EXPECT_EQ(option->font().pointSize(), 8);
    EXPECT_EQ(extended->FontName(), g_ProgramFontName);
    EXPECT_FLOAT_EQ(extended->FontSize(), 8.0f);
    EXPECT_NE(inner->font().pointSize(), 8) << "a control with font properties keeps its parts";
    EXPECT_TRUE(trace.lines().contains("Fine impostazione del font per i controlli del form"));

    LoadFormTexts(&window);
    EXPECT_EQ(window.windowTitle(), "OK");
    EXPECT_EQ(frame->title(), "Type");
    EXPECT_EQ(frame->font().pointSize(), 10) << "the tag's size wins over the program size";
    EXPECT_EQ(option->text(), "Remote control");
    // The 10 points of the surrounding frame must not pass down to the option, which got its own
    // size in the font pass.
    EXPECT_EQ(option->font().pointSize(), 8);
    EXPECT_EQ(big->text(), "kept caption");
    EXPECT_EQ(big->font().pointSize(), 24);
    EXPECT_EQ(plain->text(), "design caption");
    EXPECT_EQ(words->text(), "design");
    EXPECT_EQ(check->text(), "Alarm");
    EXPECT_EQ(unknown->text(), "design");
    EXPECT_EQ(extended->Caption(), "General purpose");
    EXPECT_FLOAT_EQ(extended->FontSize(), 14.0f);
}

TEST(FormTextsTest, NumericToolTipsAndMenuCaptionsBecomeStrings) {
    TestTrace trace;
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setToolTip("2004");
    auto* combo = new QComboBox(&window);
    // A number at the start is enough: the words after it are dropped and string 2000 is shown.
    combo->setToolTip("2000 and words");
    auto* words = new QLineEdit(&window);
    words->setToolTip("Type the plant name");
    auto* label = new QLabel(&window);
    label->setToolTip("2001");
    auto* toolbar = new QToolBar(&window);
    // A toolbar button takes its tooltip from its action, so the action is the one to check.
    QAction* button = toolbar->addAction("Open");
    button->setToolTip("2002");
    auto* bar = new QMenuBar(&window);
    QMenu* menu = bar->addMenu("2003");
    QAction* entry = menu->addAction("2000");
    QAction* named = menu->addAction("Exit");

    LoadToolTipTexts(&window);
    EXPECT_EQ(edit->toolTip(), "OK");
    EXPECT_EQ(combo->toolTip(), "End");
    EXPECT_EQ(words->toolTip(), "Type the plant name");
    EXPECT_EQ(label->toolTip(), "2001") << "labels take no tooltip from the table";
    EXPECT_EQ(button->toolTip(), "Next");

    LoadMenuTexts(&window);
    EXPECT_EQ(menu->title(), "Back");
    EXPECT_EQ(entry->text(), "End");
    EXPECT_EQ(named->text(), "Exit");
    // The caption is no number, so it stays although the same action had its tooltip replaced.
    EXPECT_EQ(button->text(), "Open");
    EXPECT_TRUE(trace.lines().contains("Caricamento dalle risorse del testo del menu 2000=End"));
}

} // namespace
