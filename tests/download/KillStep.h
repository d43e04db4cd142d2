#pragma once

#include <QtGlobal>
#include <csignal>

// The steps of a child process of a kill test: the process ends itself with
// SIGKILL when the step numbered `killStep` comes (-1: never).
class KillStep {
public:
    static inline qint64 step = 0;
    static inline qint64 killStep = -1;

    static void Next() {
        if (step++ == killStep)
            std::raise(SIGKILL);
    }
};
