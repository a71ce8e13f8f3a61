/*
 * Reports at scope exit the warnings that admit() counted but held back.
 */
#include "common/warninglimiter_p.h"

#include <QtCore/QDebug>

namespace Tarsin {

const QLoggingCategory &defaultLog()
{
    return *QLoggingCategory::defaultCategory();
}

WarningLimiter::~WarningLimiter()
{
    for (const Count &c : mCounts) {
        // Unused slots have a null kind; 8 warnings give "3 more left out".
        if (c.kind && c.count > WarningsPerKind) {
            qCWarning(c.kind->category).noquote()
                << c.kind->text << QStringLiteral("... %1 more left out").arg(c.count - WarningsPerKind);
        }
    }
}

} // namespace Tarsin
