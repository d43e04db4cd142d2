#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// The folder dialog with which the user picks a folder, or names a new one
// under the selected folder: a non-native file dialog limited to folders,
// with an edit box and a button that creates folders, and the caller's
// instruction above the folders. A mirror control (a label or a line edit)
// shows the folder and receives the result; a cancelled dialog gives it its
// text back.
namespace SelectFolder {
// 0 plain dialog (only existing folders), 1 dialog whose edit box also takes
// the name of a folder that does not exist yet.
void SetBrowseFlags(qint32 mode);
// A label or a line edit becomes the mirror; any other widget is ignored.
void SetBrowseControl(QWidget* control);
void SetBrowseOwner(QWidget* owner);
// Sets the instruction the dialog shows above the folders; returns its 8-bit form.
QByteArray SetBrowseTitle(const QString& title);
// Shows the dialog; the chosen folder with a closing "/", or empty when cancelled.
QString BrowseForFolder();
} // namespace SelectFolder
