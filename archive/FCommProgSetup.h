#pragma once

#include "archive/ConfigTransfer.h"
#include "ui/PageWindow.h"

#include <memory>

class CCommConfig;
class CListRemotePhoneNumber;
class QLabel;
class QProgressBar;
class QPushButton;

// The small modal window in which one configuration run takes place: it
// starts the run once, at its first showing, shows the subject and step
// lines, the progress bar and the run's warnings, and closes itself when the
// run has ended. Cancel, Esc and the close box cancel the run; the window
// stays until the run has stopped.
class FCommProgSetup : public PageWindow {
    Q_OBJECT
public:
    explicit FCommProgSetup(QWidget* parent = nullptr);
    ~FCommProgSetup() override;

    // Hands the caller's settings object itself to the run.
    bool Create(std::shared_ptr<CCommConfig> settings, const CListRemotePhoneNumber* remote = nullptr);
    void setAction(qint32 value) { m_Run.setAction(value); }
    void setIDImpianto(qint32 value) { m_Run.setIDImpianto(value); }
    // The plant name the transfer writes into every group.
    void setNomeImpianto(const QString& value) { m_Run.setTransferPlantName(value); }
    // After an acquisition: the plant name read and the next free relative address.
    QString NomeImpianto() const { return m_Run.NomeImpianto(); }
    qint16 NextNetworkAdd() const { return m_Run.NextNetworkAdd(); }
    bool ReturnValue() const { return m_Run.ReturnValue(); }
    // Shows the window modally; returns when the run has ended.
    void ShowModal();

    ConfigTransfer& Run() { return m_Run; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartRun();
    void ShowWarning(const QString& text);
    void ShowProgress(qint32 value, qint32 maximum);

    ConfigTransfer m_Run;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QProgressBar* ProgBarTransfer = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool m_Activated = false;
};
