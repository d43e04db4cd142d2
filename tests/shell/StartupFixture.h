#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <vector>

// The staged program folder's files a start-up test copies into its own
// program folder, and the message boxes a start-up shows meanwhile.
class StartupFixture {
public:
    // Copies files of the staged program folder into the test's program folder.
    static void Stage(const QStringList& files);
    // Everything the start-up reads: the two data-file templates, the
    // workbook templates and the control libraries.
    static QStringList Everything();
    static QString ProgramFile(const QString& name);
    // The file names in the test's program folder, sorted.
    static QStringList ProgramFolderEntries();
};

// Records each message box as it shows and closes it with its default button.
class MessageBoxLog {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    MessageBoxLog();
    const std::vector<Box>& boxes() const { return m_Boxes; }

private:
    QTimer m_Timer;
    std::vector<Box> m_Boxes;
};
