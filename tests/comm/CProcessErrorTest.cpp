/*
 * Checks that each kind of communication failure becomes one CRLF-ended line appended to a
 * day-named text file, and that an unwritable path turns into a false result plus a readable
 * message instead. A test binds a log object to a path, calls its failure methods, then reads the
 * file back from disk and the last error from the object. Most tests share one error file in the
 * program folder, so a test that compares or counts content depends on what that file held when it
 * started.
 */
#include "comm/CProcessError.h"
#include "tests/support/EditionStrings.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The date in the name is fixed and the path is set explicitly, so the results do not depend on
// the day the tests run.
QString ErrorFile() {
    return QDir(TestFolders::programFolder()).filePath("Error_20240305.TXT");
}

CProcessError ForFile(const QString& path) {
    CProcessError log;
    log.setNameFileError(path);
    return log;
}

} // namespace

TEST(CProcessError, EachFailureAppendsItsLine) {
    const struct {
        const char* what;
        std::function<bool(CProcessError&)> call;
        // Compared byte for byte, so the CRLF and the UTF-8 encoding are part of the check. In the
        // UTF-8 case the literal is split after \x9f because the following "e" is a hex digit and
        // would be read as part of the escape.
        QByteArray line;
    } cases[] = {
        {"group G1 at address 7", [](CProcessError& e) { return e.ProcessErrorComm("G1", 7); },
         "An error occurred during the communication with the group 'G1' net address 7 !!\r\n"},
        {"address 247", [](CProcessError& e) { return e.ProcessErrorComm("Tetto sud", 247); },
         "An error occurred during the communication with the group 'Tetto sud' net address 247 !!\r\n"},
        {"modem", [](CProcessError& e) { return e.ProcessErrorModem("G2", "+39 0422 555,,12"); },
         "Unable to activate the connection with group 'G2' with phone number +39 0422 555,,12 !!\r\n"},
        {"connection", [](CProcessError& e) { return e.ProcessErrorConnect(); },
         "Unable to activate the connection with the plant !!\r\n"},
        {"password, ends with an apostrophe", [](CProcessError& e) { return e.ProcessErrorPassword("G3"); },
         "Wrong Password to perform the operation on the group 'G3' !!'\r\n"},
        {"apostrophe in the name", [](CProcessError& e) { return e.ProcessErrorComm("L'Aquila", 3); },
         "An error occurred during the communication with the group 'L'Aquila' net address 3 !!\r\n"},
        {"control characters in the name",
         [](CProcessError& e) {
             // CR, LF, tab, BEL and the line separator U+2028 are dropped, leaving "G", "4" and
             // "x", hence 'G4x'. A name therefore cannot break its record over several lines.
             return e.ProcessErrorPassword(QString("G\r\n4\t\x07") + QChar(0x2028) + "x");
         },
         "Wrong Password to perform the operation on the group 'G4x' !!'\r\n"},
        {"line break in the number", [](CProcessError& e) { return e.ProcessErrorModem("G5", "0422\r\n9"); },
         "Unable to activate the connection with group 'G5' with phone number 04229 !!\r\n"},
        {"UTF-8 name", [](CProcessError& e) { return e.ProcessErrorComm("Größe €", 12); },
         "An error occurred during the communication with the group 'Gr\xc3\xb6\xc3\x9f"
         "e \xe2\x82\xac' net "
         "address 12 !!\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls append, so without the removal the line of the previous case would come first and
        // the whole-file comparison would fail.
        QFile::remove(ErrorFile());
        CProcessError log = ForFile(ErrorFile());
        EXPECT_TRUE(c.call(log));
        EXPECT_EQ(log.ErrorText(), QString());
        EXPECT_EQ(TestFiles::read(ErrorFile()), c.line);
    }
}

TEST(CProcessError, FailuresOfOneDayAppendInCallOrder) {
    // Text already in the file must survive: opening it for a failure may not truncate it.
    TestFiles::write(ErrorFile(), "earlier download\r\n");
    CProcessError log = ForFile(ErrorFile());
    ASSERT_TRUE(log.ProcessErrorComm("G1", 1));
    // A second object of the same day, as the next scheduled download makes.
    CProcessError next = ForFile(ErrorFile());
    ASSERT_TRUE(next.ProcessErrorPassword("G2"));
    // The lines are split at LF alone, so each one keeps its CR.
    EXPECT_EQ(
        TestFiles::lines(ErrorFile()),
        (QStringList{"earlier download\r",
                     "An error occurred during the communication with the group 'G1' net address 1 !!\r",
                     "Wrong Password to perform the operation on the group 'G2' !!'\r"}));
}

TEST(CProcessError, ErrorFileNameIsTheDayInTheFolder) {
    const QString folder = TestFolders::programFolder() + "/Misure";
    // Month and day are padded to two digits: 5 March 2024 gives 20240305.
    EXPECT_EQ(CProcessError::ErrorFileName(folder, QDate(2024, 3, 5)), folder + "/Error_20240305.TXT");
    // A folder that already ends in a slash must not produce a double one.
    EXPECT_EQ(CProcessError::ErrorFileName(folder + "/", QDate(1999, 12, 31)),
              folder + "/Error_19991231.TXT");
}

TEST(CProcessError, UnwritableFileIsReportedAndTheNextCallStillWorks) {
    TestTrace trace;
    // A regular file used below as if it were a folder, so that opening anything beneath it fails.
    const QString plainFile = TestFiles::write("not-a-folder", "x");
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"folder gone", TestFolders::programFolder() + "/gone/Error_20240305.TXT"},
        {"folder is a file", plainFile + "/Error_20240305.TXT"},
        {"name is a folder", TestFolders::programFolder()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CProcessError log = ForFile(c.path);
        EXPECT_FALSE(log.ProcessErrorComm("G1", 7));
        EXPECT_TRUE(log.ErrorText().startsWith("The error file " + c.path + " cannot be written: "))
            << log.ErrorText().toStdString();
        // Something must follow the fixed prefix, namely the reason; its wording is left open.
        EXPECT_GT(log.ErrorText().size(),
                  QString("The error file " + c.path + " cannot be written: ").size());
        EXPECT_TRUE(trace.lines().join('\n').contains(log.ErrorText()));

        // The same object is pointed at a writable file: a success must clear the error text left
        // by the failure.
        log.setNameFileError(ErrorFile());
        EXPECT_TRUE(log.ProcessErrorConnect());
        EXPECT_EQ(log.ErrorText(), QString());
    }
    // A missing folder is reported and not created.
    EXPECT_FALSE(QFileInfo::exists(TestFolders::programFolder() + "/gone"));
    // One successful call per case gives 3 lines, provided the file was absent or empty at the
    // start.
    EXPECT_EQ(TestFiles::lines(ErrorFile()).size(), 3);
}

// Why the file cannot be written is told in the edition's words.
TEST(CProcessError, AFileThatCannotBeWrittenIsToldInTheEditionsWords) {
    // Has to exist before the failing call, since the message is put together during that call.
    const EditionTable german("DEU");
    const QString path = TestFolders::programFolder() + "/gone/Error_20240305.TXT";
    CProcessError log = ForFile(path);
    EXPECT_FALSE(log.ProcessErrorPassword("G1"));
    const QString told = "Die Fehlerdatei " + path + " kann nicht geschrieben werden: ";
    EXPECT_TRUE(log.ErrorText().startsWith(told)) << log.ErrorText().toStdString();
    EXPECT_GT(log.ErrorText().size(), told.size());
}
