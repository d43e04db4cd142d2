#pragma once

#include "model/CQdxMSMSModem.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>
#include <array>

class CComboBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The SMS forwarding of a group's master: language, general switch and up
// to five numbers, each with the class of events it receives.
class FWQdxMSMSModem : public CParameterPageOf<CQdxMSMSModem> {
    Q_OBJECT
public:
    explicit FWQdxMSMSModem(QObject* parent = nullptr);

    // Lists filled from string-table entries "text#&hXXXXXXXX".
    static void AddItemFromResource(QComboBox& cb, qint16 firstRes, qint16 lastRes);
    static void ClearAllItem(QComboBox& cb);
    // Selects the first entry with this item code, or the first entry.
    static void SetItemData(QComboBox& cb, qint32 value);
    static qint32 GetItemData(const QComboBox& cb);

protected:
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override;
    void ControlsToData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void m_GlobalEnableSMS_Change();

    QPointer<QGroupBox> frmListPhoneNumber;
    std::array<QPointer<QLabel>, CQdxMSMSModem::NumberCount> lblGSMNumber;
    std::array<QPointer<QLineEdit>, CQdxMSMSModem::NumberCount> txtSMSNumber;
    std::array<QPointer<QComboBox>, CQdxMSMSModem::NumberCount> m_ControlloSMS;
    QPointer<CComboBox> m_Lingua, m_GlobalEnableSMS;
};
