#pragma once

#include "model/CGruppoMaster.h"
#include "wizard/CParameterPageOf.h"

#include <QList>
#include <QPointer>
#include <array>

class CComboBox;
class CTextDigitSpin;
class QCheckBox;
class QGroupBox;
class QLineEdit;

// The page of a group record: plant and group names, simple or complex plant,
// the plant's start address (or the group's telephone number) and the module
// of each bus position. Modules fill the positions without gaps: only the
// first empty position can take one, and emptying a position empties all the
// later ones. A changed module list is checked against the composition rules
// of a group when the focus leaves it.
class FWGruppoMaster : public CParameterPageOf<CGruppoMaster> {
    Q_OBJECT
public:
    static constexpr qint32 ActionNewPlant = 3;
    static constexpr qint32 ActionGroup = 4;
    static constexpr qint16 MaxAddress = 247;
    static constexpr int NameLength = 50;
    static constexpr int TelephoneLength = 15;

    explicit FWGruppoMaster(QObject* parent = nullptr);

    qint32 Action() const { return m_Action; }
    void setAction(qint32 action) { m_Action = action; }

    // The messages a composition breaks, in the order they are shown; empty
    // when the modules form an allowed group.
    static QList<int> CompositionFaults(const std::array<qint32, CGruppoMaster::PositionCount>& modules);
    // Whether text may stand in the telephone box: digits with one leading "+".
    static bool AcceptableTelephone(const QString& text);

protected:
    void BeforeLoad() override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void PrepareControls() override;
    void DataToControls() override;
    void ControlsToData() override;
    // OK, End, Next and Back all check the page first; the buttons themselves are always open.
    bool CheckOnLeave(qint32 code) override;
    void ReleaseControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnableNextPosition();
    void CheckComposition(bool& cancel);
    std::array<qint32, CGruppoMaster::PositionCount> ShownModules() const;
    bool AddressEditable();

    qint32 m_Action = ActionGroup;

    QPointer<QLineEdit> txtNomeImpianto;
    QPointer<QLineEdit> txtNomeGruppo;
    QPointer<QCheckBox> chkTipoImpianto;
    QPointer<QGroupBox> frmNetworkAdd;
    QPointer<QGroupBox> frmTelephoneNumber;
    QPointer<QLineEdit> txtTelephoneNumber;
    QPointer<CComboBox> m_ModuloQDX;
    std::array<QPointer<CComboBox>, CGruppoMaster::PositionCount> m_Modulo;
    QPointer<CTextDigitSpin> m_StartAddress;
};
