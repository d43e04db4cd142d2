#include "platform/WorkbookFile.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/WholeWriteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kSource = QStringLiteral("WorkbookFile");
// The zlib level of the sheets written.
constexpr int SheetCompression = 5;

[[noreturn]] void RaiseTemplate(const QString& path, const QString& why) {
    throw ProgramError(
        ErrorNumber::TypeMismatch, kSource,
        QStringLiteral("The workbook %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), why));
}

// Resolves a relationship target against the folder of "xl/workbook.xml".
QString PartOfTarget(const QString& target) {
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

} // namespace

WorkbookFile::WorkbookFile() = default;

WorkbookFile::~WorkbookFile() = default;

QString WorkbookFile::SheetOfQuery(const QString& query) {
    static const QRegularExpression select(QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+\\[(.+)\\$\\]\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto match = select.match(query);
    return match.hasMatch() ? match.captured(1) : QString();
}

QByteArray WorkbookFile::ReadPart(const QString& name) const {
    QuaZip zip(m_Template);
    if (!zip.open(QuaZip::mdUnzip))
        RaiseTemplate(m_Template, QStringLiteral("not a zip file (%1)").arg(zip.getZipError()));
    if (!zip.setCurrentFile(name))
        return {};
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        RaiseTemplate(m_Template, QStringLiteral("the part %1 cannot be opened").arg(name));
    const QByteArray bytes = file.readAll();
    if (file.getZipError() != UNZ_OK)
        RaiseTemplate(m_Template, QStringLiteral("the part %1 is damaged").arg(name));
    return bytes;
}

void WorkbookFile::Create(const QString& templatePath, const QString& outputPath) {
    Close();
    if (!QFileInfo::exists(templatePath))
        throw ProgramError(ErrorNumber::FileNotFound, kSource,
                           QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(templatePath)));
    m_Template = templatePath;
    m_Output = outputPath;
    ReadWorkbookParts();
    ReservePartial();
}

void WorkbookFile::RaiseOutput(const QString& why) const {
    throw ProgramError(
        ErrorNumber::PathFileAccessError, kSource,
        QStringLiteral("The workbook %1 cannot be written: %2").arg(QDir::toNativeSeparators(m_Output), why));
}

void WorkbookFile::ReservePartial() {
    const QFileInfo target(m_Output);
    // Left by a save that the end of the program cut short.
    const QString prefix = u'.' + target.fileName() + u'.';
    for (const QString& stale : target.dir().entryList({prefix + u'*'}, QDir::Files | QDir::Hidden))
        target.dir().remove(stale);
    m_Partial = std::make_unique<QTemporaryFile>(target.dir().filePath(prefix + QStringLiteral("XXXXXX")));
    if (!m_Partial->open())
        RaiseOutput(m_Partial->errorString());
    m_Partial->close();
}

void WorkbookFile::ReadWorkbookParts() {
    QHash<QString, QString> targets; // relationship id -> part
    {
        QXmlStreamReader rels(ReadPart(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!rels.atEnd()) {
            rels.readNext();
            if (rels.isStartElement() && rels.name() == u"Relationship")
                targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                               PartOfTarget(rels.attributes().value(QLatin1String("Target")).toString()));
        }
        if (rels.hasError())
            RaiseTemplate(m_Template, rels.errorString());
    }
    QXmlStreamReader book(ReadPart(QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd()) {
        book.readNext();
        if (book.isStartElement() && book.name() == u"sheet") {
            QString id;
            for (const QXmlStreamAttribute& attribute : book.attributes())
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            m_SheetParts.insert(book.attributes().value(QLatin1String("name")).toString(), targets.value(id));
        }
    }
    if (book.hasError())
        RaiseTemplate(m_Template, book.errorString());
    if (m_SheetParts.isEmpty())
        RaiseTemplate(m_Template, QStringLiteral("it has no worksheets"));
}

QString WorkbookFile::SharedString(int index) {
    if (!m_SharedStringsRead) {
        m_SharedStringsRead = true;
        QXmlStreamReader reader(ReadPart(QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inText = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == u"si")
                current.clear();
            else if (reader.isStartElement() && reader.name() == u"t")
                inText = true;
            else if (reader.isEndElement() && reader.name() == u"t")
                inText = false;
            else if (reader.isCharacters() && inText)
                current += reader.text();
            else if (reader.isEndElement() && reader.name() == u"si")
                m_SharedStrings.append(current);
        }
    }
    return m_SharedStrings.value(index);
}

WorkbookSheet& WorkbookFile::OpenRecordSet(const QString& query) {
    if (m_Template.isEmpty())
        throw ProgramError(ErrorNumber::ObjectClosed, kSource, QStringLiteral("The workbook is not open."));
    QString name = SheetOfQuery(query);
    if (name.isEmpty()) {
        if (query.contains(u'[') || query.contains(u' '))
            throw ProgramError(ErrorNumber::InvalidName, kSource,
                               QStringLiteral("Not a sheet query: %1").arg(query));
        name = query;
    }
    for (const auto& sheet : m_Open)
        if (sheet->Name() == name)
            return *sheet;
    const auto part = m_SheetParts.constFind(name);
    if (part == m_SheetParts.cend() || part->isEmpty())
        throw ProgramError(ErrorNumber::ItemNotFound, kSource,
                           QStringLiteral("The workbook %1 has no worksheet \"%2\".")
                               .arg(QDir::toNativeSeparators(m_Template), name));
    const QByteArray xml = ReadPart(*part);
    if (xml.isEmpty())
        RaiseTemplate(m_Template, QStringLiteral("the part %1 is missing").arg(*part));
    m_Open.push_back(
        std::make_unique<WorkbookSheet>(name, *part, xml, m_Partial->fileName() + QStringLiteral(".sheet-"),
                                        m_Output, [this](int index) { return SharedString(index); }));
    return *m_Open.back();
}

void WorkbookFile::Save() {
    if (m_Template.isEmpty())
        throw ProgramError(ErrorNumber::ObjectClosed, kSource, QStringLiteral("The workbook is not open."));
    QHash<QString, QString> written; // part -> temporary file
    for (const auto& sheet : m_Open)
        if (sheet->Changed())
            written.insert(sheet->PartName(), sheet->Finish());

    QuaZip in(m_Template);
    if (!in.open(QuaZip::mdUnzip))
        RaiseTemplate(m_Template, QStringLiteral("not a zip file (%1)").arg(in.getZipError()));
    // Every write whole or refused, so a full disk is told as such.
    WholeWriteFile file(m_Partial->fileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        RaiseOutput(file.errorString());
    QuaZip out(&file);
    // What the system said, else what the zip layer said.
    const auto why = [&](const QString& zipText) {
        return file.error() != QFileDevice::NoError ? file.errorString() : zipText;
    };
    if (!out.open(QuaZip::mdCreate))
        RaiseOutput(why(QStringLiteral("the file cannot be created (%1)").arg(out.getZipError())));
    QByteArray chunk;
    for (bool more = in.goToFirstFile(); more; more = in.goToNextFile()) {
        QuaZipFileInfo64 info;
        in.getCurrentFileInfo(&info);
        const auto sheetFile = written.constFind(info.name);
        QuaZipFile source(&in);
        QuaZipFile target(&out);
        if (sheetFile != written.cend()) {
            // A written sheet: compressed anew from its streamed rows. Level 5
            // compresses the log rows almost as well as zlib's default and
            // about as fast as its fastest level.
            QFile rows(*sheetFile);
            if (!rows.open(QIODevice::ReadOnly))
                RaiseOutput(rows.errorString());
            QuaZipNewInfo newInfo(info.name);
            newInfo.dateTime = info.dateTime;
            if (!target.open(QIODevice::WriteOnly, newInfo, nullptr, 0, Z_DEFLATED, SheetCompression))
                RaiseOutput(why(QStringLiteral("the part %1 cannot be added").arg(info.name)));
            while (!(chunk = rows.read(1 << 20)).isEmpty())
                if (target.write(chunk) != chunk.size())
                    RaiseOutput(why(QStringLiteral("the part %1 cannot be written").arg(info.name)));
        } else {
            // Any other part: its compressed bytes as they are.
            int method = 0;
            int level = 0;
            if (!source.open(QIODevice::ReadOnly, &method, &level, true))
                RaiseTemplate(m_Template, QStringLiteral("the part %1 cannot be opened").arg(info.name));
            QuaZipNewInfo newInfo(info);
            if (!target.open(QIODevice::WriteOnly, newInfo, nullptr, info.crc, method, level, true))
                RaiseOutput(why(QStringLiteral("the part %1 cannot be added").arg(info.name)));
            while (!(chunk = source.read(1 << 20)).isEmpty())
                if (target.write(chunk) != chunk.size())
                    RaiseOutput(why(QStringLiteral("the part %1 cannot be written").arg(info.name)));
            source.close();
            target.close(); // raw: the size and CRC of the template's entry
            if (target.getZipError() != ZIP_OK)
                RaiseOutput(why(QStringLiteral("the part %1 cannot be written").arg(info.name)));
            continue;
        }
        target.close();
        if (target.getZipError() != ZIP_OK)
            RaiseOutput(why(QStringLiteral("the part %1 cannot be written").arg(info.name)));
    }
    out.close();
    if (out.getZipError() != ZIP_OK)
        RaiseOutput(why(QStringLiteral("the file cannot be closed (%1)").arg(out.getZipError())));
    file.close();
    if (file.error() != QFileDevice::NoError)
        RaiseOutput(file.errorString());
    // The temporary name was private to the program; the workbook is not.
    m_Partial->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther);
    // One step replaces the old workbook, if any, by the complete new one.
    if (std::rename(QFile::encodeName(m_Partial->fileName()).constData(),
                    QFile::encodeName(m_Output).constData()) != 0)
        RaiseOutput(QString::fromLocal8Bit(std::strerror(errno)));
    m_Partial->setAutoRemove(false);
    Close();
}

void WorkbookFile::Close() {
    m_Open.clear();
    m_Partial.reset();
    m_SheetParts.clear();
    m_SharedStrings.clear();
    m_SharedStringsRead = false;
    m_Template.clear();
}
