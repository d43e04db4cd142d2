/*
 * Runs the folder browser's modal dialog for real and plays the user from a timer. A test builds
 * Folders, which makes two folders on disk and fills in the static browse settings, then queues
 * its action with WhenDialogShows and calls BrowseForFolder, which does not return until the
 * action has chosen or rejected. The action must therefore be queued before the call. Results are
 * read from the returned path, from the mirror widget and from the trace.
 */
#include "ui/SelectFolder.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "tests/support/EditionStrings.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `act` on the folder dialog once it shows.
void WhenDialogShows(std::function<void(QFileDialog*)> act) {
    // A zero timer fires when an event loop next runs, which here is the dialog's own. The lambda
    // copies the action because the parameter is gone by then; whatever the action captured by
    // reference must live until BrowseForFolder returns.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // ASSERT leaves just this lambda: the failure is recorded and the action skipped, but the
        // test itself goes on.
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

void TypeName(QFileDialog* dialog, const QString& name) {
    // This object name, like buttonBox, listView and splitter below, belongs to Qt's own widget
    // dialog; a native dialog has no such children.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

// The user's click on the dialog's choose button.
void Choose(QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    // Found as a standard button and not by its text, so a translated label makes no difference.
    QPushButton* choose = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(choose, nullptr);
    choose->click();
}

// The user's pick of a folder in the dialog's list, once the list shows it.
void PickInList(QFileDialog* dialog, const QString& path) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    ASSERT_NE(model, nullptr);
    QModelIndex index;
    // The file system model fills in the background. The wait ends when the path has an index and
    // its parent has at least two rows, North and South; the index is fetched anew on each turn
    // because the model changes meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        index = model->index(path);
        return index.isValid() && model->rowCount(index.parent()) >= 2;
    }));
    view->setCurrentIndex(index);
}

struct Folders {
    Folders() : root(TestFolders::programFolder()) {
        // EXPECT and not ASSERT, since ASSERT returns from the function in a way that does not
        // compile in a constructor.
        EXPECT_TRUE(QDir(root).mkpath("Plants/North"));
        EXPECT_TRUE(QDir(root).mkpath("Plants/South"));
        mirror.setText(root + "/Plants/");
        // Flag 1 lets the user type the name of a new folder; with 0 only existing folders can be
        // chosen.
        SelectFolder::SetBrowseFlags(1);
        // The browser is given the addresses of members, so a Folders object has to stay alive
        // during BrowseForFolder.
        SelectFolder::SetBrowseControl(&mirror);
        SelectFolder::SetBrowseOwner(&owner);
        SelectFolder::SetBrowseTitle(LoadResString(1690));
    }
    QString root;
    QWidget owner;
    QLineEdit mirror;
};

TEST(SelectFolderTest, AChosenFolderComesBackClosedAndInTheMirror) {
    Folders f;
    EXPECT_EQ(SelectFolder::SetBrowseTitle(QStringLiteral("Measures folder")), QByteArray("Measures folder"));
    WhenDialogShows([&](QFileDialog* dialog) {
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        dialog->setDirectory(f.root + "/Plants/North");
        // No name is typed, so the button takes the folder the dialog stands in.
        Choose(dialog);
    });
    const QString result = SelectFolder::BrowseForFolder();
    EXPECT_EQ(result, f.root + "/Plants/North/");
    EXPECT_EQ(f.mirror.text(), result);
}

// The instruction, accented letters and all, stands whole above the folders,
// across the dialog; the window's title is Qt's own for a folder dialog,
// short enough for any title bar. In German, with Qt's German texts where
// they are installed.
TEST(SelectFolderTest, TheInstructionStandsWholeAboveTheFolders) {
    Folders f;
    QTranslator german;
    if (german.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&german);
    // A reference dialog that is not shown. It is made after the translator is installed, so its
    // title is in the same language as the tested one, with or without Qt's German texts.
    QFileDialog plain;
    plain.setFileMode(QFileDialog::Directory);
    const QString instruction = EditionStrings(QStringLiteral("DEU")).value(1690);
    // Without accented letters in the text the test would say nothing about them.
    ASSERT_TRUE(instruction.contains(u'ä') && instruction.contains(u'ü'));
    EXPECT_EQ(SelectFolder::SetBrowseTitle(instruction), StrToAnsi(instruction));
    QString title;
    bool found = false;
    QRect label, folders;
    int needed = 0;
    // The action just measures while the dialog is open; the values are judged after it has
    // closed.
    WhenDialogShows([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        PickInList(dialog, f.root + "/Plants/North");
        for (const QLabel* shown : dialog->findChildren<QLabel*>())
            if (shown->text() == instruction && shown->isVisible()) {
                found = true;
                // Mapped to the dialog's coordinates, so that label and folder area can be
                // compared whatever their parents are.
                label = QRect(shown->mapTo(dialog, QPoint()), shown->size());
                // The height the wrapped text needs at the label's present width; a lower label
                // would cut off lines.
                needed = shown->heightForWidth(shown->width());
            }
        if (const auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter")))
            folders = QRect(splitter->mapTo(dialog, QPoint()), splitter->size());
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/SelectFolder_DEU.png")));
        dialog->reject();
    });
    SelectFolder::BrowseForFolder();
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(title, plain.windowTitle());
    ASSERT_TRUE(found) << "no label shows " << instruction.toStdString();
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_LE(label.bottom(), folders.top());
    EXPECT_GE(label.width(), folders.width() / 2);
    EXPECT_GE(label.height(), needed) << "the instruction is cut";
}

TEST(SelectFolderTest, ACancelGivesTheMirrorItsTextBack) {
    TestTrace trace;
    Folders f;
    WhenDialogShows([&](QFileDialog* dialog) {
        dialog->setDirectory(f.root + "/Plants/North");
        dialog->setDirectory(f.root + "/Plants");
        // The user picks a folder in the list: the selection changes.
        PickInList(dialog, f.root + "/Plants/South");
        dialog->reject();
    });
    EXPECT_EQ(SelectFolder::BrowseForFolder(), "");
    EXPECT_EQ(f.mirror.text(), f.root + "/Plants/");
    EXPECT_TRUE(trace.lines().contains("Cambiata la selezione " + f.root + "/Plants/South"))
        << trace.lines().join('\n').toStdString();
}

TEST(SelectFolderTest, ANewNameTypedUnderTheSelectedFolderIsAdded) {
    TestTrace trace;
    Folders f;
    QImage shot;
    WhenDialogShows([&](QFileDialog* dialog) {
        dialog->setDirectory(f.root + "/Plants");
        dialog->resize(640, 420);
        PickInList(dialog, f.root + "/Plants/North");
        // Typed after the pick, because a change of selection can rewrite the name. The name goes
        // under the folder the dialog shows, not under the picked one: with North picked, East
        // gives Plants/East/.
        TypeName(dialog, QStringLiteral("East"));
        // Grabbed before Choose closes the dialog.
        shot = dialog->grab().toImage();
        Choose(dialog);
    });
    EXPECT_EQ(SelectFolder::BrowseForFolder(), f.root + "/Plants/East/");
    EXPECT_FALSE(QDir(f.root + "/Plants/East").exists()) << "the caller creates it";
    EXPECT_TRUE(trace.lines().contains("Selezionata una nuova dir East"));
    ASSERT_FALSE(shot.isNull());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/SelectFolder.png")));

    // An existing folder typed by name is simply chosen.
    WhenDialogShows([&](QFileDialog* dialog) {
        // Set here so that the second run does not depend on the mirror, which now names the East
        // folder that was not created.
        dialog->setDirectory(f.root + "/Plants");
        TypeName(dialog, QStringLiteral("South"));
        Choose(dialog);
    });
    EXPECT_EQ(SelectFolder::BrowseForFolder(), f.root + "/Plants/South/");
}

TEST(SelectFolderTest, ThePlainDialogTakesOnlyExistingFolders) {
    Folders f;
    SelectFolder::SetBrowseFlags(0);
    // Starts as true, so the test fails if the action does not get as far as reading the button.
    bool chooseEnabled = true;
    WhenDialogShows([&](QFileDialog* dialog) {
        dialog->setDirectory(f.root + "/Plants");
        TypeName(dialog, QStringLiteral("East"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        chooseEnabled = buttons->button(QDialogButtonBox::Open)->isEnabled();
        dialog->reject();
    });
    EXPECT_EQ(SelectFolder::BrowseForFolder(), "");
    EXPECT_FALSE(chooseEnabled);
    EXPECT_FALSE(QDir(f.root + "/Plants/East").exists());
    SelectFolder::SetBrowseFlags(1);
}

TEST(SelectFolderTest, OnlyLabelsAndLineEditsMirrorTheFolder) {
    Folders f;
    // A button has a text too, so a folder written to it would show.
    QPushButton button(QStringLiteral("not a mirror"));
    SelectFolder::SetBrowseControl(&button);
    // The start text has no closing slash; the chosen folder comes back with one.
    QLabel label(f.root + "/Plants/South");
    WhenDialogShows([&](QFileDialog* dialog) { dialog->reject(); });
    SelectFolder::BrowseForFolder();
    EXPECT_EQ(button.text(), "not a mirror");

    SelectFolder::SetBrowseControl(&label);
    WhenDialogShows([&](QFileDialog* dialog) {
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), f.root + "/Plants/South")
            << "it opens on the mirror";
        Choose(dialog);
    });
    EXPECT_EQ(SelectFolder::BrowseForFolder(), f.root + "/Plants/South/");
    EXPECT_EQ(label.text(), f.root + "/Plants/South/");
}

} // namespace
