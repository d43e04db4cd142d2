/*
 * Owns the temporary directory of the running test. OnTestStart creates it, points ProgramInfo and
 * XDG_CONFIG_HOME into it and sets the locale; OnTestEnd deletes it. Outside a test both folder
 * getters return an empty string.
 */
#include "tests/support/TestFolders.h"

#include "platform/ProgramInfo.h"

#include <QDir>
#include <QLocale>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir>& root() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

QString TestFolders::programFolder() {
    return root() ? root()->filePath("program") : QString();
}

QString TestFolders::configFolder() {
    return root() ? root()->filePath("config") : QString();
}

void TestFolders::OnTestStart(const ::testing::TestInfo&) {
    // Must come first, since programFolder() and configFolder() are empty until root() is set.
    root() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/ixa-test-XXXXXX");
    QDir().mkpath(programFolder());
    QDir().mkpath(configFolder());
    ProgramInfo::setProgramFolder(programFolder());
    ProgramInfo::setProgramFileName(QStringLiteral("Ixa-LumenDeskTest"));
    qputenv("XDG_CONFIG_HOME", configFolder().toLocal8Bit());
    QLocale::setDefault(QLocale(QString::fromLatin1(fixedLocaleName())));
}

void TestFolders::OnTestEnd(const ::testing::TestInfo&) {
    QLocale::setDefault(QLocale(QString::fromLatin1(fixedLocaleName())));
    root().reset();
}
