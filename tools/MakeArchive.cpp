// Build tool: makes an empty SQLite database from a schema script.
//
//     MakeArchive <schema.sql> <output.db>
//
// The old output is deleted first. The script runs statement by statement in
// one transaction on a file beside the output, which takes the output's name
// only when every statement succeeded: a failed build leaves no output, so
// the next build runs again.
#include "platform/DbConnection.h"
#include "platform/DbTransaction.h"
#include "platform/ProgramError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryFile>
#include <cstdio>
#include <stdexcept>

namespace {
struct Statement {
    QString text;
    int line; // where the statement starts, from 1
};

// Words of the statement read so far, upper-cased, outside strings and comments.
bool IsTrigger(const QStringList& words) {
    if (words.size() < 2 || words.at(0) != QLatin1String("CREATE"))
        return false;
    const int at =
        (words.at(1) == QLatin1String("TEMP") || words.at(1) == QLatin1String("TEMPORARY")) ? 2 : 1;
    return words.size() > at && words.at(at) == QLatin1String("TRIGGER");
}

// Splits a script at the semicolons that end statements. Quoted texts and
// names, "--" and "/* */" comments are skipped over, and a trigger's body
// runs to the semicolon after its END. Comments are dropped.
QList<Statement> SplitScript(const QString& script) {
    QList<Statement> statements;
    QString current;
    QStringList words;
    int line = 1;
    int startLine = 0;
    const qsizetype n = script.size();
    auto finish = [&] {
        const QString text = current.trimmed();
        if (!text.isEmpty())
            statements.append({text, startLine});
        current.clear();
        words.clear();
        startLine = 0;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script.at(i);
        if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            while (i < n && script.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                throw std::runtime_error("line " + std::to_string(line) + ": comment not closed");
            line += int(QStringView(script).mid(i, end - i).count(u'\n'));
            current += u' ';
            i = end + 2;
            continue;
        }
        if (c == u'\n')
            ++line;
        if (startLine == 0 && !c.isSpace())
            startLine = line;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            // A quote inside is written twice.
            while (j < n &&
                   (script.at(j) != close || (c != u'[' && j + 1 < n && script.at(j + 1) == close))) {
                if (script.at(j) == close)
                    ++j;
                ++j;
            }
            if (j >= n)
                throw std::runtime_error("line " + std::to_string(line) + ": quote not closed");
            line += int(QStringView(script).mid(i, j - i).count(u'\n'));
            current += QStringView(script).mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (script.at(j).isLetterOrNumber() || script.at(j) == u'_'))
                ++j;
            words.append(script.mid(i, j - i).toUpper());
            current += QStringView(script).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u';' && (!IsTrigger(words) || words.last() == QLatin1String("END"))) {
            finish();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    finish();
    return statements;
}

void Fail(const QString& message) {
    std::fprintf(stderr, "MakeArchive: %s\n", qPrintable(message));
}

int Build(const QString& schemaPath, const QString& outputPath) {
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Fail(QStringLiteral("cannot read %1: %2").arg(schemaPath, schema.errorString()));
        return 1;
    }
    const QString script = QString::fromUtf8(schema.readAll());

    if (QFileInfo::exists(outputPath) && !QFile::remove(outputPath)) {
        Fail(QStringLiteral("cannot delete the old %1").arg(outputPath));
        return 1;
    }
    QList<Statement> statements;
    try {
        statements = SplitScript(script);
    } catch (const std::runtime_error& error) {
        Fail(QStringLiteral("%1: %2").arg(schemaPath, QString::fromUtf8(error.what())));
        return 1;
    }

    const QFileInfo output(outputPath);
    if (!QDir().mkpath(output.absolutePath())) {
        Fail(QStringLiteral("cannot create the folder %1").arg(output.absolutePath()));
        return 1;
    }
    // An empty file is an empty database to SQLite.
    QTemporaryFile building(output.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!building.open()) {
        Fail(QStringLiteral("cannot create a file beside %1: %2").arg(outputPath, building.errorString()));
        return 1;
    }
    building.close();

    const Statement* running = nullptr;
    try {
        DbConnection connection;
        connection.Open(building.fileName());
        DbTransaction transaction(connection);
        for (const Statement& statement : std::as_const(statements)) {
            running = &statement;
            connection.Execute(statement.text);
        }
        running = nullptr;
        transaction.Commit();
    } catch (const ProgramError& error) {
        const QString where =
            running ? QStringLiteral("%1:%2").arg(schemaPath).arg(running->line) : schemaPath;
        Fail(QStringLiteral("%1: %2").arg(where, error.description()));
        return 1;
    }
    if (!building.rename(output.absoluteFilePath())) {
        Fail(QStringLiteral("cannot write %1: %2").arg(outputPath, building.errorString()));
        return 1;
    }
    building.setAutoRemove(false);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: MakeArchive <schema.sql> <output.db>\n");
        return 2;
    }
    return Build(args.at(1), args.at(2));
}
