// Where the windows open on a real desktop (run through UnderXvfb.sh): every
// window and wizard that opens centred on the screen, opened as the program
// opens it over its main window, and the setup launcher's dialog, measured
// from the window manager's side: its frame, decorations included, against
// the work area, and the title-bar boxes it asks for and is offered.
#include "archive/ConfigTransfer.h"
#include "archive/FGestioneImpianti.h"
#include "archive/FLogin.h"
#include "archive/TransferCommands.h"
#include "common/Global.h"
#include "download/DownloadRun.h"
#include "download/FCommDownloadData.h"
#include "liveview/FViewVariable.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxMTempParameter.h"
#include "shell/FSplash.h"
#include "tests/archive/PlantWindowFixture.h"
#include "tests/e2e/DesktopTools.h"
#include "tests/shell/MainBench.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/PageScript.h"
#include "ui/DialingLocationDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <iostream>
#include <map>

namespace {
// Runs the next step on each modal window that comes up, message boxes
// left to a BoxAnswerer, and none while a step is still running (a step
// waits for the window manager). A window with no step left is closed.
class Steps {
public:
    using Step = std::function<void(QWidget& window)>;
    explicit Steps(std::vector<Step> steps) : m_Steps(std::move(steps)) {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start(5);
    }
    bool Done() const { return m_Next == m_Steps.size(); }
    const QStringList& Shown() const { return m_Shown; }

private:
    void Poll() {
        QWidget* window = QApplication::activeModalWidget();
        if (m_Running || !window || !window->isVisible() || qobject_cast<QMessageBox*>(window) ||
            window == m_Last)
            return;
        m_Last = window;
        if (Done()) {
            ADD_FAILURE() << "unexpected window " << window->objectName().toStdString();
            window->close();
            return;
        }
        m_Shown << window->objectName();
        m_Running = true;
        m_Steps[m_Next++](*window);
        m_Running = false;
    }

    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    bool m_Running = false;
    QPointer<QWidget> m_Last;
    QStringList m_Shown;
    QTimer m_Timer;
};

// One window as the window manager placed it and where it belongs, with
// its title-bar boxes (a window without a title bar has none to judge).
struct Row {
    QString window;
    QString rule;
    QRect frame;
    QRect expected;
    ShownBoxes boxes;
    bool titled = true;
};

// A frame of `size` centred on `area`; one larger than the area with its
// top left corner, the title bar, on it.
QRect CentredOn(const QRect& area, const QSize& size) {
    return QRect(QPoint(area.left() + std::max(0, (area.width() - size.width()) / 2),
                        area.top() + std::max(0, (area.height() - size.height()) / 2)),
                 size);
}

// The frame of a window of this process once it is framed, exposed and stays put.
QRect SettledFrame(QWidget& window) {
    const QString id = QString::number(window.winId());
    const std::optional<ShownPlace> place = Settled([&]() -> std::optional<ShownPlace> {
        const std::optional<ShownPlace> shown = PlaceOf(id);
        if (!shown || !shown->viewable || !window.windowHandle() || !window.windowHandle()->isExposed())
            return std::nullopt;
        return shown;
    });
    return place ? place->Frame() : QRect();
}

class DesktopPlaces : public MainBench {
protected:
    void SetUp() override {
        RequireDesktop();
        if (IsSkipped())
            return;
        area = WorkArea();
        ASSERT_FALSE(area.isEmpty());
    }

    // A window that opens centred on the screen.
    void Centred(QWidget& window, const QString& name, bool titled = true) {
        const QRect frame = SettledFrame(window);
        rows.push_back({name, QStringLiteral("centred"), frame, CentredOn(area, frame.size()),
                        BoxesOf(QString::number(window.winId())), titled});
        Shoot(name);
    }
    // A page of a wizard: recorded, its expected place known once the run has shown every page.
    void Page(QWidget& page, const QString& wizard) {
        const QRect frame = SettledFrame(page);
        pages[wizard].push_back({wizard + u'/' + page.objectName(),
                                 QStringLiteral("wizard"),
                                 frame,
                                 {},
                                 BoxesOf(QString::number(page.winId()))});
        Shoot(wizard + u'-' + page.objectName());
    }
    // The pages of a run share one left edge, the first page's centred
    // across, and one bottom line, the tallest page's centred from top to bottom.
    void AlignPages() {
        for (auto& [wizard, shown] : pages) {
            int tallest = 0;
            for (const Row& row : shown)
                tallest = std::max(tallest, row.frame.height());
            const QRect edges = CentredOn(area, QSize(shown.front().frame.width(), tallest));
            for (Row& row : shown) {
                row.expected =
                    QRect(QPoint(edges.left(), edges.bottom() + 1 - row.frame.height()), row.frame.size());
                rows.push_back(row);
            }
        }
        pages.clear();
    }
    void Shoot(const QString& name) {
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
            Shots() + QStringLiteral("/E2ePlace-%1.png").arg(QString(name).replace(u'/', u'-'))));
    }
    static void ClickMain(FMain& window, const char* key) {
        auto* button = window.findChild<QToolButton*>(QString::fromLatin1(key));
        ASSERT_TRUE(button && button->isEnabled()) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Next through the wizard's pages, each recorded, End on the last one.
    std::vector<Steps::Step> WizardPages(const QString& wizard, int count) {
        std::vector<Steps::Step> steps;
        for (int n = 0; n < count; ++n)
            steps.push_back([this, wizard, last = n == count - 1](QWidget& page) {
                Page(page, wizard);
                PageScript::Click(page, last ? "cmdEnd" : "cmdNext");
            });
        return steps;
    }

    QRect area;
    std::vector<Row> rows;
    std::map<QString, std::vector<Row>> pages;
};
} // namespace

// The splash, the about box, the live view and the download window with the
// wizards before them, the transfer window, the password window, the
// dialling editor, the plant window with its one-page group wizard, the
// print options and the setup launcher: each frame centred on the work area
// (a wizard's pages on the shared edges), each with a title bar asking for no
// minimise or maximise box and offered no maximise box, and the options
// window titled with its own title. The main window asks for its minimise
// box and is offered it.
TEST_F(DesktopPlaces, EveryWindowOpensCentredOnTheScreen) {
    BoxAnswerer boxes(true);
    {
        FSplash splash;
        splash.ShowNow();
        Centred(splash, QStringLiteral("FSplash"), false);
        splash.Unload();
    }
    StoreInteractiveSettings();
    // The rows the live view reads besides those of the download.
    CQdxMTempParameter().SaveDataInADORS(group);
    CLinkAlarm().SaveDataInADORS(group);
    FMain& window = ShowMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_FALSE(SettledFrame(window).isEmpty());
    const ShownBoxes mainBoxes = BoxesOf(QString::number(window.winId()));
    const ModalWatchdog watchdog(60000);

    {
        Steps about({[this](QWidget& w) {
            Centred(w, QStringLiteral("FAbout"));
            PageScript::Click(w, "cmdOK");
        }});
        ClickMain(window, "About");
        EXPECT_TRUE(about.Done());
    }
    {
        std::vector<Steps::Step> steps = WizardPages(QStringLiteral("ViewInstrData"), 3);
        steps.push_back([this](QWidget& w) {
            Centred(w, QStringLiteral("FViewVariable"));
            LiveViewUser::Close(static_cast<FViewVariable&>(w));
        });
        Steps live(std::move(steps));
        ClickMain(window, "ViewInstrData");
        EXPECT_TRUE(live.Done()) << live.Shown().join(' ').toStdString();
    }
    // Slow replies keep the runs going while they are measured; Cancel ends them.
    Device(2).injectFault(Fault::slow(100, Fault::UntilCleared));
    {
        std::vector<Steps::Step> steps = WizardPages(QStringLiteral("ManualDataDownload"), 4);
        steps.push_back([this](QWidget& w) {
            Centred(w, QStringLiteral("FCommDownloadData"));
            PageScript::Click(w, "cmdCancel");
        });
        Steps download(std::move(steps));
        ClickMain(window, "ManualDataDownload");
        EXPECT_TRUE(download.Done()) << download.Shown().join(' ').toStdString();
    }
    {
        Steps transfer({[this](QWidget& w) {
            Centred(w, QStringLiteral("FCommProgSetup"));
            PageScript::Click(w, "cmdCancel");
        }});
        TransferCommands::SendConfiguration(ConfigTransfer::SendGroup, group, QStringLiteral("Solar farm"),
                                            std::make_shared<CCommConfig>(config), &window);
        EXPECT_TRUE(transfer.Done());
    }
    Device(2).faults().clear();
    {
        Steps login({[this](QWidget& w) {
            Centred(w, QStringLiteral("FLogin"));
            PageScript::Click(w, "cmdDialogCancel");
        }});
        FLogin password;
        password.ShowModal();
        EXPECT_TRUE(login.Done());
    }
    {
        Steps dialling({[this](QWidget& w) {
            Centred(w, QStringLiteral("DialingLocationDialog"));
            PageScript::Click(w, "cmdClose");
        }});
        DialingLocationDialog editor(&window, QString(), QString());
        editor.exec();
        EXPECT_TRUE(dialling.Done());
    }
    QString optionsTitle;
    {
        // Clicked after the step has returned: the steps drive the windows they open.
        const auto later = [](QWidget& plants, const char* key) {
            QTimer::singleShot(0, &plants, [&plants, key] {
                PlantWindowFixture::ClickButton(static_cast<FGestioneImpianti&>(plants), key);
            });
        };
        Steps plants({[&](QWidget& w) {
                          Centred(w, QStringLiteral("FGestioneImpianti"));
                          later(w, "NewImpiantoRS485");
                      },
                      [this](QWidget& w) {
                          Centred(w, QStringLiteral("FWGruppoMaster (one page)"));
                          PageScript::Click(w, "cmdDialogCancel");
                      },
                      [&](QWidget& w) { later(w, "PrintOption"); },
                      [&](QWidget& w) {
                          Centred(w, QStringLiteral("FOption"));
                          optionsTitle = ShownTitle(QString::number(w.winId()));
                          PageScript::Click(w, "cmdDialogCancel");
                      },
                      [](QWidget& w) { w.close(); }});
        ClickMain(window, "InstrConfig");
        EXPECT_TRUE(plants.Done()) << plants.Shown().join(' ').toStdString();
    }
    AlignPages();
    window.close();
    {
        // The launcher is a program of its own: its window is found by its process.
        QProcess launcher;
        launcher.start(QStringLiteral(IXA_PROGRAM_DIR "/langsetup"), {});
        ASSERT_TRUE(launcher.waitForStarted());
        QString id;
        const std::optional<ShownPlace> shown = Settled(
            [&]() -> std::optional<ShownPlace> {
                if (id.isEmpty())
                    id = Tool(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--pid"), QString::number(launcher.processId())})
                             .section(u'\n', 0, 0);
                const std::optional<ShownPlace> place = id.isEmpty() ? std::nullopt : PlaceOf(id);
                if (!place || !place->viewable || place->frame.isNull())
                    return std::nullopt;
                return place;
            },
            10000);
        const QRect frame = shown ? shown->Frame() : QRect();
        rows.push_back({QStringLiteral("langsetup"), QStringLiteral("centred"), frame,
                        CentredOn(area, frame.size()), id.isEmpty() ? ShownBoxes() : BoxesOf(id)});
        Shoot(QStringLiteral("langsetup"));
        // Closed as a user closes it, through the window manager.
        if (!id.isEmpty())
            Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id,
                                             QStringLiteral("key"), QStringLiteral("alt+F4")});
        EXPECT_TRUE(launcher.waitForFinished(10000)) << "the launcher did not close";
        if (launcher.state() != QProcess::NotRunning) {
            launcher.kill();
            launcher.waitForFinished();
        }
        EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    }

    EXPECT_EQ(optionsTitle, LoadResString(2060));
    std::cout << "FMain boxes: " << qPrintable(mainBoxes.Text()) << "\n";
    EXPECT_TRUE(mainBoxes.asksMinimise && mainBoxes.offersMinimise)
        << "the main window lost its minimise box";
    EXPECT_FALSE(mainBoxes.asksMaximise || mainBoxes.offersMaximise) << "the main window has a maximise box";
    std::cout << "work area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height()
              << "\n";
    for (const Row& row : rows) {
        const QPoint off = row.frame.topLeft() - row.expected.topLeft();
        std::cout << qPrintable(row.window.leftJustified(38)) << " " << qPrintable(row.rule.leftJustified(8))
                  << " frame " << row.frame.x() << "," << row.frame.y() << " " << row.frame.width() << "x"
                  << row.frame.height() << "  expected " << row.expected.x() << "," << row.expected.y()
                  << "  off " << off.x() << "," << off.y() << "  " << qPrintable(row.boxes.Text()) << "\n";
        EXPECT_FALSE(row.frame.isEmpty()) << row.window.toStdString() << " never settled on the screen";
        EXPECT_LE(std::abs(off.x()), 1) << row.window.toStdString();
        EXPECT_LE(std::abs(off.y()), 1) << row.window.toStdString();
        if (row.titled) {
            EXPECT_FALSE(row.boxes.asksMinimise || row.boxes.asksMaximise)
                << row.window.toStdString() << " asks for " << qPrintable(row.boxes.Text());
        }
        EXPECT_FALSE(row.boxes.offersMaximise) << row.window.toStdString() << " is offered a maximise box";
    }
    // Every window above, the pages of both wizards and the launcher.
    EXPECT_EQ(rows.size(), 18u);
}
