#include "runtime/assetpath_p.h"

#include <QtCore/QStandardPaths>

namespace Tarsin {

QString resolveAssetPath(const QString &assetPath)
{
#ifdef Q_OS_ANDROID
    return assetPath;
#else
    const QLatin1String prefix(assetSharePrefix);
    if (!assetPath.startsWith(prefix))
        return assetPath;
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, assetPath.mid(prefix.size()));
#endif
}

} // namespace Tarsin
