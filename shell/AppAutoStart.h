#pragma once

// The "AutoStart" setting of section "Settings": whether automatic control
// was on when the program last ran, so that the next start resumes it.
class AppAutoStart {
public:
    // "1" (any non-zero number, or "True") is on; "0", a missing key or any
    // other text is off.
    static bool IsAutoStart();
    static void SetAutoStart();
    static void ResetAutoStart();
};
