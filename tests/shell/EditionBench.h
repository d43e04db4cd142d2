#pragma once

#include "tests/shell/MainBench.h"
#include "tests/shell/WindowFits.h"
#include "tests/sim/SimLine.h"
#include "tests/sim/SimModem.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CCommConfig;
class QWidget;

// Every window and wizard page of the program, each in the states that change
// its texts, shown as the program shows them and driven by clicks, over the
// main window's bench: a second group of the RS485 plant, a GSM plant, a
// plant of two groups on the live line (one in alarm and error), a group on
// a line of its own for the configuration transfer and one behind a modem
// that does not answer the first call. A pass over the scenes looks at each
// window through one WindowFits; the archive and the settings are the same
// at the start of each pass.
class EditionBench : public MainBench {
public:
    struct Scene {
        const char* name;
        void (EditionBench::*show)(WindowFits& fits);
    };
    static const std::vector<Scene>& Scenes();

protected:
    EditionBench();
    ~EditionBench() override;

    // The scenes in the edition whose table is loaded.
    WindowFits Pass(const QString& edition, const std::vector<Scene>& scenes = Scenes());

    void Identity(WindowFits& fits);
    void SetupLauncher(WindowFits& fits);
    void MainWindow(WindowFits& fits);
    void CommandWizards(WindowFits& fits);
    void ConnectWizards(WindowFits& fits);
    void PlantWindow(WindowFits& fits);
    void GroupPage(WindowFits& fits);
    void GroupPages(WindowFits& fits);
    void Login(WindowFits& fits);
    void Options(WindowFits& fits);
    void PrintDialog(WindowFits& fits);
    void DialingLocations(WindowFits& fits);
    void TransferWindow(WindowFits& fits);
    void DownloadWindow(WindowFits& fits);
    void ResetWindow(WindowFits& fits);
    void LiveView(WindowFits& fits);

private:
    // Runs `start`, which shows modal pages one after another: each page is
    // looked at as "<name>/<n>-<page>", `prepare` runs on page n, then the
    // page's button of `buttons` is clicked. The pages shown must be `pages`.
    void Walk(WindowFits& fits, const QString& name, const QStringList& pages, const QStringList& buttons,
              const std::function<void()>& start,
              const std::function<void(QWidget& page, int n)>& prepare = {});
    // Whether to take the picture now, from the steps shown and the progress.
    using ShotWhen = std::function<bool(int steps, qint32 progress)>;
    // The transfer window running `action` on `id`, measured at each text it
    // shows and looked at once when `shotWhen` says; `onStep` runs after each step text.
    void Transfer(WindowFits& fits, const QString& name, std::shared_ptr<CCommConfig> settings, qint32 action,
                  qint32 id, const ShotWhen& shotWhen, const std::function<void()>& onStep = {});
    qint32 CompleteGroup(qint32 plant, const QString& name, qint16 address, const QString& telephone = {});

    SimLine transferLine;
    SimModem modem;
    std::shared_ptr<CCommConfig> transferConfig;
    std::shared_ptr<CCommConfig> modemConfig;
    qint32 sendGroup = 0;
    qint32 modemGroup = 0;
    qint32 livePlant = 0;
    qint32 liveGroup = 0;
};
