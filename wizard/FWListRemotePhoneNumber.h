#pragma once

#include "model/CListRemotePhoneNumber.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>
#include <array>

class CComboBox;
class CTextDigitSpin;
class QLabel;
class QGroupBox;
class QLineEdit;

// The page on which the user enters how a plant reached through a modem is
// built: the number of the remote modem and the first group's address of a
// remote RS485 network, or the numbers of up to ten groups of a GSM plant,
// each group's box open once the group before it has a number.
class FWListRemotePhoneNumber : public CParameterPageOf<CListRemotePhoneNumber> {
    Q_OBJECT
public:
    using CParameterPageOf::CParameterPageOf;

protected:
    Layout PageLayout() const override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override;
    void ControlsToData() override;
    // A number must be given for the chosen plant type.
    bool ValidateData() override;
    // Back leaves without the check.
    bool CheckOnLeave(qint32 code) override;
    // No check and no change of the default button.
    void UpdateButtons() override { UpdateButtonsUnchecked(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void m_TypeRemotePlant_Change();
    void txtSMSNumber_Change(int index);
    qint32 SelectedType() const;

    QPointer<QLabel> Label1, Label2;
    QPointer<QGroupBox> frmPhoneNumberList;
    QPointer<QLineEdit> txtPhoneNumberRS485;
    std::array<QPointer<QLabel>, CListRemotePhoneNumber::NumberCount> lblGSMNumber;
    std::array<QPointer<QLineEdit>, CListRemotePhoneNumber::NumberCount> txtSMSNumber;
    QPointer<CTextDigitSpin> m_NetworkAdd;
    QPointer<CComboBox> m_TypeRemotePlant;
};
