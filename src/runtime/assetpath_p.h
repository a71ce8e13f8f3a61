// Catalogue files are named by Android asset paths ("assets:/share/..."),
// which only Qt for Android's asset file system resolves. Elsewhere the part
// behind "assets:/share/" is looked up in the platform's data directories
// (the install prefix's share/, XDG_DATA_HOME, XDG_DATA_DIRS), where an
// installed library keeps the same files.
#ifndef TARSIN_ASSETPATH_P_H
#define TARSIN_ASSETPATH_P_H

#include <QtCore/QString>

namespace Tarsin {

// The prefix of the application's packaged files on Android.
inline constexpr char assetSharePrefix[] = "assets:/share/";

// Returns a path that QFile can open for an asset path that starts with
// assetSharePrefix: the path itself on Android; elsewhere the first data
// directory's file of that relative name, or an empty string when no data
// directory has one.
QString resolveAssetPath(const QString &assetPath);

} // namespace Tarsin

#endif
