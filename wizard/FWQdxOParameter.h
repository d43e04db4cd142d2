#pragma once

#include "model/CQdxOParameter.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>
#include <QString>

class CInputTime;
class COptionButton;
class QGroupBox;
class QTabBar;

// The page of one digital I/O module: per output its type, its starting state
// as an alarm output and its activation and deactivation times; per input of
// a QDX-OA its working mode. Every store goes on into the group's shared
// alarm-link table, from which the other pages build their link lists.
class FWQdxOParameter : public CParameterPageOf<CQdxOParameter> {
    Q_OBJECT
public:
    using CParameterPageOf::CParameterPageOf;

protected:
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void PrepareControls() override;
    void DataToControls() override;
    void ControlsToData() override;
    void Activated() override;
    void ReleaseControls() override;

private:
    void tsQdxOConfig_Click();
    void m_TypeDigOut_Change();
    // The output or input the current tab addresses.
    qint16 InputIndex();
    // Shows a stored choice; one without an option shows the first, traced.
    static void ShowChoice(COptionButton& group, qint16 value, qint16 count, const QString& what);

    qint16 m_CurrentTab = 0;
    QString m_CurrentKind = QStringLiteral("DigOut");
    // ShortcutToEnd as it was before the page showed its values.
    bool m_KeptShortcut = false;

    QPointer<QTabBar> tsQdxOConfig;
    QPointer<QGroupBox> frmDigOutSetup, frmDigInSetup, frmInitialOutState, frmOnTime, frmOffTime;
    QPointer<COptionButton> m_TypeDigOut, m_InitialOutState, m_DigInUse;
    QPointer<CInputTime> m_OnTime, m_OffTime;
};
