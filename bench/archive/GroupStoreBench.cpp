// Save plus load of a group of fifteen modules through the configuration set,
// side by side with the same rows written and read by plain prepared SQLite
// statements (one UPDATE and one SELECT per table, prepared once, in one
// transaction) on the same file in the same iteration. Each iteration also
// saves and loads once with the trace the program starts with (the normal
// level, into a file opened and closed for every line) and once with the
// trace off. Figures are medians over the iterations: "program_ms" and
// "ratio" (program over the plain statements; goal: at most 2) with the
// default trace, "trace_off_ms" and "trace_off_ratio" without it;
// "save_ratio" and "load_ratio" set the untraced save against the plain
// writes and the load against the plain reads. The archive also holds
// `others` further groups, as a plant archive in use does.
#include "archive/CGestioneImpianti.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/CGruppoMaster.h"
#include "platform/DbConnection.h"
#include "platform/StringTable.h"
#include "tests/archive/GroupFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The group's row of one table, rewritten and read back by prepared statements.
class PlainTable {
public:
    PlainTable(sqlite3* db, const QString& table, qint32 id) : m_Db(db), m_Id(id) {
        const QByteArray select = QStringLiteral("SELECT * FROM %1 WHERE IDGruppo = ?").arg(table).toUtf8();
        Check(sqlite3_prepare_v2(db, select.constData(), -1, &m_Select, nullptr), db, "prepare select");
        // The values the set wrote, kept to be written again.
        sqlite3_bind_int(m_Select, 1, id);
        Check(sqlite3_step(m_Select), db, "first select");
        QStringList assignments;
        for (int c = 0; c < sqlite3_column_count(m_Select); ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(m_Select, c));
            if (name == QLatin1String("ID") || name == QLatin1String("IDGruppo"))
                continue;
            assignments << name + QStringLiteral(" = ?");
            m_Values.push_back(sqlite3_value_dup(sqlite3_column_value(m_Select, c)));
        }
        sqlite3_reset(m_Select);
        const QByteArray update = QStringLiteral("UPDATE %1 SET %2 WHERE IDGruppo = ?")
                                      .arg(table, assignments.join(QStringLiteral(", ")))
                                      .toUtf8();
        Check(sqlite3_prepare_v2(db, update.constData(), -1, &m_Update, nullptr), db, "prepare update");
    }
    ~PlainTable() {
        for (sqlite3_value* v : m_Values)
            sqlite3_value_free(v);
        sqlite3_finalize(m_Select);
        sqlite3_finalize(m_Update);
    }
    PlainTable(const PlainTable&) = delete;
    PlainTable& operator=(const PlainTable&) = delete;

    void Write() {
        int i = 1;
        for (sqlite3_value* v : m_Values)
            sqlite3_bind_value(m_Update, i++, v);
        sqlite3_bind_int(m_Update, i, m_Id);
        Check(sqlite3_step(m_Update), m_Db, "update");
        sqlite3_reset(m_Update);
    }
    // Reads every column of the row; returns a sum so nothing is optimised away.
    qint64 Read() {
        sqlite3_bind_int(m_Select, 1, m_Id);
        qint64 sum = 0;
        if (sqlite3_step(m_Select) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(m_Select); ++c)
                sum += sqlite3_column_type(m_Select, c) == SQLITE_TEXT ? sqlite3_column_bytes(m_Select, c)
                                                                       : sqlite3_column_int64(m_Select, c);
        sqlite3_reset(m_Select);
        return sum;
    }

private:
    sqlite3* m_Db;
    qint32 m_Id;
    sqlite3_stmt* m_Select = nullptr;
    sqlite3_stmt* m_Update = nullptr;
    std::vector<sqlite3_value*> m_Values;
};

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void GroupSaveAndLoad(benchmark::State& state) {
    const int others = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("InstrProgram.cfg"));
    QFile::copy(QStringLiteral(IXA_PROGRAM_DIR "/InstrSetup.dll"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    DbConnection archive;
    archive.Open(path);
    g_Connection = &archive;
    archive.Execute(
        QStringLiteral("INSERT INTO CListaImpianti (m_NomeImpianto, m_TipoImpianto) VALUES ('bench', 0)"));
    const qint64 plant = archive.LastInsertId();

    CGruppoMaster group;
    GroupFixture::SetFifteenModules(group);
    CGestioneImpianti set;
    set.Create(group);
    GroupFixture::FillValues(set);
    qint32 id = 0;
    for (int g = 0; g <= others; ++g) {
        id = GroupFixture::AddGroupRow(archive, plant, group);
        set.SaveDataInADORS(id);
    }
    const QString criterion = QStringLiteral("IDGruppo=%1").arg(id);
    CGestioneImpianti loaded;
    loaded.Create(group);
    // The entry point installed the default trace; `silent` writes nothing.
    CTraceCode* const program = g_Trace;
    CTraceCode silent;

    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    std::vector<std::unique_ptr<PlainTable>> tables;
    for (const QString& table : GroupFixture::ParameterTables())
        tables.push_back(std::make_unique<PlainTable>(db, table, id));

    // Milliseconds of each iteration: save and load with the default trace
    // and with the trace off, and the plain writes and reads.
    std::vector<double> traced, off, save, load, write, read;
    qint64 sink = 0;
    QElapsedTimer timer;
    const auto ms = [](qint64 ns) { return ns / 1e6; };
    for (auto _ : state) {
        g_Trace = program;
        timer.start();
        set.SaveDataInADORS(criterion);
        loaded.LoadDataFromADORS(criterion);
        const qint64 tracedNs = timer.nsecsElapsed();
        g_Trace = &silent;

        timer.start();
        set.SaveDataInADORS(criterion);
        const qint64 saved = timer.nsecsElapsed();
        loaded.LoadDataFromADORS(criterion);
        const qint64 offNs = timer.nsecsElapsed();

        timer.start();
        Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
        for (auto& table : tables)
            table->Write();
        const qint64 written = timer.nsecsElapsed();
        for (auto& table : tables)
            sink += table->Read();
        const qint64 readNs = timer.nsecsElapsed() - written;
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        const qint64 plainNs = timer.nsecsElapsed();

        traced.push_back(ms(tracedNs));
        off.push_back(ms(offNs));
        save.push_back(ms(saved));
        load.push_back(ms(offNs - saved));
        // The plain commit counts with the writes it stores.
        write.push_back(ms(plainNs - readNs));
        read.push_back(ms(readNs));
        state.SetIterationTime(tracedNs / 1e9);
    }
    g_Trace = program;
    benchmark::DoNotOptimize(sink);
    tables.clear();
    sqlite3_close(db);
    g_Connection = nullptr;
    if (traced.empty())
        return;
    std::vector<double> plain(write.size());
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = write[i] + read[i];
    const double reference = Median(plain);
    state.counters["program_ms"] = Median(traced);
    state.counters["reference_ms"] = reference;
    state.counters["ratio"] = Median(traced) / reference;
    state.counters["trace_off_ms"] = Median(off);
    state.counters["trace_off_ratio"] = Median(off) / reference;
    state.counters["save_ratio"] = Median(save) / Median(write);
    state.counters["load_ratio"] = Median(load) / Median(read);
}

BENCHMARK(GroupSaveAndLoad)
    ->ArgName("others")
    ->Arg(0)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
