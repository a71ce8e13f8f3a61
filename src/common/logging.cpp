#include "common/logging_p.h"

namespace Tarsin {

const QLoggingCategory &codecsLog()
{
    // A function-local static: thread-safe one-time creation, destroyed at exit.
    static const QLoggingCategory category("lumo.codecs", QtInfoMsg);
    return category;
}

} // namespace Tarsin
