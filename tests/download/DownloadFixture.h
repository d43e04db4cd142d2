#pragma once

#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/IProcessPrompt.h"
#include "model/CGruppoMaster.h"
#include "platform/DbConnection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// What a processor needs around it in the tests and in the kill driver:
// the templates in the program folder, the resume store, one group, the
// selection and options of a one-group download with manual naming, and a
// prompt that answers and remembers.
class RecordingPrompt : public IProcessPrompt {
public:
    bool answer = true;
    QStringList questions;
    QStringList errors;
    QStringList notices;
    bool AskYesNo(const QString& text, Title) override {
        questions.append(text);
        return answer;
    }
    // Called as each error message is shown, before it is answered.
    std::function<void()> onError;
    void ShowError(const QString& text) override {
        errors.append(text);
        if (onError)
            onError();
    }
    void ShowNotice(const QString& text) override { notices.append(text); }
    void ShowProgramFault(const QString& text) override { errors.append(text); }
};

struct DownloadFixture {
    // programFolder: where the store is made (the templates are copied by CopyTemplates).
    explicit DownloadFixture(const QString& programFolder);

    QString programFolder;
    QString outFolder;
    DbConnection resume;
    CGruppoMaster group;
    CDownloadImpianto selection;
    CFileDirManager options;
    RecordingPrompt prompt;

    // Copies ModDat.dll, ModDatFF.dll and ModEven.dll from the build.
    static void CopyTemplates(const QString& programFolder);
    QString workFolder() const;
    // Work files of the folder, sorted by name.
    QStringList workFiles() const;
};

// The options of the run tests: both logs, manually named "Measures" and
// "Events" (each with the group and the date), into the folder `out`.
void SetRunOptions(CFileDirManager& options, const QString& out);

// Records of the two rings with a recognisable content.
struct Records {
    // A measure record of 5 Aug 2011 14:30:12 whose master word 5 is `marker`.
    static QByteArray Measure(qint16 marker);
    static QByteArray Event(qint16 type, const QList<qint16>& words);
    // Sets the word at byte offset `at`, low byte first.
    static void SetWord(QByteArray& record, int at, qint16 value);
};
