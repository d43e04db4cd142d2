/*
 * Checks the string tables of four editions, and checks the checker as well. The parameterized
 * test reads an edition's files from the source folders and expects EditionTableCheck::Problems to
 * find nothing. The plain test uses small tables held in this code: it first shows that they pass,
 * then makes one change per case and compares the full list of problems. A new rule in the checker
 * therefore needs a case here, and perhaps a change to the small tables.
 */
#include "tests/resources/EditionTableCheck.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// An unreadable file gives an empty array in both cases; `mustExist` decides whether that also
// fails the test. The failure does not stop the caller, which has to test for empty itself.
QByteArray ReadSource(const QString& path, bool mustExist) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(mustExist) << path.toStdString() << " cannot be read";
        return {};
    }
    return file.readAll();
}

// A report short enough to read when a whole table is still in English.
std::string Report(const QStringList& problems) {
    // Limits the lines shown, not the count: 100 problems give the heading "100 problem(s):", 40
    // lines and the dots.
    constexpr qsizetype shown = 40;
    QString text = QStringLiteral("%1 problem(s):\n").arg(problems.size());
    text += problems.mid(0, shown).join(u'\n');
    if (problems.size() > shown)
        text += QStringLiteral("\n...");
    return text.toStdString();
}

// The parameter is a language code that serves as the base name of the edition's files.
class StringTablesTest : public testing::TestWithParam<const char*> {};

// The edition's table against the English one, with its list of texts that
// stay English on purpose.
TEST_P(StringTablesTest, EditionMatchesTheEnglishTable) {
    const QString lang = QString::fromLatin1(GetParam());
    const QByteArray english = ReadSource(QStringLiteral(IXA_STRINGS_DIR "/ENG.txt"), true);
    const QByteArray edition = ReadSource(QStringLiteral(IXA_STRINGS_DIR "/%1.txt").arg(lang), true);
    // The list may be absent, since an edition need not have one. It then counts as empty, and
    // every text equal to the English one is a problem.
    const QByteArray untranslated =
        ReadSource(QStringLiteral(IXA_UNTRANSLATED_DIR "/%1.txt").arg(lang), false);
    // Two empty tables have no differences and would pass, so the test stops here if nothing was
    // read.
    ASSERT_FALSE(english.isEmpty());
    ASSERT_FALSE(edition.isEmpty());
    const QStringList problems = EditionTableCheck::Problems(english, edition, untranslated);
    EXPECT_TRUE(problems.isEmpty()) << Report(problems);
}

// The code also becomes the last part of the test's name, so it may hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Editions, StringTablesTest, testing::Values("DEU", "ITA", "ESP", "FRA"),
                         [](const testing::TestParamInfo<const char*>& info) { return info.param; });

// The tables are in file form: "\\n" is a backslash and an n, as written in the file, while "\t"
// is a real tab. The first line has no id and is still not counted as bad, as the check of the
// unchanged tables shows.
const QByteArray kEnglish = "# English\n"
                            "200\tGroup |1 with bus address |2.\n"
                            "204\tNo reply.\\n\\rTry again.\n"
                            "301\tIxa-LumenDesk\n"
                            "560\tSelect * from [Alarm$]\n";
const QByteArray kEdition = "# German\n"
                            "200\tGruppe |1 mit Busadresse |2.\n"
                            "204\tKeine Antwort.\\n\\rErneut versuchen.\n"
                            "301\tIxa-LumenDesk\n"
                            "560\tSelect * from [Alarm$]\n";
// Both texts that are the same in the two tables are named, the sheet query included; without its
// line, id 560 would be reported as left in English.
const QByteArray kListed = "301\tproduct name\n"
                           "560\tsheet query\n";

// Each fault in a sound small edition is reported, and only that fault.
TEST(StringTablesCheck, ReportsEachFaultOfAnEdition) {
    // If the unchanged tables had a problem of their own, it would turn up in every case below, so
    // the test ends here.
    ASSERT_EQ(EditionTableCheck::Problems(kEnglish, kEdition, kListed), QStringList());
    enum Target { Edition, Listed };
    struct Case {
        const char* name;
        Target target;
        QByteArray from, to;
        QStringList expected;
    };
    // Each case replaces `from` by `to` in one of the two inputs. Where a line is added, the
    // replacement repeats the "301" start it was put in front of, so that the old line survives.
    // Reordered placeholders expect an empty list, because a translation may change their order
    // but not that of the escapes.
    const Case cases[] = {
        {"placeholders reordered",
         Edition,
         "Gruppe |1 mit Busadresse |2.",
         "Busadresse |2 der Gruppe |1.",
         {}},
        {"placeholder dropped",
         Edition,
         "Busadresse |2.",
         "Busadresse.",
         {"id 200 has placeholders [|1] where English has [|1 |2]"}},
        {"placeholder renumbered",
         Edition,
         "Busadresse |2.",
         "Busadresse |3.",
         {"id 200 has placeholders [|1 |3] where English has [|1 |2]"}},
        {"line break cut short",
         Edition,
         "Antwort.\\n\\r",
         "Antwort.\\n",
         {"id 204 has escapes [\\n] where English has [\\n \\r]"}},
        {"line break turned round",
         Edition,
         "Antwort.\\n\\r",
         "Antwort.\\r\\n",
         {"id 204 has escapes [\\r \\n] where English has [\\n \\r]"}},
        {"id missing", Edition, "204\tKeine Antwort.\\n\\rErneut versuchen.\n", "", {"id 204 is missing"}},
        {"id added", Edition, "301\t", "205\tNeu\n301\t", {"id 205 is not an English id"}},
        {"ids out of order",
         Edition,
         "200\tGruppe |1 mit Busadresse |2.\n204\tKeine Antwort.\\n\\rErneut versuchen.\n",
         "204\tKeine Antwort.\\n\\rErneut versuchen.\n200\tGruppe |1 mit Busadresse |2.\n",
         {"id 204 stands where English has id 200"}},
        {"line without id",
         Edition,
         "301\t",
         "Text ohne Nummer\n301\t",
         {"edition: 1 line(s) not id<TAB>text"}},
        {"sheet query translated",
         Edition,
         "[Alarm$]",
         "[Alarme$]",
         {"id 560 is a sheet query and must stay \"Select * from [Alarm$]\""}},
        {"text left in English",
         Edition,
         "Keine Antwort.\\n\\rErneut versuchen.",
         "No reply.\\n\\rTry again.",
         {"id 204 is left in English and not listed: \"No reply.\\n\\rTry again.\""}},
        {"listed text translated",
         Listed,
         "301\t",
         "200\tcode\n301\t",
         {"id 200 is listed as untranslated but is translated"}},
        {"listed id unknown", Listed, "301\t", "999\tcode\n301\t", {"listed id 999 is not an English id"}},
        {"listed without reason", Listed, "product name", " ", {"listed id 301 gives no reason"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies per case, so that no change carries over into the next one.
        QByteArray edition = kEdition, listed = kListed;
        QByteArray& changed = c.target == Edition ? edition : listed;
        // replace() does nothing when the text is not found, and the case would then run on
        // unchanged tables. It also replaces every occurrence, so `from` should stand there just
        // once.
        ASSERT_TRUE(changed.contains(c.from));
        changed.replace(c.from, c.to);
        // The whole list is compared, so a second problem caused by the same change fails the case
        // too.
        EXPECT_EQ(EditionTableCheck::Problems(kEnglish, edition, listed), c.expected);
    }
}

} // namespace
