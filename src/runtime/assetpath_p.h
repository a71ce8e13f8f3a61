// Catalogue files are named by Android asset paths ("assets:/share/..."),
// which only Qt for Android's asset file system resolves. Elsewhere the part
// behind "assets:/share/" is looked up in the platform's data directories
// (XDG_DATA_HOME, then XDG_DATA_DIRS, by default /usr/local/share and
// /usr/share), and then in the share/ directory of the installation the
// library was loaded from, found relative to the library file, so that an
// installation under any prefix, moved or not, finds its own files.
#ifndef TARSIN_ASSETPATH_P_H
#define TARSIN_ASSETPATH_P_H

#include <QtCore/QString>

namespace Tarsin {

// The prefix of the application's packaged files on Android.
inline constexpr char assetSharePrefix[] = "assets:/share/";

// Returns a path that QFile can open for an asset path that starts with
// assetSharePrefix: the path itself on Android; elsewhere the first data
// directory's file of that relative name, else the installation's, or an
// empty string when none has one.
QString resolveAssetPath(const QString &assetPath);

} // namespace Tarsin

#endif
