#pragma once

// One flag for everything that may use the port or hold the user's
// attention: the main window's commands (their wizards and work windows),
// the question before a scheduled download and the scheduled download
// itself. Whoever finds it set does nothing.
class BusyFlag {
public:
    class Scope {
    public:
        explicit Scope(BusyFlag& flag) : m_Flag(flag), m_Was(flag.m_Busy) { m_Flag.m_Busy = true; }
        ~Scope() { m_Flag.m_Busy = m_Was; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyFlag& m_Flag;
        bool m_Was;
    };

    bool Busy() const { return m_Busy; }

private:
    bool m_Busy = false;
};
