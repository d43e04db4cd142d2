#pragma once

#include <QString>
#include <memory>
#include <optional>

class CCommConfig;
class CListRemotePhoneNumber;
class QWidget;

// What the send and read commands of the plant window do once their
// connection wizard has ended with End: run the transfer window modally.
class TransferCommands {
public:
    // A plant read into the archive.
    struct NewPlant {
        qint32 IDImpianto;
        QString NomeImpianto;
        qint16 TipoImpianto;
        bool operator==(const NewPlant&) const = default;
    };

    // Sends the plant (actions 5, 12: key = IDImpianto) or one group
    // (6, 13: key = IDGruppo); plantName is written into every group.
    static void SendConfiguration(qint32 Action, qint32 key, const QString& plantName,
                                  std::shared_ptr<CCommConfig> settings, QWidget* parent = nullptr);
    // Reads an existing plant from its modules into a new plant of the
    // archive. The plant row, its groups, its name and next free relative
    // address are written in one transaction: none when the read did not
    // complete (failure, refused password, Cancel) or the program was killed.
    static std::optional<NewPlant> ReadPlant(std::shared_ptr<CCommConfig> settings,
                                             const CListRemotePhoneNumber& remote, QWidget* parent = nullptr);
    // The plant kind a read makes: 0 local RS485, 1 GSM, 2 remote RS485.
    static qint16 PlantKind(const CCommConfig& settings, const CListRemotePhoneNumber& remote);
};
