/*
 * Runs a modal folder dialog whose settings and outcome live in one static record. The setters
 * fill that record beforehand, and BrowseForFolder builds a fresh FolderDialog from it. While the
 * dialog is open, its handlers write the current selection and, in mode 1, a typed new name back
 * into the record. BrowseForFolder then joins the two, updates the mirror and returns the path.
 * The setters therefore have to run before BrowseForFolder, and their values stay in force for
 * later calls.
 */
#include "ui/SelectFolder.h"

#include "common/CTraceCode.h"
#include "common/MUtility.h"
#include "common/PathRules.h"
#include "platform/FileSystemObject.h"
#include "ui/ProgramFont.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <vector>

namespace {

// The dialog's state, kept for the whole run.
struct BrowseState {
    qint32 mode = 1;
    // QPointer turns null when the widget is deleted, so a mirror that is gone is neither read nor
    // written.
    QPointer<QWidget> mirror;
    QPointer<QWidget> owner;
    QString instruction;
    QString initialText;
    // Ends with a separator while the dialog runs, so a typed name can be appended directly.
    QString selection;
    QString typedName;
};

BrowseState& State() {
    static BrowseState state;
    return state;
}

QString MirrorText(QWidget* mirror) {
    if (auto* edit = qobject_cast<QLineEdit*>(mirror))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(mirror))
        return label->text();
    return QString();
}

void SetMirrorText(QWidget* mirror, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(mirror))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(mirror))
        label->setText(text);
}

// Moves every item of the grid one row down and puts `widget` across the top row.
void PutOnTop(QGridLayout& grid, QWidget* widget) {
    struct Placed {
        QLayoutItem* item;
        int row, column, rows, columns;
    };
    std::vector<Placed> placed;
    // Taking item 0 shifts the others down, so index 0 is read until the grid is empty. The
    // position is read before takeAt, because the grid forgets it afterwards.
    while (grid.count() > 0) {
        Placed p{};
        grid.getItemPosition(0, &p.row, &p.column, &p.rows, &p.columns);
        p.item = grid.takeAt(0);
        placed.push_back(p);
    }
    // All stretches are copied before any is set: writing row 0's value to row 1 directly would
    // overwrite row 1's own before it was read.
    std::vector<int> stretches;
    for (int row = 0; row < grid.rowCount(); ++row)
        stretches.push_back(grid.rowStretch(row));
    // The alignment is passed along because addItem would otherwise reset it to none. An item from
    // row 2 lands in row 3 with its column and spans unchanged.
    for (const Placed& p : placed)
        grid.addItem(p.item, p.row + 1, p.column, p.rows, p.columns, p.item->alignment());
    for (size_t row = 0; row < stretches.size(); ++row)
        grid.setRowStretch(int(row) + 1, stretches[row]);
    grid.setRowStretch(0, 0);
    grid.addWidget(widget, 0, 0, 1, grid.columnCount());
}

// The file dialog that, in mode 1, closes on a typed name that is no existing
// folder and keeps that name, instead of refusing it. The instruction stands
// above the folders; the window keeps Qt's own short title for a folder dialog.
class FolderDialog : public QFileDialog {
public:
    FolderDialog(QWidget* owner, const QString& instruction, qint32 mode) : QFileDialog(owner), m_Mode(mode) {
        setObjectName(QStringLiteral("SelectFolderDialog"));
        // The code below relies on Qt's own widgets: the grid layout, "fileNameEdit" and
        // "buttonBox" are not there in a native dialog.
        setOption(QFileDialog::DontUseNativeDialog, true);
        setOption(QFileDialog::ShowDirsOnly, true);
        setFileMode(QFileDialog::Directory);
        setAcceptMode(QFileDialog::AcceptOpen);
        auto* shown = new QLabel(instruction, this);
        shown->setObjectName(QStringLiteral("lblInstruction"));
        shown->setTextFormat(Qt::PlainText);
        shown->setWordWrap(true);
        shown->setVisible(!instruction.isEmpty());
        // Created even if the layout is no grid, since SelectionChanged writes to it
        // unconditionally.
        m_Status = new QLabel(this);
        m_Status->setObjectName(QStringLiteral("lblStatus"));
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            PutOnTop(*grid, shown);
            grid->addWidget(m_Status, grid->rowCount(), 0, 1, grid->columnCount());
        }
        connect(this, &QFileDialog::currentChanged, this, &FolderDialog::SelectionChanged);
        // A typed name that is no folder yet can be confirmed as a new folder.
        if (QLineEdit* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); edit && mode == 1)
            connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
                // Same test as in accept(): the button is only forced on for a name that accept()
                // can take as a new folder.
                if (text.trimmed().isEmpty() || text.contains(QLatin1Char('/')))
                    return;
                // Qt disables the button for a name it cannot find. This slot was connected after
                // Qt's own, so it runs later and its state stands.
                if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
                    if (QPushButton* choose = buttons->button(QDialogButtonBox::Open))
                        choose->setEnabled(true);
            });
        connect(this, &QFileDialog::directoryEntered, this, &FolderDialog::SelectionChanged);
    }

    // A name is taken as a new folder only in mode 1, when it is not blank, has no "/" and does
    // not exist under the current directory. Everything else goes to Qt's own check.
    void accept() override {
        QLineEdit* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text().trimmed() : QString();
        if (m_Mode == 1 && !typed.isEmpty() && !typed.contains(QLatin1Char('/'))) {
            const QString candidate = directory().absoluteFilePath(typed);
            if (!g_FileSystem.FolderExists(candidate)) {
                // A new folder named under the selected one: the dialog closes
                // and the name is added to the selection.
                State().selection = directory().absolutePath();
                AddPathSeparator(State().selection);
                State().typedName = typed;
                g_Trace->BugMessage(QStringLiteral("Selezionata una nuova dir ") + typed);
                // Skips QFileDialog::accept, which would refuse the missing folder and keep the
                // dialog open.
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    void SelectionChanged(const QString& path) {
        State().selection = path;
        g_Trace->BugMessage(QStringLiteral("Cambiata la selezione ") + path);
        // Moving to another folder drops a name typed earlier, so it cannot be appended to the
        // wrong parent.
        State().typedName.clear();
        AddPathSeparator(State().selection);
        m_Status->setText(CompactPath(State().selection, 40));
    }

    qint32 m_Mode;
    QLabel* m_Status = nullptr;
};

} // namespace

void SelectFolder::SetBrowseFlags(qint32 mode) {
    State().mode = mode;
}

// A null pointer fails both casts too, so it leaves the earlier mirror in place.
void SelectFolder::SetBrowseControl(QWidget* control) {
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QLabel*>(control))
        State().mirror = control;
}

void SelectFolder::SetBrowseOwner(QWidget* owner) {
    State().owner = owner;
}

QByteArray SelectFolder::SetBrowseTitle(const QString& title) {
    State().instruction = title;
    return StrToAnsi(title);
}

QString SelectFolder::BrowseForFolder() {
    BrowseState& state = State();
    state.typedName.clear();
    state.initialText = state.mirror ? MirrorText(state.mirror) : QString();
    FolderDialog dialog(state.owner, state.instruction, state.mode);
    ApplyProgramFont(&dialog);
    // The dialog opens on the mirror's folder where it exists, else at home.
    const QString start = g_FileSystem.FolderExists(state.initialText) ? state.initialText : QDir::homePath();
    dialog.setDirectory(start);
    // A starting value for the result, used if the dialog is accepted without reporting a selected
    // file.
    state.selection = QDir(start).absolutePath();
    AddPathSeparator(state.selection);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    QString result;
    if (chosen) {
        // With a typed name, accept() has already stored the parent folder, which must not be
        // replaced here.
        if (state.typedName.isEmpty() && !dialog.selectedFiles().isEmpty())
            state.selection = dialog.selectedFiles().first();
        // With "/home/u/" selected and "New" typed this gives "/home/u/New/"; without a typed name
        // it adds nothing. The new folder is not created here.
        state.selection += state.typedName;
        AddPathSeparator(state.selection);
        result = state.selection;
    } else {
        // Browsing has overwritten the selection, so the text read at the start is put back for
        // the mirror, while the result stays empty.
        state.selection = state.initialText;
    }
    if (state.mirror)
        SetMirrorText(state.mirror, state.selection);
    return result;
}
