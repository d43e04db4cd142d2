/*
 * Chooses the program's font from the string table and gives it to the controls of a window.
 * InitProgramFont leaves its choice in two globals that ApplyProgramFont reads, so it has to run
 * first. Controls with FontName and FontSize properties are set through these, the others through
 * their QFont.
 */
#include "ui/ProgramFont.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "platform/ProgramError.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QWidget>

QString g_ProgramFontName;
qint16 g_ProgramFontSize = 0;

namespace {

// Faces drawn with the same metrics as the faces the windows were designed with.
const QHash<QString, QStringList>& MetricTwins() {
    // Keys are in lower case because IsMetricTwin lowers the face before the lookup; the twins
    // themselves must match exactly.
    static const QHash<QString, QStringList> twins = {
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {QStringLiteral("helvetica"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
    };
    return twins;
}

QString TableText(int id) {
    try {
        return LoadResString(id);
    } catch (const ProgramError&) {
        return QString();
    }
}

// The face the font system draws for `face`, or empty when it substitutes an
// unrelated face.
QString InstalledFace(QFont& font, const QString& face) {
    // The caller's font is changed and keeps the face tried. QFontInfo names the face really used:
    // "Arial" resolved to "Liberation Sans" is accepted as a twin, an unrelated family gives an
    // empty result.
    font.setFamily(face);
    const QString resolved = QFontInfo(font).family();
    if (resolved == face || IsMetricTwin(face, resolved))
        return resolved;
    return QString();
}

bool HasFontProperties(const QObject* control) {
    const QMetaObject* meta = control->metaObject();
    return meta->indexOfProperty("FontName") >= 0 && meta->indexOfProperty("FontSize") >= 0;
}

// A part of a control that keeps its own font (a control with font
// properties lays out its parts itself).
bool InsideFontControl(const QWidget* control, const QWidget* window) {
    // The window itself is not tested, so its own properties do not exclude its children.
    for (const QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget())
        if (HasFontProperties(up))
            return true;
    return false;
}

} // namespace

bool IsMetricTwin(const QString& face, const QString& resolved) {
    return MetricTwins().value(face.toLower()).contains(resolved);
}

void InitProgramFont() {
    g_Trace->BugMessage(QStringLiteral("Impostazione del font utilizzato nel programma."));
    bool numeric = false;
    const int size = TableText(2302).trimmed().toShort(&numeric);
    // A missing or non-numeric size leaves the global as it was, 0 at the start, and 0 means that
    // plain controls keep their size.
    if (numeric)
        g_ProgramFontSize = static_cast<qint16>(size);
    QFont font;
    if (g_ProgramFontSize > 0)
        font.setPointSize(g_ProgramFontSize);
    const int faces[] = {2301, 2303, 2304};
    // The faces are tried in order and the first one installed wins, under its resolved name.
    for (int i = 0; i < 3; ++i) {
        const QString face = TableText(faces[i]);
        g_ProgramFontName = face;
        const QString installed = InstalledFace(font, face);
        if (!installed.isEmpty()) {
            g_ProgramFontName = installed;
            return;
        }
        if (i < 2)
            g_Trace->BugMessage(QStringLiteral("Impossibile caricare il font ") + face);
        else
            g_Trace->BugMessage(QStringLiteral("Impossibile caricare il font ") + face +
                                QStringLiteral(" Viene mantenuto il font di default dei controlli"));
    }
    // With no face installed, the font still carries the last one tried, so this stores the family
    // the font system substitutes for it.
    g_ProgramFontName = QFontInfo(font).family();
}

void ApplyProgramFont(QWidget* window) {
    if (!window)
        return;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Setting a part directly would override the layout made by the control that owns it.
        if (InsideFontControl(control, window))
            continue;
        if (HasFontProperties(control)) {
            control->setProperty("FontName", g_ProgramFontName);
            control->setProperty("FontSize", g_ProgramFontSize);
            continue;
        }
        // Starting from the control's own font keeps its bold, italic and other attributes.
        QFont font = control->font();
        if (!g_ProgramFontName.isEmpty())
            font.setFamily(g_ProgramFontName);
        // This also replaces a size that LoadFormTexts took from a tag, so tag sizes last only if
        // that loader runs afterwards.
        if (g_ProgramFontSize > 0)
            font.setPointSize(g_ProgramFontSize);
        control->setFont(font);
    }
    g_Trace->BugMessage(QStringLiteral("Fine impostazione del font per i controlli del form"));
}
