#pragma once

#include <QDialog>
#include <functional>

// The window of a wizard page: a fixed dialog without minimise and maximise
// boxes and without a task-bar button. Esc and the close box go to the page
// (its Cancel); a close that the program makes passes untouched.
class PageWindow : public QDialog {
    Q_OBJECT
public:
    explicit PageWindow(QWidget* parent = nullptr);
    // Called for Esc and for a close that neither the page nor the program made.
    void setOnUserClose(std::function<void()> handler) { m_OnUserClose = std::move(handler); }
    // Closes the window as the program, ending its modal run.
    void CloseByProgram(int result);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    std::function<void()> m_OnUserClose;
    bool m_ClosingByProgram = false;
};
