#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"
#include "ui/SelectFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QListView>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs `act` on the folder dialog once it shows.
void WhenDialogShows(std::function<void(QFileDialog*)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

void TypeName(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

// The user's click on the dialog's choose button.
void Choose(QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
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
    EXPECT_TRUE(QTest::qWaitFor([&] {
        index = model->index(path);
        return index.isValid() && model->rowCount(index.parent()) >= 2;
    }));
    view->setCurrentIndex(index);
}

struct Folders {
    Folders() : root(TestFolders::programFolder()) {
        EXPECT_TRUE(QDir(root).mkpath("Plants/North"));
        EXPECT_TRUE(QDir(root).mkpath("Plants/South"));
        mirror.setText(root + "/Plants/");
        SelectFolder::SetBrowseFlags(1);
        SelectFolder::SetBrowseControl(&mirror);
        SelectFolder::SetBrowseOwner(&owner);
    }
    QString root;
    QWidget owner;
    QLineEdit mirror;
};

TEST(SelectFolderTest, AChosenFolderComesBackClosedAndInTheMirror) {
    Folders f;
    EXPECT_EQ(SelectFolder::SetBrowseTitle(QStringLiteral("Measures folder")), QByteArray("Measures folder"));
    QString title;
    WhenDialogShows([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        dialog->setDirectory(f.root + "/Plants/North");
        Choose(dialog);
    });
    const QString result = SelectFolder::BrowseForFolder();
    EXPECT_EQ(title, "Measures folder");
    EXPECT_EQ(result, f.root + "/Plants/North/");
    EXPECT_EQ(f.mirror.text(), result);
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
        TypeName(dialog, QStringLiteral("East"));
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
        dialog->setDirectory(f.root + "/Plants");
        TypeName(dialog, QStringLiteral("South"));
        Choose(dialog);
    });
    EXPECT_EQ(SelectFolder::BrowseForFolder(), f.root + "/Plants/South/");
}

TEST(SelectFolderTest, ThePlainDialogTakesOnlyExistingFolders) {
    Folders f;
    SelectFolder::SetBrowseFlags(0);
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
    QPushButton button(QStringLiteral("not a mirror"));
    SelectFolder::SetBrowseControl(&button);
    QLabel label(f.root + "/Plants/South");
    WhenDialogShows([&](QFileDialog* dialog) { dialog->reject(); });
    SelectFolder::BrowseForFolder();
    EXPECT_EQ(button.text(), "not a mirror");

    SelectFolder::SetBrowseControl(&label);
    WhenDialogShows([&](QFileDialog* dialog) {
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), f.root + "/Plants/South") << "it opens on the mirror";
        Choose(dialog);
    });
    EXPECT_EQ(SelectFolder::BrowseForFolder(), f.root + "/Plants/South/");
    EXPECT_EQ(label.text(), f.root + "/Plants/South/");
}

} // namespace
