#pragma once

#include <QString>

// What a record processor and a download run ask and tell the user, installed by the window
// that runs it: the core shows no window of its own.
class IProcessPrompt {
public:
    virtual ~IProcessPrompt() = default;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // An error message with an OK button.
    virtual void ShowError(const QString& text) = 0;
    // A notice under the program's own title, with an OK button.
    virtual void ShowNotice(const QString& text) = 0;
};
