/*
 * Works the editor of dialing locations through its own list, fields and buttons, and compares
 * what it shows with what reaches the settings store and DialLinkObj. Editor does the typing and
 * clicking, Stored reads an entry back and SaveShot keeps a picture. The tests count on a store
 * without locations at their start, since they expect the default location or an exact list. The
 * last test runs one fixed sequence of refusals in the compiled language and again in four
 * editions, then compares the texts by position, so the sequence must yield the same number of
 * texts each time.
 */
#include "ui/DialingLocationDialog.h"

#include "common/Global.h"
#include "platform/DialLinkObj.h"
#include "platform/DialingPropertiesBox.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "tests/support/TestFolders.h"
#include "ui/DesktopHandlers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The dialog driven through its own controls.
class Editor {
public:
    // The first argument names the location to start on, the second the number that the preview
    // shows as dialed.
    explicit Editor(const QString& current = {}, const QString& number = {})
        : dialog(nullptr, current, number) {}

    // Controls are found by object name, so the names set in the dialog are part of what these
    // tests depend on.
    template <typename T> T* child(const char* name) {
        T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Each field emptied and typed anew.
    void fill(const QString& name, const QString& country, const QString& area, const QString& prefix) {
        for (const auto& [field, text] : {std::pair{"txtName", name}, std::pair{"txtCountryCode", country},
                                          std::pair{"txtAreaCode", area}, std::pair{"txtPrefix", prefix}}) {
            QLineEdit* edit = child<QLineEdit>(field);
            // The field is cleared and typed by key events, so the dialog sees the edits of a
            // user. An empty text types nothing and leaves the field blank.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
        }
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    bool enabled(const char* button) { return child<QPushButton>(button)->isEnabled(); }
    QString field(const char* name) { return child<QLineEdit>(name)->text(); }
    QStringList names() {
        QStringList names;
        QListWidget* list = child<QListWidget>("lstLocations");
        for (int row = 0; row < list->count(); ++row)
            names.append(list->item(row)->text());
        return names;
    }
    void select(const QString& name) {
        QListWidget* list = child<QListWidget>("lstLocations");
        const auto found = list->findItems(name, Qt::MatchExactly);
        // The assertion leaves the method when the name is missing or listed twice, so first() is
        // not called on an empty result.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.first());
    }
    QString status() { return child<QLabel>("lblStatus")->text(); }

    DialingLocationDialog dialog;
};

// A location is stored under its name as country, area and prefix joined by semicolons, such as
// "39;0422;0,". No value means no such entry, which differs from an entry with empty codes.
std::optional<QString> Stored(const QString& name) {
    return SettingsStore::Setting("DialingLocations", name);
}

void SaveShot(QWidget& window, const QString& name) {
    window.show();
    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The list, the fields and the buttons leave more than the background.
    QSet<QRgb> colours;
    // Every second pixel in both directions is enough to tell a drawn window from a blank one, and
    // costs a quarter of the reads.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // mkpath also succeeds when the folder is already there, so repeated runs pass.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + QStringLiteral("/%1.png").arg(name)));
}

// While none is stored the editor shows the default location, selected, with
// empty fields; Change stores it, under its own name or another.
TEST(DialingLocationDialogTest, ShowsTheDefaultLocationAndChangeStoresIt) {
    // Both cases need an empty store. The first one removes what it stored, so the second starts
    // as the first did.
    const struct {
        const char* name;
        const char* savedAs;
    } cases[] = {{"its own name", "My Location"}, {"another name", "Office"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor(QStringLiteral("My Location"), QStringLiteral("0422 123456"));
        EXPECT_EQ(editor.names(), QStringList{"My Location"});
        ASSERT_NE(editor.child<QListWidget>("lstLocations")->currentItem(), nullptr);
        EXPECT_EQ(editor.field("txtName"), "My Location");
        // The joined text is empty only if the three fields are.
        EXPECT_EQ(editor.field("txtCountryCode") + editor.field("txtAreaCode") + editor.field("txtPrefix"),
                  "");
        // The default location has no prefix, so the preview is the number with its space taken
        // out.
        EXPECT_EQ(editor.child<QLabel>("lblPreview")->text(), "Dialed as: 0422123456");
        // Nothing is stored to remove.
        EXPECT_TRUE(editor.enabled("cmdChange"));
        EXPECT_FALSE(editor.enabled("cmdRemove"));
        // The starting state is the same in both cases, so one picture will do.
        if (QString(c.savedAs) == "My Location")
            SaveShot(editor.dialog, QStringLiteral("DialingLocationDialog_Default"));

        editor.fill(c.savedAs, "39", "0422", "0,");
        editor.click("cmdChange");
        EXPECT_EQ(editor.status(), "");
        EXPECT_EQ(Stored(c.savedAs), QString("39;0422;0,"));
        // Change puts the stored location in place of the default; the list does not grow to two.
        EXPECT_EQ(editor.names(), QStringList{c.savedAs});
        // A new DialLinkObj must list the location too, not only the editor that made the change.
        EXPECT_EQ(DialLinkObj().LocationList(), QStringList{c.savedAs});
        // Remove was disabled while nothing was stored and becomes available with the first stored
        // entry.
        EXPECT_TRUE(editor.enabled("cmdRemove"));

        // Removing the last stored location brings the default back.
        editor.click("cmdRemove");
        EXPECT_EQ(editor.status(), "");
        EXPECT_EQ(Stored(c.savedAs), std::nullopt);
        EXPECT_EQ(editor.names(), QStringList{"My Location"});
    }
}

TEST(DialingLocationDialogTest, AddsChangesAndRemovesLocationsInTheSettingsStore) {
    Editor editor;
    EXPECT_EQ(editor.names(), QStringList{"My Location"});

    // The first location added keeps the default beside it, stored with its empty codes.
    editor.fill("Office", "39", "0422", "0,");
    editor.click("cmdAdd");
    EXPECT_EQ(editor.status(), "");
    EXPECT_EQ(editor.names(), QStringList({"My Location", "Office"}));
    // Two separators with nothing around them: country, area and prefix are stored empty.
    EXPECT_EQ(Stored("My Location"), QString(";;"));
    editor.fill("Home", "39", "049", "");
    editor.click("cmdAdd");
    EXPECT_EQ(Stored("Office"), QString("39;0422;0,"));
    // An empty prefix still keeps its separator, so the value ends in a semicolon.
    EXPECT_EQ(Stored("Home"), QString("39;049;"));
    EXPECT_EQ(editor.names(), QStringList({"My Location", "Office", "Home"}));
    EXPECT_EQ(DialLinkObj().LocationList(), QStringList({"My Location", "Office", "Home"}));

    // Selecting shows the stored values; Change renames in place of a copy.
    editor.select("Office");
    EXPECT_EQ(editor.child<QLineEdit>("txtAreaCode")->text(), "0422");
    editor.fill("Plant office", "39", "0423", "9");
    editor.click("cmdChange");
    // The entry under the old name must be gone, or the rename would have left a copy.
    EXPECT_EQ(Stored("Office"), std::nullopt);
    EXPECT_EQ(Stored("Plant office"), QString("39;0423;9"));
    // The renamed location goes to the end: Office stood second, Plant office is third.
    EXPECT_EQ(editor.names(), QStringList({"My Location", "Home", "Plant office"}));

    // The default goes only when the user removes it.
    editor.select("My Location");
    // Adding Office stored the default as well, so unlike the unstored default it can be removed.
    ASSERT_TRUE(editor.enabled("cmdRemove"));
    editor.click("cmdRemove");
    EXPECT_EQ(Stored("My Location"), std::nullopt);
    EXPECT_EQ(editor.names(), QStringList({"Home", "Plant office"}));
    editor.select("Home");
    editor.click("cmdRemove");
    EXPECT_EQ(Stored("Home"), std::nullopt);
    EXPECT_EQ(editor.names(), QStringList({"Plant office"}));
    EXPECT_EQ(editor.status(), "");
}

TEST(DialingLocationDialogTest, RefusesWhatCannotBeStoredAndSaysWhy) {
    // One stored location gives the duplicate case something to collide with, and makes a wrongly
    // accepted entry show up in the count.
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;0,"));
    // The first six cases break one rule for one field and keep the others valid, so the message
    // shown tells which check refused. In the prefix case the semicolon is also the separator of
    // the stored form.
    const struct {
        const char* name;
        const char* country;
        const char* area;
        const char* prefix;
        QString why;
    } cases[] = {
        {"", "39", "0422", "", LoadResString(1790)},
        {"A=B", "39", "0422", "", LoadResString(1791)},
        {"[Section", "39", "0422", "", LoadResString(1791)},
        {"Shop", "3a", "0422", "", LoadResString(1792)},
        {"Shop", "39", "04-22", "", LoadResString(1793)},
        {"Shop", "39", "0422", "0;ATH", LoadResString(1794)},
        // The name is taken, in any case.
        {"office", "39", "0422", "", FormatResString(1795, QStringLiteral("office"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.country + "/" + c.area + "/" + c.prefix);
        // A new dialog for every case, so the message of an earlier refusal cannot pass for this
        // one.
        Editor editor;
        editor.fill(c.name, c.country, c.area, c.prefix);
        editor.click("cmdAdd");
        EXPECT_EQ(editor.status(), c.why);
        // Still only Office: the refused location was not stored.
        EXPECT_EQ(DialLinkObj::DialingLocations().size(), 1);
    }
    EXPECT_EQ(Stored("Office"), QString("39;0422;0,"));

    // A store that cannot be written keeps the editor open with why.
    ASSERT_TRUE(QFile::remove(SettingsStore::filePath()));
    // A folder now takes the path of the settings file, so opening it for writing fails. Office
    // went with the file, and the refusal can only come from the failed write.
    ASSERT_TRUE(QDir().mkpath(SettingsStore::filePath()));
    Editor editor;
    editor.fill("Shop", "39", "0422", "");
    editor.click("cmdAdd");
    EXPECT_EQ(editor.status(), LoadResString(1796));
    // Nothing may have been written inside the folder either.
    EXPECT_TRUE(QDir(SettingsStore::filePath()).isEmpty());
}

TEST(DialingLocationDialogTest, ShowsHowTheNumberWouldBeDialled) {
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;0,"));
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Home", "39;049;"));
    Editor editor("Office", "0422 123456");
    // The prefix "0," goes in front of the digits 0422123456. Home has no prefix, so selecting it
    // leaves the digits alone.
    EXPECT_EQ(editor.child<QLabel>("lblPreview")->text(), "Dialed as: 0,0422123456");
    editor.select("Home");
    EXPECT_EQ(editor.child<QLabel>("lblPreview")->text(), "Dialed as: 0422123456");
}

// Owned by the page that opens it, it opens centred on the screen as the
// program's other windows do, not over its owner in a corner.
TEST(DialingLocationDialogTest, TheLinkControlOpensItModallyCentredOnItsCurrentLocation) {
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;0,"));
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Home", "39;049;"));
    DesktopHandlers::install();
    QWidget page;
    // The owner's centre is at about 120, 90, in the top left corner, so a dialog centred on its
    // owner would fail the checks below.
    page.setGeometry(20, 40, 200, 100);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    DialLinkObj link;
    // Home was stored second, so finding it selected shows that the current location was passed on
    // and not the first one taken.
    link.setCurrentLocation("Home");
    QString shown;
    QWidget* parent = nullptr;
    QRect frame, screen;
    // ShowDialingProperties returns only when the dialog closes, so the checks are queued
    // beforehand and run inside its modal loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DialingLocationDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->findChild<QListWidget*>("lstLocations")->currentItem()->text();
        parent = dialog->parentWidget();
        frame = dialog->frameGeometry();
        screen = dialog->screen()->availableGeometry();
        // Closing ends the modal loop. The values are copied out before this click, so they stay
        // usable once the dialog is gone.
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    });
    link.ShowDialingProperties(&page, QString());
    // Takes the handler out again, since it would outlive this test.
    DialingPropertiesBox::install({});
    EXPECT_EQ(shown, "Home");
    EXPECT_EQ(parent, &page);
    // Equal gaps on both sides mean centred, and 4 pixels allow for rounding. On a screen from 0
    // to 799, a frame from 100 to 699 has gaps of 100 and 100.
    EXPECT_NEAR(frame.left() - screen.left(), screen.right() - frame.right(), 4);
    EXPECT_NEAR(frame.top() - screen.top(), screen.bottom() - frame.bottom(), 4);
}

TEST(DialingLocationDialogTest, RendersItsControls) {
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;0,"));
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Home", "39;049;"));
    Editor editor("Office", "0422 123456");
    SaveShot(editor.dialog, QStringLiteral("DialingLocationDialog"));
}

// Every text the editor shows, its refusals included, on a fresh store; the
// store is fresh again after.
QStringList ShownTexts() {
    QStringList texts;
    // Takes the title, then the labels, then the buttons. This fixed order lets two editions be
    // compared by index.
    const auto collect = [&texts](QDialog& dialog) {
        texts << dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        for (const QPushButton* button : dialog.findChildren<QPushButton*>())
            texts << button->text();
    };
    // A number is passed so that the preview label has a text to collect.
    Editor editor({}, QStringLiteral("0422 111"));
    collect(editor.dialog);
    // Set rather than typed: the edition's default name is no text of ASCII keys.
    const auto refused = [&editor, &texts](const QString& name, const QString& country, const QString& area,
                                           const QString& prefix) {
        editor.child<QLineEdit>("txtName")->setText(name);
        editor.child<QLineEdit>("txtCountryCode")->setText(country);
        editor.child<QLineEdit>("txtAreaCode")->setText(area);
        editor.child<QLineEdit>("txtPrefix")->setText(prefix);
        editor.click("cmdAdd");
        texts << editor.status();
    };
    // The other fields stay blank in these calls, as empty codes are allowed; each call fails on
    // the one value that breaks a rule.
    refused("", "", "", "");
    refused("A=B", "", "", "");
    refused("Shop", "3a", "", "");
    refused("Shop", "", "04-22", "");
    refused("Shop", "", "", "0;ATH");
    // The default's name, the edition's, is taken.
    refused(editor.names().value(0), "", "", "");
    // A settings file that cannot be written: a folder in its place.
    QFile::remove(SettingsStore::filePath());
    EXPECT_TRUE(QDir().mkpath(SettingsStore::filePath()));
    refused("Shop", "", "", "");
    // The folder is removed so that the next call starts with a store that can be written.
    EXPECT_TRUE(QDir(SettingsStore::filePath()).removeRecursively());
    // Labels without text, such as the status before the first refusal, would count as texts shown
    // and are dropped.
    texts.removeAll(QString());
    return texts;
}

// In every edition the editor speaks its language: a text shown as the
// English edition shows it is one the edition's table holds as it is.
TEST(DialingLocationDialogTest, EveryTextIsTheEditionsOwn) {
    const QStringList english = ShownTexts();
    // Ten texts come from the window itself and seven from the refusals, which is why the check
    // below starts at index 10.
    ASSERT_EQ(english.size(), 17) << english.join(u'|').toStdString();
    EXPECT_EQ(english.mid(10),
              QStringList({LoadResString(1790), LoadResString(1791), LoadResString(1792), LoadResString(1793),
                           LoadResString(1794), FormatResString(1795, QStringLiteral("My Location")),
                           LoadResString(1796)}));
    for (const char* edition : {"DEU", "ITA", "ESP", "FRA"}) {
        SCOPED_TRACE(edition);
        const QString path = QStringLiteral(IXA_STRINGS_DIR "/%1.txt").arg(QLatin1String(edition));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QString> table = StringTable::parse(file.readAll()).values();
        ASSERT_TRUE(StringTable::loadFile(path));
        // The texts are gathered while the edition's table is loaded. The compiled one returns
        // before the assertions, so a failure does not leave a foreign language to later tests.
        const QStringList shown = ShownTexts();
        StringTable::loadCompiled();
        ASSERT_EQ(shown.size(), english.size()) << shown.join(u'|').toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // Equal texts are not wrong in themselves, since a word can be the same in two
            // languages. The edition's table must then hold that very text.
            if (shown[i] == english[i]) {
                EXPECT_TRUE(table.contains(shown[i])) << "still English: " << shown[i].toStdString();
            }
        }
    }
}

} // namespace
