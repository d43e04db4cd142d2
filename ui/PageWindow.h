#pragma once

#include <QDialog>
#include <functional>

// A dialog window of the program (a wizard page, a work window): a fixed
// dialog without minimise and maximise boxes and without a task-bar button,
// centred on the screen at its first show unless its owner places it
// (FramePlacer). Esc and the close box go to the page (its Cancel) when a
// handler is set; a close that the program makes passes untouched.
class PageWindow : public QDialog {
    Q_OBJECT
public:
    explicit PageWindow(QWidget* parent = nullptr);
    // Called for Esc and for a close that neither the page nor the program made.
    void setOnUserClose(std::function<void()> handler) { m_OnUserClose = std::move(handler); }
    // Closes the window as the program, ending its modal run.
    void CloseByProgram(int result);

    // Placed (FramePlacer) before it is shown, at its own size.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    std::function<void()> m_OnUserClose;
    bool m_ClosingByProgram = false;
};
