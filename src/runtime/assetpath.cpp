#include "runtime/assetpath_p.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#if !defined(Q_OS_ANDROID) && __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define TARSIN_HAVE_DLADDR 1
#endif

namespace Tarsin {

#ifndef Q_OS_ANDROID
namespace {

// The share/ directory of the installation that this library belongs to:
// the directory of the loaded library file joined with the relative path
// from the library directory to the data directory that the build was
// configured with ("../share" for lib/). Empty when the library file cannot
// be found.
QString installationDataDir()
{
#ifdef TARSIN_HAVE_DLADDR
    static const char anchor = 0;
    Dl_info info;
    if (dladdr(&anchor, &info) && info.dli_fname && *info.dli_fname) {
        const QFileInfo library(QFile::decodeName(info.dli_fname));
        return QDir::cleanPath(library.canonicalPath() + u'/'
                               + QLatin1String(TARSIN_LIBDIR_TO_DATADIR));
    }
#endif
    return QString();
}

} // namespace
#endif

QString resolveAssetPath(const QString &assetPath)
{
#ifdef Q_OS_ANDROID
    return assetPath;
#else
    const QLatin1String prefix(assetSharePrefix);
    if (!assetPath.startsWith(prefix))
        return assetPath;
    const QString relative = assetPath.mid(prefix.size());
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (!found.isEmpty())
        return found;
    const QString dataDir = installationDataDir();
    if (dataDir.isEmpty())
        return QString();
    const QString installed = dataDir + u'/' + relative;
    return QFile::exists(installed) ? installed : QString();
#endif
}

} // namespace Tarsin
