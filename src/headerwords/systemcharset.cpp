// Qt names its system converter "Locale" (Qt 6.4) rather than after the
// charset it converts. Header words need a real charset name, since it goes
// into "=?charset?...?=" and into the used-charset result.

#include "headerwords/systemcharset_p.h"

#include <QtCore/QStringConverter>

#ifdef Q_OS_WIN
#  include <qt_windows.h>
#endif

namespace Tarsin {

QByteArray systemCharsetName()
{
#ifdef Q_OS_WIN
    // The system converter is the ANSI code page.
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8)
        return QByteArrayLiteral("UTF-8");
    return "windows-" + QByteArray::number(uint(codePage));
#else
    // Qt 6 uses UTF-8 as the system encoding on every Unix.
    return QByteArrayLiteral("UTF-8");
#endif
}

QByteArray realCharsetName(const char *converterName)
{
    if (!converterName)
        return QByteArray();
    if (qstrcmp(converterName, "Locale") == 0)
        return systemCharsetName();
    return QByteArray(converterName);
}

} // namespace Tarsin
