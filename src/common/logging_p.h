// The library's logging category "lumo.codecs": base45 warnings and the
// e-mail functions' debug messages. Created on first use; warnings are on
// and debug messages off unless the application enables them.
#ifndef TARSIN_COMMON_LOGGING_P_H
#define TARSIN_COMMON_LOGGING_P_H

#include <QtCore/QLoggingCategory>

namespace Tarsin {
const QLoggingCategory &codecsLog();
}

#endif
