// The windows of each edition in its own language: the main window with a
// message, the master main parameters page (the page with the most and
// longest captions) and the download window during a run. Every text shown
// must fit its control as the English one does; each window's picture is
// saved as screenshots/<Window>_<edition>.png.
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "comm/CProcessError.h"
#include "common/Global.h"
#include "download/FCommDownloadData.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxMMainParameter.h"
#include "platform/StringTable.h"
#include "tests/shell/MainBench.h"
#include "tests/shell/TextFit.h"
#include "tests/support/PageScript.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/ProgramFont.h"
#include "wizard/FWQdxMMainParameter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <iostream>

namespace {

using Overflows = QList<TextFit::Overflow>;

// Loads an edition's table from the source tree, with its program font; the
// English table compiled into the tests is back when it goes.
class EditionTable {
public:
    explicit EditionTable(const QString& edition) {
        m_Loaded =
            StringTable::loadFile(QStringLiteral(IXA_STRINGS_DIR "/") + edition + QStringLiteral(".txt"));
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

// Saves the window's picture as screenshots/<name>_<edition>.png beside the tests.
void Save(QWidget& window, const QString& name, const QString& edition) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().save(folder + u'/' + name + u'_' + edition + QStringLiteral(".png")));
}

// Adds the controls not in the list yet, each with the first text that did
// not fit (a step text counting records would be listed once a record).
void Collect(Overflows& into, const Overflows& found) {
    for (const TextFit::Overflow& overflow : found) {
        const bool known = std::any_of(into.begin(), into.end(),
                                       [&](const TextFit::Overflow& o) { return o.Key() == overflow.Key(); });
        if (!known)
            into.append(overflow);
    }
}

} // namespace

class EditionWindowsTest : public MainBench, public ::testing::WithParamInterface<const char*> {
protected:
    EditionWindowsTest() { AddRing(Device(2), LogRing::Kind::Measures, 0, 30); }

    // The texts that do not fit in the three windows of the edition loaded.
    QMap<QString, Overflows> Windows(const QString& edition) {
        QMap<QString, Overflows> found;
        found.insert(QStringLiteral("FMain"), MainWindow(edition));
        found.insert(QStringLiteral("FWQdxMMainParameter"), ParameterPage(edition));
        found.insert(QStringLiteral("FCommDownloadData"), DownloadWindow(edition));
        return found;
    }

    // The main window telling of errors in the scheduled download, with the
    // next one in its status strip.
    Overflows MainWindow(const QString& edition) {
        StoreDailySchedule(QDate(2024, 3, 13), QTime(6, 30));
        FMain& window = ShowMain();
        const QString errors =
            CProcessError::ErrorFileName(QStringLiteral("C:/Ixa-LumenDesk/Errors"), QDate(2024, 3, 12));
        window.ShowMessage(FormatResString(700, errors));
        window.ShowStatus(window.EventSetup().NextEventText());
        EXPECT_FALSE(window.EventSetup().NextEventText().isEmpty());
        QCoreApplication::processEvents();
        Save(window, QStringLiteral("FMain"), edition);
        const Overflows found = TextFit::Find(window);
        window.close();
        main.reset();
        return found;
    }

    // The full page of the first group of a simple plant, in a wizard with a
    // closing page, so the wizard's own buttons show too.
    Overflows ParameterPage(const QString& edition) {
        CLinkAlarm link;
        CQdxMMainParameter data;
        data.setLinkAlarm(&link);
        data.setTotalQdxS(3);
        data.setQdxPPresent(1);
        FWQdxMMainParameter page;
        FWFinalSetupMessage closing;
        CWizardTabs wizard;
        wizard.Add(&page, &data);
        wizard.Add(&closing, nullptr);
        Overflows found;
        PageScript script;
        script.Then([&](QWidget& w) {
            Save(w, QStringLiteral("FWQdxMMainParameter"), edition);
            found = TextFit::Find(w);
            PageScript::Click(w, "cmdNext");
        });
        script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
        wizard.Start();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Unexpected(), 0);
        return found;
    }

    // A manual download of 30 measure records: every text the run shows is
    // measured as it shows; the picture is taken halfway through the reading.
    Overflows DownloadWindow(const QString& edition) {
        // The workbook of an earlier pass would be asked about.
        for (const QString& workbook : Workbooks(QString()))
            QFile::remove(workbook);
        FCommDownloadData window;
        window.setAction(DownloadRun::ManualDownload);
        EXPECT_TRUE(window.Create(config, &selection, &options));
        window.Run().Connection().Rs232()->setTimeOutRx(300);
        Overflows found;
        int texts = 0;
        const auto measure = [&] {
            ++texts;
            Collect(found, TextFit::Find(window));
        };
        QObject::connect(&window.Run(), &DownloadRun::PlantTextChanged, &window, measure);
        QObject::connect(&window.Run(), &DownloadRun::StepTextChanged, &window, measure);
        bool saved = false;
        QObject::connect(&window.Run(), &DownloadRun::ProgressValue, &window, [&](qint32 position) {
            if (position == 15 && !saved) {
                saved = true;
                Save(window, QStringLiteral("FCommDownloadData"), edition);
            }
        });
        EXPECT_EQ(window.exec(), QDialog::Accepted);
        EXPECT_TRUE(window.ReturnValue());
        EXPECT_TRUE(saved);
        // The group, the network, the reading and the workbook at least.
        EXPECT_GE(texts, 4);
        return found;
    }
};

// What overflows in English is the layout's own matter and is only listed;
// a translation must not make anything else overflow.
TEST_P(EditionWindowsTest, EveryTextFitsAsTheEnglishOneDoes) {
    const QString edition = QString::fromLatin1(GetParam());
    QMap<QString, Overflows> english;
    {
        EditionTable table(QStringLiteral("ENG"));
        ASSERT_TRUE(table.Loaded());
        english = Windows(QStringLiteral("ENG"));
    }
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        for (const TextFit::Overflow& overflow : *it)
            std::cout << "[ENG already] " << it.key().toStdString() << ": "
                      << overflow.Describe().toStdString() << '\n';

    EditionTable table(edition);
    ASSERT_TRUE(table.Loaded());
    const QMap<QString, Overflows> translated = Windows(edition);
    ASSERT_EQ(translated.keys(), english.keys());
    for (auto it = translated.cbegin(); it != translated.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QStringList englishKeys;
        for (const TextFit::Overflow& overflow : english.value(it.key()))
            englishKeys << overflow.Key();
        for (const TextFit::Overflow& overflow : *it)
            if (!englishKeys.contains(overflow.Key()))
                ADD_FAILURE() << overflow.Describe().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionWindowsTest, ::testing::Values("DEU", "ITA", "ESP", "FRA"),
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
        ApplyProgramFont(&window);
        window.show();
        QStringList found;
        for (const TextFit::Overflow& o : TextFit::Find(window))
            found << o.control.section(u'@', 0, 0) + u' ' + o.how;
        found.sort();
        if (overflow)
            EXPECT_EQ(found, (QStringList{"button wide", "caption under list", "check wide", "frame wide",
                                          "label wide", "option wide", "wrapped tall"}));
        else
            EXPECT_EQ(found, QStringList());
        Save(window, QStringLiteral("TextFit"),
             overflow ? QStringLiteral("overflow") : QStringLiteral("fits"));
    }
}
