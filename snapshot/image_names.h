#pragma once

#include <QString>

// Names are joined as text, as the user sees them (a "\" between folder and file), and turned
// into a path only where a file is opened or created.

// F + "\" + B + ".jpg", or B + ".jpg" when the folder is empty.
QString SingleImageName(const QString& folder, const QString& baseName);
// F + "\" + B + "-" + T + ".jpg", or B + "-" + T + ".jpg" when the folder is empty.
QString ArchiveImageName(const QString& folder, const QString& baseName,
                         const QString& archiveTime);
// The folder text handed to the info writer: F + "/", or empty when the folder is empty.
QString InfoFolderText(const QString& folder);
// The name as a path of this system: every "\" becomes "/".
QString FilePath(const QString& name);
