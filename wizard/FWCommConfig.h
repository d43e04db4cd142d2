#pragma once

#include "comm/CCommConfig.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class CComboBox;
class COptionButton;
class CTextDigitSpin;
class DialLinkObj;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The page on which the user says, for one operation, how the PC reaches the
// plant: interface, port and baud rate (or detection), network address (or
// detection), module check, password, and for the modem the longest
// connection, location, line device and dialling rules. It makes no
// connection; Action (the operation) decides which interfaces are offered.
class FWCommConfig : public CParameterPageOf<CCommConfig> {
    Q_OBJECT
public:
    explicit FWCommConfig(QObject* parent = nullptr);

    // Set before the page is first shown; read at every show.
    void setAction(qint32 i) { m_Action = i; }
    void setbImpiantiGSM(bool b) { m_bImpiantiGSM = b; }
    void setbImpiantiRS485(bool b) { m_bImpiantiRS485 = b; }

protected:
    Layout PageLayout() const override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override;
    void ControlsToData() override;
    // The shorter form: no check, no change of the default button.
    void UpdateButtons() override;
    void Activated() override;

private:
    void FillPorts();
    void FillLocations();
    void FillDevices();
    // The control's names, or the one placeholder entry when it has none.
    static void FillList(CComboBox& list, const QStringList& names, const QString& current, int placeholder);
    // Sets a stored name on the link control (errors ignored) and, unless the
    // control refused it, selects in the list the entry the control took it
    // for (`setOnControl` returns that name).
    static void SelectStored(CComboBox& list, const QString& stored,
                             const std::function<QString()>& setOnControl);
    void ShowStoredLocation();
    void EnableInterfaces();
    void m_InterfaceType_Change();
    void m_SelNetworkAdd_Change();
    void EnableModem(bool on);

    qint32 m_Action = 4;
    bool m_bImpiantiGSM = true;
    bool m_bImpiantiRS485 = true;

    // Controls and wrappers live with the window.
    QPointer<QGroupBox> frmInterfaceType, frmRs485, frmSelNetworkAdd, frmVerifyModule, frmModem, frmPassword;
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label6, Label9;
    QPointer<QCheckBox> chkUseCountryArea;
    QPointer<QPushButton> cmdDialProperty;
    QPointer<CComboBox> m_ComPort, m_BaudRate, m_Location, m_Device;
    QPointer<COptionButton> m_InterfaceType, m_SelNetworkAdd, m_VerifyModule;
    QPointer<CTextDigitSpin> m_NetworkAdd, m_Password, m_MaxTimeConnection;
    QPointer<DialLinkObj> tcPhoneInfo;
};
