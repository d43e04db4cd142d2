#pragma once

#include "archive/COption.h"
#include "ui/CWizardPage.h"

#include <QPointer>

class CComboBox;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWidget;

// The print and international options on three tabs: header picture and
// footnotes, date/time format and units, the daylight-saving changes. It
// edits a copy of the options; GetData hands the copy back. The page
// protocol is CWizardPage's, without the shortcut to End (always off).
class FOption : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int TabCount = 3;

    explicit FOption(QObject* parent = nullptr);

    void setShortcutToEnd(bool) override {}
    void GetData(ICopyClass& Dst) override { m_Option.GetData(Dst); }
    void SetData(const ICopyClass& Src) override { m_Option.SetData(Src); }

    // The text of hour h (0..23) in the hour lists of a date/time format:
    // "00".."23" for 0; "AM 00".."AM 12", then "PM 01".."PM 11" for 1.
    static QString HourText(qint16 hour, qint32 clockFormat);

protected:
    Layout PageLayout() const override;
    void BeforeLoad() override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override;
    void ControlsToData() override;

private:
    void BuildHeaderPanel(QWidget* panel);
    void BuildInternationalPanel(QWidget* panel);
    void BuildDaylightPanel(QWidget* panel);
    void ShowSelectedPanel();
    void UpdateHeaderEnables();
    void UpdateNoteEnables();
    void FillHourCombo(CComboBox& list, qint16 storedHour);
    static void ShowStored(CComboBox& list, qint16 stored, const QString& what);
    void FillHourCombos();
    void BrowseHeaderPicture();

    COption m_Option;

    QPointer<QTabBar> tsOption;
    QPointer<QWidget> picTabs[TabCount];
    QPointer<QCheckBox> chkIntestazione;
    QPointer<QGroupBox> frmPercorsoIntestazione;
    QPointer<QLineEdit> txtPathIntestazione;
    QPointer<QPushButton> cmdCercaIntestazione;
    QPointer<QCheckBox> chkNote;
    QPointer<QGroupBox> frmNote;
    QPointer<QPlainTextEdit> txtNota1;
    QPointer<QPlainTextEdit> txtNota2;
    QPointer<QCheckBox> chkNumPagine;
    QPointer<CComboBox> m_ClockFormat;
    QPointer<CComboBox> m_UnitaIngFormat;
    QPointer<CComboBox> m_MonthSolLeg;
    QPointer<CComboBox> m_SundaySolLeg;
    QPointer<CComboBox> m_HourSolLeg;
    QPointer<CComboBox> m_MonthLegSol;
    QPointer<CComboBox> m_SundayLegSol;
    QPointer<CComboBox> m_HourLegSol;
};
