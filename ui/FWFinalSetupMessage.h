#pragma once

#include "ui/CWizardPage.h"

class QLabel;

// The closing page of every wizard: a title that says the setting is
// finished, a picture and the button bar. It has no data of its own.
class FWFinalSetupMessage : public CWizardPage {
    Q_OBJECT
public:
    // The Action that selects "Setting finished !!"; any other selects the
    // end of the communication settings.
    static constexpr qint32 SettingFinished = 4;

    explicit FWFinalSetupMessage(QObject* parent = nullptr);

    qint32 Action() const { return m_Action; }
    void setAction(qint32 i) { m_Action = i; }
    // Shown at once; the next load takes the title from Action again.
    void setTitle(const QString& s);

    void GetData(ICopyClass&) override {}
    void SetData(const ICopyClass&) override {}

    QLabel* picInstr() const { return m_Picture; }

protected:
    void BeforeLoad() override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override {}
    void ControlsToData() override {}
    void ReleaseControls() override { m_Picture = nullptr; }

private:
    // The first image of the page's picture list.
    static QPixmap LogoInstr();

    qint32 m_Action = SettingFinished;
    QLabel* m_Picture = nullptr;
};
