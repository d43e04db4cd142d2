#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class DbConnection;
class TableRecordSet;

// The plant archive's named queries and commands, run by name with their
// values bound by position. This is the one place that holds their SQL: the
// plant window, the transfer, the download, the live view and the shell all
// reach the archive's plants and groups through these names.
//
// Order of the rows: plants by IDImpianto; the groups of a plant by their
// relative address m_NetworkAdd, then IDGruppo, so the group at relative
// address 1 comes first. Remote RS485 plants (kind 2) are reached through a
// modem and are listed with the GSM plants.
//
// An unknown name is a programming error and raises ProgramError.
class ArchiveCatalogue {
public:
    // Queries: every plant (IDImpianto, m_NomeImpianto, m_TipoImpianto); the
    // plants reached over RS485 and those reached by modem (IDImpianto,
    // m_NomeImpianto); the groups of one plant ("[ID_Impianto]": IDGruppo,
    // m_NomeGruppo, m_TipoComunicazione, m_NetworkAdd, m_StartNetworkAdd,
    // m_TelephoneNumber, m_NextNetworkAdd).
    static inline const QString ListaImpianti = QStringLiteral("ListaImpianti");
    static inline const QString ListaImpiantiRS485 = QStringLiteral("ListaImpiantiRS485");
    static inline const QString ListaImpiantiGSM = QStringLiteral("ListaImpiantiGSM");
    static inline const QString GruppiPerImpianto = QStringLiteral("GruppiPerImpianto");

    // Commands, with their values in this order:
    // Rename_Impianto (name, IDImpianto), Rename_Gruppo (name, IDGruppo),
    // Canc_Impianto (IDImpianto: the plant and, by cascade, every row of its
    // groups), Canc_Gruppo (IDGruppo: the group and its parameter rows),
    // Update_StartNetworkAdd and Update_NextNetworkAdd (value, IDImpianto:
    // every group row of the plant), Update_NetworkAdd (removed relative
    // address, IDImpianto: every later group of the plant moves down by one).
    static inline const QString Rename_Impianto = QStringLiteral("Rename_Impianto");
    static inline const QString Rename_Gruppo = QStringLiteral("Rename_Gruppo");
    static inline const QString Canc_Impianto = QStringLiteral("Canc_Impianto");
    static inline const QString Canc_Gruppo = QStringLiteral("Canc_Gruppo");
    static inline const QString Update_StartNetworkAdd = QStringLiteral("Update_StartNetworkAdd");
    static inline const QString Update_NextNetworkAdd = QStringLiteral("Update_NextNetworkAdd");
    static inline const QString Update_NetworkAdd = QStringLiteral("Update_NetworkAdd");

    // Every query name, then every command name.
    static QStringList QueryNames();
    static QStringList CommandNames();

    // Opens a named query into rs (a read-only snapshot), values bound in order.
    static void Open(TableRecordSet& rs, const QString& name, const QVariantList& params = {});
    // Runs a named command; returns the number of rows it changed.
    static int Execute(DbConnection& connection, const QString& name, const QVariantList& params);

    // Whether the plant has at least one group; False for an unknown plant.
    static bool PlantHasGroups(DbConnection& connection, qint32 IDImpianto);
    // Number of rows of a named query without values (the main window asks
    // whether there is any RS485 or modem plant).
    static int RowCount(DbConnection& connection, const QString& name);

    // Adds a plant row of the given kind with an empty name; returns its IDImpianto.
    static qint32 NewPlant(DbConnection& connection, qint16 kind);
    // Adds a group row of the plant with nothing but its keys; returns its IDGruppo.
    static qint32 NewGroup(DbConnection& connection, qint32 IDImpianto);

    // Removes a group that is not the only one of its plant, with the
    // renumbering that goes with it, in one transaction: Canc_Gruppo, then
    // the plant's next free relative address lowered by one, then for an
    // RS485 plant (communication type 0 or 2) the later groups moved down by
    // one relative address. A failure leaves every row as it was.
    static void RemoveGroup(DbConnection& connection, qint32 IDImpianto, qint32 IDGruppo, qint16 NetworkAdd,
                            qint16 NextNetworkAdd, qint16 TipoComunicazione);
};
