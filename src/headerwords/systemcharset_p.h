// The charset that Qt's system converter (QStringConverter::System) stands for.
#ifndef TARSIN_HEADERWORDS_SYSTEMCHARSET_P_H
#define TARSIN_HEADERWORDS_SYSTEMCHARSET_P_H

#include <QtCore/QByteArray>

namespace Tarsin {

// The name of the charset Qt's system converter really converts, fit to be
// written into an encoded word or reported as a used charset. Qt 6.4 calls
// that converter "Locale", which no other mail program understands; Qt 6 on
// Unix (Linux and Android included) always converts UTF-8 there.
QByteArray systemCharsetName();

// The charset label for a converter that reports converterName: the
// converter's own name, or systemCharsetName() for the "Locale" pseudo-name.
QByteArray realCharsetName(const char *converterName);

} // namespace Tarsin

#endif
