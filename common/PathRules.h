#pragma once

#include <QString>

// The path rules of the program, shared by the folder dialog and the pages
// that take folder and file names. Linux form: "/" is the separator, a path
// is made absolute against the current folder, and the existing part of it
// stands where a drive stood.
namespace PathRules {
// A path has fewer characters than this (PATH_MAX of the platform).
qint32 MaxPathLength();
}

// Shortens a folder path for display by replacing its leading folders with
// "...": "/Programs/Data/Measures/" with 20 becomes "/...Data/Measures/".
// It stops when no folder is left to drop, so the result may stay longer than
// `maximum`.
QString CompactPath(const QString& text, quint16 maximum);
// Removes trailing blanks and appends "/" unless the text already ends with it.
void AddPathSeparator(QString& text);
// The platform's system folder with a closing "/".
QString GetSystemDir();
// Acceptable as a folder: shorter than the limit, no NUL or control
// character, and the existing part of its absolute form is a folder.
bool IsValidPath(const QString& path);
// Acceptable as a file path: the folder rules, no closing "/", and its folder
// (when it names one) exists.
bool IsValidFilePath(const QString& path);
// Creates the missing folders of the path; the part after the last "/" counts
// as a file name and is not created. False at the first level that cannot be
// created; the levels made before it stay.
bool CreatePath(const QString& path);
