#pragma once

#include "archive/CGestioneImpianti.h"
#include "comm/CModBusConnect.h"
#include "model/CGruppoMaster.h"
#include "model/CListRemotePhoneNumber.h"
#include "platform/DialLinkObj.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class CCommConfig;

// One configuration run with the field modules, without any window: the
// acquisition of an existing plant into the archive (action 2) or the
// transfer of a plant's or a group's configuration to the modules (5, 12;
// 6, 13). It owns its client and link, and keeps the state the per-group
// steps share: the bus address now addressed, the memory buffer, the group
// configuration set and the group record the master reported.
//
// What a window shows goes out by signals: the subject line, the step line,
// the progress bar and the warnings (all under the title of string 209),
// which a window shows modally while the run waits. Cancel ends the running
// request and every later one with status 3; the run then stops silently.
class ConfigTransfer : public QObject {
    Q_OBJECT
public:
    enum Action : qint32 {
        AcquirePlant = 2,
        SendPlantRs485 = 5,
        SendGroup = 6,
        SendPlantModem = 12,
        SendGroupModem = 13,
    };
    // Baud codes of the link for the master's baud setting 0..3.
    static constexpr qint16 BaudCodes[4] = {3, 5, 4, 6};
    static constexpr qint32 WarningTitle = 209;

    explicit ConfigTransfer(QObject* parent = nullptr);
    ~ConfigTransfer() override;

    // Binds the client to the link and hands it the caller's settings object
    // itself: what the run sets in it (address, baud rate, telephone number,
    // module check) stays there. remote: how a remote plant is reached (the
    // acquisition only), copied. window: the window that shows the run and
    // owns the link's notification-area icon (null: no icon is shown).
    bool Create(std::shared_ptr<CCommConfig> settings, const CListRemotePhoneNumber* remote = nullptr,
                QObject* window = nullptr);

    qint32 Action() const { return m_Action; }
    void setAction(qint32 value) { m_Action = value; }
    qint32 IDImpianto() const { return m_IDImpianto; }
    void setIDImpianto(qint32 value) { m_IDImpianto = value; }
    // The plant name written into the names block of every group sent.
    QString TransferPlantName() const { return m_TransferPlantName; }
    void setTransferPlantName(const QString& value) { m_TransferPlantName = value; }
    // After an acquisition: the plant name read last and the next free relative address.
    QString NomeImpianto() const { return m_DeviceGroup.NomeImpianto(); }
    qint16 NextNetworkAdd() const { return m_DeviceGroup.NextNetworkAdd(); }
    bool ReturnValue() const { return m_ReturnValue; }
    void setReturnValue(bool value) { m_ReturnValue = value; }
    // The window title's string id for the action.
    qint32 TitleId() const;

    // Performs the run the action names, to its end, then emits finished.
    void Run();
    bool Running() const { return m_Running; }
    // Cancel of the window: ReturnValue false, the client's requests end.
    void Cancel();

    // Shared by the steps.
    CModBusConnect& Client() { return *m_Client; }
    DialLinkObj& DialLink() { return m_DialLink; }
    CCommConfig& Settings() { return *m_Settings; }
    const CListRemotePhoneNumber& Remote() const { return m_Remote; }
    qint16 CurrentAddress() const { return m_CurrentAddress; }
    void setCurrentAddress(qint16 value) { m_CurrentAddress = value; }
    QByteArray& Buffer() { return m_Buffer; }
    CGestioneImpianti& GroupSet() { return m_GroupSet; }
    CGruppoMaster& DeviceGroup() { return m_DeviceGroup; }
    // The group record of the archive that the set was last built for.
    CGruppoMaster& ArchiveGroup() { return m_ArchiveGroup; }
    // The clock the date and time writes take; the PC's unless set.
    QDateTime Now() const { return m_Clock(); }
    void setClock(std::function<QDateTime()> clock) { m_Clock = std::move(clock); }

    // Opens the connection; a failure is traced and told, ReturnValue false.
    bool OpenLink();
    // True when the last request succeeded; otherwise closes the connection
    // and tells the status (nothing after a Cancel) and returns false.
    bool ReportLinkError();
    // ReportLinkError after a failed device operation; always false.
    bool LinkFailed() {
        ReportLinkError();
        return false;
    }
    // The status of the last failed request, which an attempt to leave the
    // privileged mode after it must not hide; the client's otherwise.
    qint32 Status() const;
    void HoldStatus(qint32 status) { m_HeldStatus = status; }
    void ReleaseStatus() { m_HeldStatus = 0; }
    // How long the distribution of the anti-theft values may stay on one position.
    qint32 TheftPollTimeOut() const { return m_TheftPollTimeOut; }
    void setTheftPollTimeOut(qint32 milliseconds) { m_TheftPollTimeOut = milliseconds; }
    // A warning box under the title of string 209.
    void Warn(const QString& text);

    void setSubject(const QString& text) { emit subjectChanged(text); }
    void setStep(const QString& text);
    QString Step() const { return m_Step; }
    // The progress bar: a new range starts at its minimum 0.
    void setProgressRange(qint32 maximum);
    void setProgress(qint32 value);
    void stepProgress() { setProgress(m_Progress + 1); }
    qint32 Progress() const { return m_Progress; }
    qint32 ProgressMaximum() const { return m_ProgressMaximum; }

signals:
    void subjectChanged(const QString& text);
    void stepChanged(const QString& text);
    void progressChanged(qint32 value, qint32 maximum);
    void warning(const QString& text);
    void finished(bool ReturnValue);

private:
    void OnTotalStep(qint32 total);
    void OnRedialing(qint32 status, const QVariant& info);

    QTimer m_Rs232Manager;
    DialLinkObj m_DialLink;
    std::unique_ptr<CModBusConnect> m_Client;
    std::shared_ptr<CCommConfig> m_Settings;
    CListRemotePhoneNumber m_Remote;
    qint32 m_Action = AcquirePlant;
    qint32 m_IDImpianto = -1;
    QString m_TransferPlantName;
    bool m_ReturnValue = true;
    bool m_Running = false;
    bool m_Cancelled = false;
    qint16 m_CurrentAddress = 0;
    QByteArray m_Buffer;
    CGruppoMaster m_DeviceGroup;
    CGruppoMaster m_ArchiveGroup;
    qint32 m_HeldStatus = 0;
    qint32 m_TheftPollTimeOut = 15000;
    CGestioneImpianti m_GroupSet;
    std::function<QDateTime()> m_Clock;
    QString m_Step;
    QString m_SavedStep;
    qint32 m_Progress = 0;
    qint32 m_ProgressMaximum = 100;
};
