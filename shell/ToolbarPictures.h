#pragma once

#include <QIcon>
#include <QString>

// The pictures of the main window's toolbar and the program's own icon,
// drawn here rather than loaded, so that they scale to any size.
class ToolbarPictures {
public:
    // The picture of a toolbar button by its key; a null icon for an unknown key.
    static QIcon Picture(const QString& key);
    // A solar panel under the sun: the window's and the notification icon's picture.
    static QIcon ProgramIcon();
};
