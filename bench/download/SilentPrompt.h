#pragma once

#include "download/IProcessPrompt.h"

#include <cstdio>

// The benchmarks' prompt: every question answered Yes, every message to
// standard error, nothing waited for.
class SilentPrompt : public IProcessPrompt {
public:
    bool AskYesNo(const QString&, Title) override { return true; }
    void ShowError(const QString& text) override { Print(text); }
    void ShowNotice(const QString& text) override { Print(text); }
    void ShowProgramFault(const QString& text) override { Print(text); }

private:
    static void Print(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};
