// Every key of every settings class stored with the values a crash, a hand
// edit or an older version leaves behind, then every window that loads the
// key's class opened by clicks: nothing ends the program, every option group
// shows a ticked option, what a page stores back is a value of its key, and
// the trace names each key that had to be mended. Each key runs in a child
// process, so that an exit fails the case instead of the whole suite.
#include "common/CINIManager.h"
#include "platform/SettingsStore.h"
#include "tests/shell/MainBench.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <functional>
#include <set>

namespace {

enum class Kind { Integer, Boolean, Text, Date };

// The commands of the main window and of the plant window that load a class.
enum Command : unsigned {
    LiveView = 1u << 0,
    Automatic = 1u << 1,
    Manual = 1u << 2,
    Reset = 1u << 3,
    PlantSend = 1u << 4,
    PlantRead = 1u << 5,
    PlantOptions = 1u << 6,
    PlantNew = 1u << 7,
    MainOnly = 1u << 8,
};
// The interactive instances load in these three wizards of the main window.
constexpr unsigned Interactive = LiveView | Manual | Reset;

struct Key {
    const char* section;
    const char* key;
    Kind kind;
    // The values the key may hold (integers), when a page stores it back.
    std::function<bool(qint32)> valid;
    unsigned commands;
    // Stored back by a command of the case that ends with End or OK.
    bool storedBack;
};

std::function<bool(qint32)> Range(qint32 lo, qint32 hi) {
    return [lo, hi](qint32 v) { return v >= lo && v <= hi; };
}
std::function<bool(qint32)> Codes(std::set<qint32> codes) {
    return [codes](qint32 v) { return codes.count(v) != 0; };
}
std::function<bool(qint32)> Any() {
    return [](qint32) { return true; };
}

// The communication settings, in each of the sections the program keeps them.
std::vector<Key> CommKeys(const char* section, unsigned commands, bool storedBack) {
    return {
        {section, "m_ComPort", Kind::Integer, Range(0, 9), commands, storedBack},
        {section, "m_InterfaceType", Kind::Integer, Range(0, 2), commands, storedBack},
        {section, "m_BaudRate", Kind::Integer, Codes({3, 4, 5, 6, 255}), commands, storedBack},
        {section, "m_SelNetworkAdd", Kind::Integer, Range(0, 1), commands, storedBack},
        {section, "m_NetworkAdd", Kind::Integer, Range(1, 247), commands, storedBack},
        {section, "m_VerifyModule", Kind::Integer, Range(0, 1), commands, storedBack},
        {section, "m_MaxTimeConnection", Kind::Integer, Range(0, 60), commands, storedBack},
        {section, "m_CurrentLocation", Kind::Text, Any(), commands, storedBack},
        {section, "m_CurrentDevice", Kind::Text, Any(), commands, storedBack},
        {section, "m_UseCountryAreaCode", Kind::Boolean, Any(), commands, storedBack},
    };
}

std::vector<Key> SelectionKeys(const char* section, unsigned commands, bool storedBack) {
    return {
        {section, "m_IDImpianto", Kind::Integer, Any(), commands, false},
        {section, "m_NomeImpianto", Kind::Text, Any(), commands, storedBack},
        {section, "m_SelectGruppo", Kind::Integer, Range(0, 1), commands, storedBack},
        {section, "m_IDGruppo", Kind::Integer, Any(), commands, false},
    };
}

std::vector<Key> OptionKeys(const char* section, unsigned commands, bool storedBack) {
    return {
        {section, "m_bDataDownload", Kind::Boolean, Any(), commands, storedBack},
        {section, "m_FileNameData", Kind::Text, Any(), commands, storedBack},
        {section, "m_FileNameEvent", Kind::Text, Any(), commands, storedBack},
        {section, "m_bEventDownload", Kind::Boolean, Any(), commands, storedBack},
        {section, "m_DataFileNameMode", Kind::Integer, Range(0, 1), commands, storedBack},
        {section, "m_EventFileNameMode", Kind::Integer, Range(0, 1), commands, storedBack},
        {section, "m_DirDataFilesXLS", Kind::Text, Any(), commands, storedBack},
        {section, "m_DirEventFilesXLS", Kind::Text, Any(), commands, storedBack},
        {section, "m_DownloadMode", Kind::Integer, Range(0, 1), commands, storedBack},
        {section, "m_StartDate", Kind::Date, Any(), commands, storedBack},
        {section, "m_EndDate", Kind::Date, Any(), commands, storedBack},
    };
}

std::vector<Key> ScheduleKeys() {
    const char* s = "CEventSetup";
    return {
        {s, "m_PeriodEvent", Kind::Integer, Range(0, 3), Automatic, true},
        {s, "m_DailyStartEvent", Kind::Date, Any(), Automatic, true},
        {s, "m_EveryDays", Kind::Integer, Range(1, 365), Automatic, true},
        {s, "m_AtHour", Kind::Date, Any(), Automatic, true},
        {s, "m_RequestConfirm", Kind::Boolean, Any(), Automatic, true},
        {s, "m_DisableAutomaticControlIfError", Kind::Boolean, Any(), Automatic, true},
        {s, "m_StartAutomaticControl", Kind::Boolean, Any(), Automatic, true},
        {s, "m_NextEventDate", Kind::Date, Any(), Automatic, true},
        {s, "m_NextEventTime", Kind::Date, Any(), Automatic, true},
    };
}

std::vector<Key> PlantKeys() {
    const char* r = "CListRemotePhoneNumber";
    const char* o = "COption";
    const unsigned remote = PlantSend | PlantRead;
    const unsigned options = PlantOptions | PlantNew;
    std::vector<Key> keys = {
        {r, "m_TypeRemotePlant", Kind::Integer, Range(0, 1), remote, false},
        {r, "m_PhoneNumberRS485", Kind::Text, Any(), remote, false},
        {r, "m_NetworkAdd", Kind::Integer, Range(1, 247), remote, false},
        {r, "m_SMSNumber00", Kind::Text, Any(), remote, false},
        {o, "m_bPrintHeaderPage", Kind::Boolean, Any(), options, true},
        {o, "m_HeaderPagePath", Kind::Text, Any(), options, true},
        {o, "m_bPrintNotePiePagina", Kind::Boolean, Any(), options, true},
        {o, "m_NotePiePagina1", Kind::Text, Any(), options, true},
        {o, "m_NotePiePagina2", Kind::Text, Any(), options, true},
        {o, "m_bPrintPageNumber", Kind::Boolean, Any(), options, true},
        {o, "m_ClockFormat", Kind::Integer, Range(0, 1), options, true},
        {o, "m_UnitaIngFormat", Kind::Integer, Range(0, 1), options, true},
        {o, "m_MonthSolarToLegal", Kind::Integer, Range(1, 12), options, true},
        {o, "m_SundaySolarToLegal", Kind::Integer, Range(0, 4), options, true},
        {o, "m_HourSolarToLegal", Kind::Integer, Range(0, 23), options, true},
        {o, "m_MonthLegalToSolar", Kind::Integer, Range(1, 12), options, true},
        {o, "m_SundayLegalToSolar", Kind::Integer, Range(0, 4), options, true},
        {o, "m_HourLegalToSolar", Kind::Integer, Range(0, 23), options, true},
    };
    for (const Key& key : CommKeys("CCommConfig", remote, false))
        keys.push_back(key);
    return keys;
}

std::vector<Key> MainKeys() {
    std::vector<Key> keys;
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "WindowState"})
        keys.push_back({"Settings", key, Kind::Integer, Any(), MainOnly, false});
    // Written for the record and never read back (the height is the window's own): any text is harmless.
    keys.push_back({"Settings", "MainHeight", Kind::Text, Any(), MainOnly, false});
    for (const Key& key : CommKeys("CCommConfig", Interactive, false))
        keys.push_back(key);
    for (const Key& key : SelectionKeys("CDownloadImpianto", Interactive, false))
        keys.push_back(key);
    for (const Key& key : OptionKeys("CFileDirManagerManual", Manual, false))
        keys.push_back(key);
    keys.push_back({"CResetCmd", "m_ListResetCmd", Kind::Integer, Any(), Reset, false});
    return keys;
}

std::vector<Key> AutomaticKeys() {
    std::vector<Key> keys = CommKeys("CCommConfigAutomatic", Automatic, true);
    for (const Key& key : SelectionKeys("CDownloadImpiantoAutomatic", Automatic, true))
        keys.push_back(key);
    for (const Key& key : OptionKeys("CFileDirManagerAutomatic", Automatic, true))
        keys.push_back(key);
    for (const Key& key : ScheduleKeys())
        keys.push_back(key);
    return keys;
}

// Empty, text, a huge number, a negative one, one past each end of a range,
// and a valid value.
struct Value {
    QString text;
    bool converts; // to the key's type: a load keeps it
    bool valid;    // a value the key may hold
};

std::vector<Value> ValuesOf(const Key& key) {
    const bool text = key.kind == Kind::Text;
    const bool boolean = key.kind == Kind::Boolean;
    const bool integer = key.kind == Kind::Integer;
    std::vector<Value> values = {{QString(), text, text},
                                 {QStringLiteral("abc"), text, text},
                                 {QStringLiteral("99999999999"), text || boolean, text || boolean},
                                 {QStringLiteral("-5"), key.kind != Kind::Date,
                                  integer ? key.valid(-5) : key.kind != Kind::Date}};
    if (integer) {
        // The ends of the range: the smallest and largest valid values below 1000.
        std::optional<qint32> lo, hi;
        for (qint32 v = -1; v < 1000; ++v)
            if (key.valid(v)) {
                if (!lo)
                    lo = v;
                hi = v;
            }
        if (lo && *lo > -1)
            values.push_back({QString::number(*lo - 1), true, key.valid(*lo - 1)});
        if (hi && *hi < 999)
            values.push_back({QString::number(*hi + 1), true, key.valid(*hi + 1)});
        if (lo)
            values.push_back({QString::number(*lo), true, true});
    } else if (key.kind == Kind::Date) {
        values.push_back({QStringLiteral("2024-03-15"), true, true});
    } else if (boolean) {
        values.push_back({QStringLiteral("1"), true, true});
    } else {
        values.push_back({QStringLiteral("Plant 7"), true, true});
    }
    return values;
}

// The member a key stores: "m_" and the "b" of a Boolean's key dropped.
QString Member(const char* key) {
    const QString name = QString::fromLatin1(key);
    if (name.startsWith(QLatin1String("m_b")) && name.size() > 3 && name[3].isUpper())
        return name.mid(3);
    return name.startsWith(QLatin1String("m_")) ? name.mid(2) : name;
}

// Problems found in the child, printed before it exits.
struct Findings {
    QStringList lines;
    void Add(const QString& line) { lines << line; }
};

// Every group of option buttons that is shown holds exactly one ticked option.
void CheckGroups(QWidget& window, const QString& where, Findings& found) {
    for (QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        if (!frame->isVisibleTo(&window))
            continue;
        int options = 0, ticked = 0;
        for (QRadioButton* option : frame->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            ++options;
            ticked += option->isChecked() ? 1 : 0;
        }
        // Options may sit in an inner panel of the frame.
        if (options == 0)
            for (QWidget* inner : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (qobject_cast<QGroupBox*>(inner))
                    continue;
                for (QRadioButton* option : inner->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
                    ++options;
                    ticked += option->isChecked() ? 1 : 0;
                }
            }
        if (options > 0 && ticked != 1)
            found.Add(QStringLiteral("%1: frame %2 shows %3 ticked options")
                          .arg(where, frame->objectName().isEmpty() ? frame->title() : frame->objectName())
                          .arg(ticked));
    }
}

QAbstractButton* Usable(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    return button && button->isVisible() && button->isEnabled() ? button : nullptr;
}

// Walks the pages of each window that opens: checks the option groups, goes
// on with Next, and leaves the last page with End or OK when `end`, else
// with Cancel. The plant window runs its own commands, then closes.
class Walker {
public:
    Walker(Findings& found, std::function<void(QWidget&)> plantWindow)
        : m_Found(found), m_PlantWindow(std::move(plantWindow)) {
        Active().push_back(this);
        // Boxes are answered elsewhere; the windows of a command started from
        // a window of this walk are the inner walker's.
        m_Script.LeaveAlone(
            [this](QWidget& w) { return qobject_cast<QMessageBox*>(&w) != nullptr || Active().back() != this; });
        for (int i = 0; i < 200; ++i)
            m_Script.Then([this](QWidget& w) { Visit(w); });
    }
    ~Walker() { Active().pop_back(); }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;
    bool end = false;
    QStringList shown;

private:
    static std::vector<Walker*>& Active() {
        static std::vector<Walker*> walkers;
        return walkers;
    }

    void Visit(QWidget& w) {
        const QString name = w.objectName();
        shown << name;
        // A page that refuses to go on (its box answered) is left with Cancel.
        m_Repeats = &w == m_Last ? m_Repeats + 1 : 0;
        m_Last = &w;
        if (m_Repeats >= 3) {
            for (const char* button : {"cmdCancel", "cmdDialogCancel"})
                if (QAbstractButton* cancel = Usable(w, button)) {
                    QTest::mouseClick(cancel, Qt::LeftButton);
                    return;
                }
            w.close();
            return;
        }
        if (name == QLatin1String("FGestioneImpianti")) {
            m_PlantWindow(w);
            w.close();
            return;
        }
        CheckGroups(w, name, m_Found);
        for (const char* button : {"cmdNext"})
            if (QAbstractButton* next = Usable(w, button)) {
                QTest::mouseClick(next, Qt::LeftButton);
                return;
            }
        if (end)
            for (const char* button : {"cmdEnd", "cmdDialogOk", "cmdOK", "cmdOk"})
                if (QAbstractButton* ok = Usable(w, button)) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                    return;
                }
        for (const char* button : {"cmdCancel", "cmdDialogCancel"})
            if (QAbstractButton* cancel = Usable(w, button)) {
                QTest::mouseClick(cancel, Qt::LeftButton);
                return;
            }
        w.close();
    }
    Findings& m_Found;
    std::function<void(QWidget&)> m_PlantWindow;
    PageScript m_Script;
    QPointer<QWidget> m_Last;
    int m_Repeats = 0;
};

// Answers every message box with OK or Yes, keeping its text.
class Boxes : public QObject {
public:
    Boxes() {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen << box->text();
            QAbstractButton* answer = box->button(QMessageBox::Ok);
            if (!answer)
                answer = box->button(QMessageBox::Yes);
            if (!answer)
                answer = box->defaultButton();
            if (answer)
                answer->click();
            else
                box->close();
        });
        m_Timer.start();
    }
    QStringList seen;

private:
    QTimer m_Timer;
};

// Clicks a command button of `owner` and walks the windows it opens.
void RunCommand(QWidget& owner, const char* command, bool end, Findings& found,
                std::function<void(QWidget&)> plantWindow = [](QWidget&) {}) {
    Walker walker(found, std::move(plantWindow));
    walker.end = end;
    auto* button = owner.findChild<QToolButton*>(QString::fromLatin1(command));
    if (!button || !button->isEnabled()) {
        found.Add(QStringLiteral("command %1 cannot be clicked").arg(QLatin1String(command)));
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    if (walker.shown.isEmpty())
        found.Add(QStringLiteral("command %1 opened no window").arg(QLatin1String(command)));
}

// Prints the findings for the parent, with the end of the trace when there
// are some; true when there are none.
bool Report(const Findings& found, const QStringList& trace) {
    for (const QString& line : found.lines)
        fprintf(stderr, "%s\n", qPrintable(line));
    if (!found.lines.isEmpty())
        for (const QString& line : trace.mid(std::max<qsizetype>(0, trace.size() - 60)))
            fprintf(stderr, "trace: %s\n", qPrintable(line));
    fflush(stderr);
    return found.lines.isEmpty();
}

// Runs `body` in a child process: an exit of the program fails the case, and
// so do the findings it prints.
void ExpectPassesInChild(const std::function<bool()>& body) {
    EXPECT_EXIT(std::_Exit(body() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// A death test's child gets no listener events: it makes its own test
// folders before the bench is made in them.
struct ChildFolders {
    ChildFolders() {
        if (TestFolders::programFolder().isEmpty())
            TestFolders().OnTestStart(*::testing::UnitTest::GetInstance()->current_test_info());
    }
};

class SettingsSweep : private ChildFolders, public MainBench {
protected:
    // One key with each of its values; false (with the findings printed) on any fault.
    bool RunKey(const Key& key) {
        Findings found;
        for (const Value& value : ValuesOf(key)) {
            const QString label =
                QStringLiteral("[%1] %2=\"%3\"").arg(QLatin1String(key.section), QLatin1String(key.key), value.text);
            SettingsStore::DeleteSetting(QString::fromLatin1(key.section));
            StoreUsableSettings();
            // The schedule would start automatic control at End: kept off unless under test.
            if (QLatin1String(key.key) != QLatin1String("m_StartAutomaticControl"))
                SettingsStore::SaveSetting(QStringLiteral("CEventSetup"), QStringLiteral("m_StartAutomaticControl"),
                                           QStringLiteral("0"));
            SettingsStore::SaveSetting(QString::fromLatin1(key.section), QString::fromLatin1(key.key), value.text);
            const qsizetype traceFrom = trace.lines().size();
            Findings here;
            OpenWindows(key, here);
            for (const QString& line : here.lines)
                found.Add(label + QStringLiteral(": ") + line);
            const QString stored =
                SettingsStore::GetSetting(QString::fromLatin1(key.section), QString::fromLatin1(key.key));
            if (key.storedBack && key.kind == Kind::Integer) {
                const auto number = CINIManager::TextToNumber(stored);
                if (!number || !key.valid(qint32(*number)))
                    found.Add(label + QStringLiteral(": stored back as \"%1\"").arg(stored));
            }
            // A text that does not convert is reported by the load; a value out
            // of its range by the page that stores it back.
            if (!value.converts || (key.storedBack && !value.valid)) {
                const QString member = Member(key.key);
                const QStringList named = trace.lines().mid(traceFrom).filter(member);
                if (named.isEmpty())
                    found.Add(label + QStringLiteral(": no trace line names the key"));
            }
        }
        return Report(found, trace.lines());
    }

    // Settings every page accepts (the bench's plant, group and folders), so
    // that a walk reaches the last page; the key under test is stored over them.
    void StoreUsableSettings() {
        StoreScheduledSettings();
        StoreInteractiveSettings();
    }

    void OpenWindows(const Key& key, Findings& found) {
        const unsigned c = key.commands;
        Boxes boxes;
        FMain& window = ShowMain();
        const auto click = [&](const char* command, bool end) {
            RunCommand(window, command, end, found, [&](QWidget& plants) { PlantCommands(plants, c, found); });
            EndedAfter(command, found);
        };
        if (c & LiveView)
            click("ViewInstrData", false);
        if (c & Manual)
            click("ManualDataDownload", false);
        if (c & Reset)
            click("ResetCmd", false);
        if (c & Automatic)
            click("AutomaticDataDownload", true);
        if (c & (PlantSend | PlantRead | PlantOptions | PlantNew))
            click("InstrConfig", true);
        main.reset();
    }

    // The plant window's commands of the case, each walked to its end.
    static void PlantCommands(QWidget& plants, unsigned c, Findings& found) {
        const auto press = [&](const char* command, bool end) { RunCommand(plants, command, end, found); };
        if (c & PlantOptions)
            press("PrintOption", true);
        if (c & PlantNew)
            press("NewImpiantoRS485", false);
        if (c & PlantSend)
            press("SendImpianto", false);
        if (c & PlantRead)
            press("ReadImpianto", false);
    }

    // A settings store that is no store at all: every command opens its window.
    bool RunStore(const std::function<void(const QString&)>& spoil) {
        Findings found;
        const QString path = SettingsStore::filePath();
        QFile::remove(path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        spoil(path);
        Boxes boxes;
        FMain& window = ShowMain();
        for (const char* command :
             {"ViewInstrData", "ManualDataDownload", "ResetCmd", "AutomaticDataDownload", "InstrConfig"})
        {
            RunCommand(window, command, false, found);
            EndedAfter(command, found);
        }
        main.reset();
        return Report(found, trace.lines());
    }

    void EndedAfter(const char* command, Findings& found) {
        if (!ended.isEmpty())
            found.Add(QStringLiteral("the program ended after %1").arg(QLatin1String(command)));
        ended.clear();
    }

    // Each key in a child process; the statement exits 0 only when the key passed.
    void Sweep(const std::vector<Key>& keys) {
        for (const Key& key : keys) {
            SCOPED_TRACE(QStringLiteral("[%1] %2").arg(QLatin1String(key.section), QLatin1String(key.key)).toStdString());
            ExpectPassesInChild([&] { return RunKey(key); });
        }
    }
};

TEST_F(SettingsSweep, AStoreOfRandomBytesAnEmptyFileOrAFolderOpensEveryCommand) {
    const struct {
        const char* name;
        std::function<void(const QString&)> spoil;
    } stores[] = {
        {"random bytes",
         [](const QString& path) {
             QByteArray bytes;
             quint32 x = 2463534242u;
             for (int i = 0; i < 65536; ++i) {
                 x ^= x << 13;
                 x ^= x >> 17;
                 x ^= x << 5;
                 bytes.append(char(x & 0xFF));
             }
             QFile file(path);
             if (file.open(QIODevice::WriteOnly))
                 file.write(bytes);
         }},
        {"an empty file",
         [](const QString& path) {
             QFile file(path);
             if (file.open(QIODevice::WriteOnly))
                 file.close();
         }},
        {"a folder", [](const QString& path) { QDir().mkpath(path); }},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.name);
        ExpectPassesInChild([&] { return RunStore(store.spoil); });
    }
}

TEST_F(SettingsSweep, MainWindowAndItsInteractiveWizards) {
    Sweep(MainKeys());
}

TEST_F(SettingsSweep, AutomaticDownloadWizardStoresBackValuesOfEachKey) {
    Sweep(AutomaticKeys());
}

TEST_F(SettingsSweep, PlantWindowWithItsOptionsNewPlantSendAndRead) {
    Sweep(PlantKeys());
}

} // namespace
