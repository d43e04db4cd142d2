#pragma once

// What the GUI-free core shows, done with windows: the program installs these
// handlers at start, before anything can fail an assertion or open a link.
class DesktopHandlers {
public:
    // Installs the assertion box (a critical message box), the notification
    // area (TrayIconArea) and the dialling-properties dialog
    // (DialingLocationDialog). Needs the QApplication.
    static void install();
};
