/*
 * Fills the test's own program folder with copies from the staged one, tells what lies in it, and
 * answers modal message boxes by polling, so that a start-up can run to its end unattended.
 */
#include "tests/shell/StartupFixture.h"

#include "tests/support/TestFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

void StartupFixture::Stage(const QStringList& files) {
    for (const QString& file : files)
        ASSERT_TRUE(QFile::copy(QStringLiteral(IXA_PROGRAM_DIR) + u'/' + file, ProgramFile(file)))
            << file.toStdString();
}

QStringList StartupFixture::Everything() {
    return {"InstrSetup.dll", "Tnoc.dll",         "ModDat.dll",     "ModDatFF.dll",
            "ModEven.dll",    "libCtrlForIXA.so", "libGridprint.so"};
}

QString StartupFixture::ProgramFile(const QString& name) {
    return TestFolders::programFolder() + u'/' + name;
}

QStringList StartupFixture::ProgramFolderEntries() {
    return QDir(TestFolders::programFolder())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

MessageBoxLog::MessageBoxLog() {
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_Boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            box->accept();
        }
    });
    // The timer also fires in the nested event loop of a modal box, so the box is closed while the
    // start-up is still blocked in it.
    m_Timer.start(20);
}
