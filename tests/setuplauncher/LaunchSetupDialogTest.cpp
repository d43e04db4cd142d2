/*
 * Tests the language dialog of the setup launcher from pre-selection to the started installer.
 * MakeMedia lays out stub installers that record their language in a file, RunModal opens the
 * dialog and acts on it as a user would, and Started reads what the stubs wrote. The result is
 * thus seen from outside, by what ran, and also through the dialog's own Started(). The last test
 * repeats the course in a child process to cover the language taken from the environment.
 */
#include "setuplauncher/LaunchSetupDialog.h"
#include "setuplauncher/SetupLanguage.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// A copy of the installation media whose five installers are scripts that
// write their language into started.txt at the media's root.
QString MakeMedia() {
    // The paths come from the same SetupLanguage functions for every entry, so a language added to
    // that table gets its stub without a change here.
    const QString media = TestFolders::programFolder() + QStringLiteral("/media");
    for (const SetupLanguage::Entry& entry : SetupLanguage::Table()) {
        const QString path = SetupLanguage::InstallerPath(media, entry);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends, so two starts would leave two lines and fail a comparison with one
        // name. The single quotes keep a path with blanks together.
        script.write("#!/bin/sh\necho " + entry.folder.toLatin1() + " >> '" + media.toLocal8Bit() +
                     "/started.txt'\n");
        script.close();
        // A newly written file is not executable, and the script could not be started without this
        // bit.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    return media;
}

// What the stub installers wrote, after waiting up to `ms` for a first line.
QString Started(const QString& media, int ms) {
    QFile file(media + QStringLiteral("/started.txt"));
    const QDeadlineTimer deadline(ms);
    // The event loop runs while waiting. If nothing is started the full time passes, so a test
    // that expects no start should pass a small `ms`.
    while (!file.exists() && !deadline.hasExpired())
        QTest::qWait(20);
    // The shell creates the file before echo writes to it; the extra 50 ms give the line time to
    // arrive, and a second start time to show.
    QTest::qWait(50);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll()).trimmed();
}

// Returns the id if exactly one button is checked, 0 if none is and a negative count otherwise:
// two checked buttons give -2. A broken group can therefore not pass for a valid id.
int CheckedId(const LaunchSetupDialog& dialog) {
    int found = 0, count = 0;
    for (const SetupLanguage::Entry& entry : SetupLanguage::Table())
        if (dialog.Button(entry.id)->isChecked()) {
            found = entry.id;
            ++count;
        }
    return count == 1 ? found : -count;
}

// Runs the dialog modally as the launcher does, doing `act` once it shows.
int RunModal(LaunchSetupDialog& dialog, const std::function<void()>& act) {
    // exec() blocks, so the action is queued first and runs once the dialog's event loop turns.
    // Capturing by reference works because this function does not return before the dialog ends;
    // `act` must close the dialog, or exec() goes on waiting.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        act();
    });
    return dialog.exec();
}

} // namespace

TEST(LaunchSetupDialog, PreselectsTheSystemLanguage) {
    const struct {
        const char* locale;
        int id;
    } cases[] = {{"de_DE", 1005}, {"de_CH", 1005}, {"de_AT", 1005}, {"it_IT", 1002},
                 {"it_CH", 1002}, {"es_MX", 1003}, {"fr_CA", 1004}, {"fr_FR", 1004},
                 {"en_US", 1001}, {"pt_BR", 1001}, {"ja_JP", 1001}, {"C", 1001}};
    for (const auto& c : cases) {
        // language() drops the country, so de_DE, de_CH and de_AT all lead to 1005. Languages
        // without an entry of their own, such as those of pt_BR and ja_JP, lead to 1001 like
        // English.
        LaunchSetupDialog dialog(MakeMedia(), QLocale(QString::fromLatin1(c.locale)).language());
        EXPECT_EQ(CheckedId(dialog), c.id) << c.locale;
    }
}

TEST(LaunchSetupDialog, OkStartsTheInstallerOfTheChosenLanguage) {
    const QString media = MakeMedia();
    LaunchSetupDialog dialog(media, QLocale::German);
    EXPECT_EQ(dialog.windowTitle(), "Setup");
    const int result = RunModal(dialog, [&] {
        // The picture is for people to look at; the test checks that it was saved, not what it
        // shows.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/langsetup.png")));
        // The user's choice overrides the pre-selection.
        QRadioButton* spanish = dialog.Button(1003);
        // Clicks 8 pixels from the left edge, at half height, where the round mark is. The default
        // point is the middle of the widget, which may lie beyond the label when the button is
        // wide.
        QTest::mouseClick(spanish, Qt::LeftButton, {}, QPoint(8, spanish->height() / 2));
        EXPECT_EQ(CheckedId(dialog), 1003);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // The file shows that the script really ran, and the dialog's path below shows which one it
    // believes it started.
    EXPECT_EQ(Started(media, 10000), "Esp");
    EXPECT_EQ(dialog.Started(), media + "/Program/WinXP_VISTA/Esp/Setup.exe");
}

TEST(LaunchSetupDialog, EnterStartsThePreselectedInstaller) {
    const QString media = MakeMedia();
    LaunchSetupDialog dialog(media, QLocale::French);
    // No button is touched first, so this covers both the pre-selection and the Return key.
    RunModal(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_EQ(Started(media, 10000), "Fra");
}

TEST(LaunchSetupDialog, EscAndTheCloseBoxStartNothing) {
    const QString media = MakeMedia();
    LaunchSetupDialog byEscape(media, QLocale::Italian);
    EXPECT_EQ(RunModal(byEscape, [&] { QTest::keyClick(&byEscape, Qt::Key_Escape); }), QDialog::Rejected);
    LaunchSetupDialog byCloseBox(media, QLocale::Italian);
    EXPECT_EQ(RunModal(byCloseBox, [&] { byCloseBox.close(); }), QDialog::Rejected);
    EXPECT_FALSE(byCloseBox.isVisible());
    EXPECT_EQ(byEscape.Started(), "");
    EXPECT_EQ(byCloseBox.Started(), "");
    // Both dialogs share one media folder, so a single wait at the end covers them both.
    EXPECT_EQ(Started(media, 1000), "");
}

TEST(LaunchSetupDialog, MissingInstallerShowsNothingAndSaysSoOnStandardError) {
    // The folder exists but holds no installers, so starting the chosen one must fail.
    const QString empty = TestFolders::programFolder() + QStringLiteral("/bare");
    QDir().mkpath(empty);
    LaunchSetupDialog dialog(empty, QLocale::Spanish);
    // The capture covers the dialog's run alone and ends before the checks, whose own output would
    // otherwise be mixed in.
    testing::internal::CaptureStderr();
    RunModal(dialog, [&] { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "langsetup: the installer " + empty.toStdString() +
                       "/Program/WinXP_VISTA/Esp/Setup.exe cannot be started.\n");
    EXPECT_EQ(dialog.Started(), "");
    // A message box would show up here as a modal widget or as a visible window; the failure is
    // told on standard error alone.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
}

// A fresh process whose system locale comes from LANG, as the launcher's does.
TEST(LaunchSetupDialog, LanguageOfANewProcessComesFromLang) {
    // The locale variables of this process, put back when the test ends.
    struct SavedLocale {
        // The optional tells a variable that was not set from one set to an empty text, so that
        // each is put back as it was.
        std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
        SavedLocale() {
            // The other names can take precedence over LANG, so all are cleared before LANG is
            // set.
            for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE", "LANG"}) {
                saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                         : std::nullopt);
                qunsetenv(name);
            }
        }
        ~SavedLocale() {
            // Runs on every way out of the test, so later tests see the old variables.
            for (const auto& [name, value] : saved)
                value ? qputenv(name, *value) : qunsetenv(name);
        }
    } savedLocale;
    qputenv("LANG", "de_DE.UTF-8");
    // The block runs in a child process and its standard error is matched against the last
    // argument, hence the prints to stderr. The dialog gets no language here and has to find it
    // itself: de_DE.UTF-8 should give button 1005 and the "Deu" installer.
    EXPECT_EXIT(
        {
            const QString media = MakeMedia();
            LaunchSetupDialog dialog(media);
            std::fprintf(stderr, "checked=%d\n", CheckedId(dialog));
            RunModal(dialog, [&] { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
            std::fprintf(stderr, "started=%s\n", qPrintable(Started(media, 10000)));
            // Ends the child without the application's tear-down, which the
            // parent's process owns (the font system's caches stay allocated).
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "checked=1005\nstarted=Deu\n");
}
