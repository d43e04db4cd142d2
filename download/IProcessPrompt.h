#pragma once

#include <QString>

// What a record processor and a download run ask and tell the user, installed by the window
// that runs it: the core shows no window of its own.
class IProcessPrompt {
public:
    virtual ~IProcessPrompt() = default;
    // Whose title a question carries: the download window's communication
    // title, or the program's for a question without a title of its own.
    enum class Title { Communication, Program };
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& text, Title title) = 0;
    // An error message with an OK button.
    virtual void ShowError(const QString& text) = 0;
    // A notice under the program's own title, with an OK button.
    virtual void ShowNotice(const QString& text) = 0;
    // A file of the program itself is gone: under the program's own title,
    // with the error icon and an OK button.
    virtual void ShowProgramFault(const QString& text) = 0;
};
