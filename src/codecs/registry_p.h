// The registry's lookup without its warning, for callers that report unknown
// names themselves: the header-word decoder meets one for every malformed
// encoded word and limits its warnings per call.
#ifndef TARSIN_CODECS_REGISTRY_P_H
#define TARSIN_CODECS_REGISTRY_P_H

#include <tarsin/codecs.h>

namespace Tarsin {

// Codec::codecForName() without the warning: null when name is unknown.
Codec *findCodec(QByteArrayView name);

// The warning Codec::codecForName() gives for an unknown name.
void warnUnknownCodec(QByteArrayView name);

} // namespace Tarsin

#endif
