#pragma once

#include "comm/CModBusConnect.h"
#include "platform/DialLinkObj.h"
#include "platform/OwnerLife.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

class CCommConfig;
class CGruppoMasterVariable;

// The polling of a plant's live values, without a window: it owns its Modbus
// client and link control, reads group after group the master's firmware
// word and variable memory and hands them to the group's live state, and
// after every pass works out the plant's BOS efficiency and AC energy, from
// the first group's master or from the energy meter at bus address 247
// (read at 9600 baud, the line's own speed set back afterwards).
//
// A plant whose first group has its own modem (kind 1) is polled one call at
// a time, only the displayed group, hung up at the connection-time limit and
// called anew when another group is displayed. Any other plant is polled in
// one link over all its groups; a remote RS485 plant (kind 2) is dialled at
// its first group's number. Run returns when the polling has ended: the user
// cancelled, a failure that is not tolerated, or the modem's time limit.
class LiveViewPolling : public QObject {
    Q_OBJECT
public:
    // What the user is told, as the string of its text.
    enum class Message : qint32 {
        CrcError = 206,
        ReceiveError = 207,
        NotResponding = 208,
        PortBusy = 210,
        UnableToConnect = 211,
        DetectionFailed = 216,
    };
    Q_ENUM(Message)

    // The groups stay the caller's and outlive the polling; the settings are copied.
    LiveViewPolling(std::vector<CGruppoMasterVariable*> groups, const CCommConfig& cc,
                    QObject* parent = nullptr);
    ~LiveViewPolling() override;

    // The owner window of the link (tray icon), none in tests.
    void Bind(QObject* window);
    CModBusConnect& Connection() { return m_Connection; }
    DialLinkObj& LinkControl() { return m_Control; }
    std::shared_ptr<CCommConfig> Settings() const { return m_Settings; }

    // The first group has a modem of its own: one group per call.
    bool ModemPerGroup() const;
    void setDisplayedGroup(int index) { m_Displayed = index; }
    int DisplayedGroup() const { return m_Displayed; }

    // The whole polling; returns when it has ended. A ProgramError of the
    // archive's data reaches the caller.
    void Run();
    // Ends the polling: no later request starts. A modem call is hung up at
    // once; on a serial line the running request ends with its reply or its
    // receive time-out, as the link looks at the cancel before each send.
    void Cancel();
    bool Cancelled() const { return m_Cancelled; }

    // Texts of the plant's two big labels (caption format), "-------" after a reset.
    QString BOSText() const { return m_BOSText; }
    QString ACEnergyText() const { return m_ACEnergyText; }
    float BOSEfficiency() const { return m_BOSEfficiency; }
    qint32 ACEnergy() const { return m_ACEnergy; }
    void ResetPlantTexts();

    // Length of a minute of the connection-time limit, and the wait after a
    // pass in which no group answered, in milliseconds (tests shorten them).
    void setMinuteMs(qint64 ms) { m_MinuteMs = ms; }
    void setIdlePassWaitMs(qint64 ms) { m_IdlePassWaitMs = ms; }
    void setNetworkTimeOutRx(qint32 ms) { m_NetworkTimeOutRx = ms; }

    // Energy meter registers: 4 words at 52 (PX-110) or 62 (PX-120, PX-130).
    static constexpr qint16 MeterAddress = 247;
    static constexpr qint16 MeterRegisterPx110 = 52;
    static constexpr qint16 MeterRegisterPx120 = 62;
    static constexpr qint16 MeterWords = 4;
    static constexpr qint16 MeterPx110 = 2;
    // The link's baud code for the master's speed index 0..3.
    static qint32 BaudCode(qint16 masterBaud);

signals:
    // The step in progress, for the window's caption.
    void Caption(const QString& text);
    // A group's memory was decoded (or its silence recorded).
    void GroupRead(int index);
    // BOS efficiency and AC energy texts were worked out anew.
    void PlantTotals();
    // A new call to the displayed group begins: its values were cleared.
    void CallStarting(int index);
    void LinkMessage(LiveViewPolling::Message message);
    // Cancel was called: ends a wait between passes at once.
    void Cancelling();

private:
    CGruppoMasterVariable& First() const { return *m_Groups.front(); }
    void PollPlantBus();
    void PollPlantModem();
    bool PollGroup(int k);
    bool HandleLinkError();
    bool OpenLink();
    void CloseLink();
    bool ComputePlantTotals();
    bool ReadEnergyMeter(qint16 model);
    void SwitchBaud(qint32 code);
    // Waits while messages are processed; false when cancelled or gone.
    bool IdleWait();

    std::vector<CGruppoMasterVariable*> m_Groups;
    std::shared_ptr<CCommConfig> m_Settings;
    QTimer m_Timer;
    DialLinkObj m_Control;
    CModBusConnect m_Connection;
    QByteArray m_Image;
    int m_Displayed = 0;
    bool m_Cancelled = false;
    bool m_AnyAnswer = false;
    bool m_MeterRead = false;
    float m_BOSEfficiency = 0;
    qint32 m_ACEnergy = 0;
    QString m_BOSText;
    QString m_ACEnergyText;
    qint64 m_MinuteMs = 60000;
    qint64 m_IdlePassWaitMs = 1000;
    // The link's receive time-out on the plant's RS485 network.
    qint32 m_NetworkTimeOutRx = 1000;
    // Declared last, so that its waits end first.
    OwnerLife m_Life;
};
