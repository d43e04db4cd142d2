#include "platform/WorkbookFile.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/WholeWriteFile.h"
#include "platform/WorkbookError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

const QString kSource = QStringLiteral("WorkbookFile");
// The zlib level of the sheets written.
constexpr int SheetCompression = 5;

QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The template's own words (a parser's) for why it cannot be read.
[[noreturn]] void RaiseTemplate(const QString& path, const QString& why) {
    throw WorkbookError(ErrorNumber::TypeMismatch, WorkbookError::Template, path, why);
}

// Raises the system's reason when the template file itself cannot be read.
void RequireReadable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(QFileInfo::exists(path) ? ErrorNumber::PermissionDenied
                                                    : ErrorNumber::FileNotFound,
                            WorkbookError::Template, path, file.errorString());
}

// The template's bytes; raises as RequireReadable when it cannot be read.
QByteArray ReadTemplate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RequireReadable(path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw WorkbookError(ErrorNumber::PermissionDenied, WorkbookError::Template, path, file.errorString());
    return bytes;
}

// A template the zip or workbook layer refuses: the system's reason when the
// file itself cannot be read, else it is damaged (the layer has no words).
[[noreturn]] void RaiseTemplateFault(const QString& path, const QString& detail) {
    RequireReadable(path);
    throw WorkbookError(ErrorNumber::TypeMismatch, WorkbookError::Template, path, {}, detail);
}

// Resolves a relationship target against the folder of "xl/workbook.xml".
QString PartOfTarget(const QString& target) {
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

} // namespace

WorkbookFile::WorkbookFile() = default;

WorkbookFile::~WorkbookFile() {
    Close();
}

QString WorkbookFile::SheetOfQuery(const QString& query) {
    static const QRegularExpression select(QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+\\[(.+)\\$\\]\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto match = select.match(query);
    return match.hasMatch() ? match.captured(1) : QString();
}

QByteArray WorkbookFile::ReadPart(const QString& name) const {
    // Read from the disk once: a workbook reads several parts of its template.
    if (m_TemplateBytes.isNull())
        m_TemplateBytes = ReadTemplate(m_Template);
    QBuffer source;
    source.setData(m_TemplateBytes);
    QuaZip zip(&source);
    if (!zip.open(QuaZip::mdUnzip))
        RaiseTemplateFault(m_Template, QStringLiteral("not a zip file (%1)").arg(zip.getZipError()));
    if (!zip.setCurrentFile(name))
        return {};
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        RaiseTemplateFault(m_Template, QStringLiteral("the part %1 cannot be opened").arg(name));
    const QByteArray bytes = file.readAll();
    if (file.getZipError() != UNZ_OK)
        RaiseTemplateFault(m_Template, QStringLiteral("the part %1 is damaged").arg(name));
    return bytes;
}

namespace {
// Removes the files of a folder whose names the predicate picks. The names
// are read straight from the folder and only those picked become text, so a
// folder of tens of thousands of workbooks costs little; they are compared
// as text, since a workbook name may hold characters a wildcard pattern
// would take as its own.
void RemoveNamesWhere(const QString& folder, const std::function<bool(const QString& name)>& picks) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    std::vector<QByteArray> doomed;
    while (const dirent* entry = ::readdir(dir)) {
        // Every name removed here is hidden.
        if (entry->d_name[0] != '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (picks(name))
            doomed.emplace_back(entry->d_name);
    }
    for (const QByteArray& name : doomed)
        ::unlinkat(::dirfd(dir), name.constData(), 0);
    ::closedir(dir);
}

// Writes a file's bytes, or a folder's entries (O_DIRECTORY: a rename into
// it), to the disk; the system's error number, 0 when done. A file system
// that cannot sync a folder (EINVAL) keeps its entries as it keeps files.
int SyncFile(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const bool folder = flags & O_DIRECTORY;
    const int error = (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0 ? 0 : errno;
    ::close(fd);
    return error == EINVAL && folder ? 0 : error;
}

// The temporary name of a workbook being written ("." + its name + "." and
// six characters), or a sheet streamed beside it (".sheet-" and six more).
const QRegularExpression& PartialName() {
    static const QRegularExpression name(
        QStringLiteral("^(\\..+\\.xlsx\\.[A-Za-z0-9]{6})(\\.sheet-[A-Za-z0-9]{6})?$"),
        QRegularExpression::CaseInsensitiveOption);
    return name;
}
} // namespace

void WorkbookFile::Create(const QString& templatePath, const QString& outputPath) {
    Close();
    RequireReadable(templatePath);
    m_Template = templatePath;
    m_Output = outputPath;
    ReadWorkbookParts();
    ReservePartial();
}

void WorkbookFile::RaiseOutput(const QString& why) const {
    throw WorkbookError(ErrorNumber::PathFileAccessError, WorkbookError::Output, m_Output, why);
}

void WorkbookFile::ReservePartial() {
    const QFileInfo target(m_Output);
    const QString prefix = u'.' + target.fileName() + u'.';
    // Created as any new file of the user is (0666 less the umask, or what
    // the folder's default ACL gives), so the workbook it becomes has the
    // mode a file the user makes has; nothing changes it afterwards.
    static const QLatin1String letters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int attempt = 0;; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += QChar(letters.at(QRandomGenerator::global()->bounded(int(letters.size()))));
        const QString path = target.dir().filePath(name);
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_Partial = path;
            return;
        }
        if (errno != EEXIST || attempt == 100)
            RaiseOutput(SystemText(errno));
    }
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
        RaiseTemplateFault(m_Template, QStringLiteral("it has no worksheets"));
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
        throw WorkbookError(ErrorNumber::ItemNotFound, WorkbookError::Template, m_Template, {},
                            QStringLiteral("it has no worksheet \"%1\"").arg(name));
    const QByteArray xml = ReadPart(*part);
    if (xml.isEmpty())
        RaiseTemplateFault(m_Template, QStringLiteral("the part %1 is missing").arg(*part));
    m_Open.push_back(std::make_unique<WorkbookSheet>(name, *part, xml, m_Template,
                                                     m_Partial + QStringLiteral(".sheet-"), m_Output,
                                                     [this](int index) { return SharedString(index); }));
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
        RaiseTemplateFault(m_Template, QStringLiteral("not a zip file (%1)").arg(in.getZipError()));
    // Every write whole or refused, so a full disk is told as such.
    WholeWriteFile file(m_Partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        RaiseOutput(file.errorString());
    QuaZip out(&file);
    // What the system said, else what the zip layer said.
    const auto why = [&](const QString& zipText) {
        return file.error() != QFileDevice::NoError ? file.errorString() : zipText;
    };
    if (!out.open(QuaZip::mdCreate))
        RaiseOutput(why(QStringLiteral("the file cannot be created (%1)").arg(out.getZipError())));
    // One buffer for every part: a fresh one per read would be paged in anew each time.
    QByteArray chunk(1 << 16, Qt::Uninitialized);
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
            for (qint64 got; (got = rows.read(chunk.data(), chunk.size())) > 0;)
                if (target.write(chunk.constData(), got) != got)
                    RaiseOutput(why(QStringLiteral("the part %1 cannot be written").arg(info.name)));
        } else {
            // Any other part: its compressed bytes as they are.
            int method = 0;
            int level = 0;
            if (!source.open(QIODevice::ReadOnly, &method, &level, true))
                RaiseTemplateFault(m_Template, QStringLiteral("the part %1 cannot be opened").arg(info.name));
            QuaZipNewInfo newInfo(info);
            if (!target.open(QIODevice::WriteOnly, newInfo, nullptr, info.crc, method, level, true))
                RaiseOutput(why(QStringLiteral("the part %1 cannot be added").arg(info.name)));
            for (qint64 got; (got = source.read(chunk.data(), chunk.size())) > 0;)
                if (target.write(chunk.constData(), got) != got)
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
    // On the disk before it takes the workbook's name: a power cut never
    // leaves the name on a file whose bytes were still in memory.
    if (const int error = SyncFile(m_Partial, O_RDONLY))
        RaiseOutput(SystemText(error));
    // One step replaces the old workbook, if any, by the complete new one.
    if (std::rename(QFile::encodeName(m_Partial).constData(), QFile::encodeName(m_Output).constData()) != 0)
        RaiseOutput(SystemText(errno));
    m_Partial.clear();
    Close();
    // The rename itself on the disk: what is done after Save (a device told
    // its records are read) may rely on the workbook being there.
    if (const int error = SyncFile(QFileInfo(m_Output).absolutePath(), O_RDONLY | O_DIRECTORY))
        RaiseOutput(SystemText(error));
}

void WorkbookFile::RemovePartial(const QString& partial) {
    if (partial.isEmpty())
        return;
    const QFileInfo file(partial);
    // The sheets' rows are streamed into files named after it.
    const QString name = file.fileName();
    RemoveNamesWhere(file.absolutePath(), [&](const QString& entry) { return entry.startsWith(name); });
}

void WorkbookFile::RemoveStalePartials(const QString& folder, const QSet<QString>& keep) {
    const QDir dir(folder);
    QSet<QString> kept;
    for (const QString& path : keep)
        kept.insert(QFileInfo(path).absoluteFilePath());
    RemoveNamesWhere(dir.absolutePath(), [&](const QString& name) {
        const QRegularExpressionMatch match = PartialName().match(name);
        return match.hasMatch() && !kept.contains(dir.absoluteFilePath(match.captured(1)));
    });
}

void WorkbookFile::Close() {
    m_Open.clear();
    if (!m_Partial.isEmpty())
        QFile::remove(m_Partial);
    m_Partial.clear();
    m_SheetParts.clear();
    m_SharedStrings.clear();
    m_SharedStringsRead = false;
    m_Template.clear();
    m_TemplateBytes.clear();
}
