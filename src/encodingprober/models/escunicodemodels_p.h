// State-machine models of the escape-sequence encodings (HZ-GB-2312 of
// RFC 1843, ISO-2022-CN of RFC 1922, ISO-2022-JP of RFC 1468, ISO-2022-KR of
// RFC 1557) and of the Unicode forms UTF-8 and UTF-16 in both byte orders.
#ifndef TARSIN_ENCODINGPROBER_ESCUNICODEMODELS_P_H
#define TARSIN_ENCODINGPROBER_ESCUNICODEMODELS_P_H

#include "encodingprober/codingstatemachine_p.h"

namespace velencodingprober {

extern const StateMachineModel HZGB2312Model;
extern const StateMachineModel ISO2022CNModel;
extern const StateMachineModel ISO2022JPModel;
extern const StateMachineModel ISO2022KRModel;
extern const StateMachineModel UTF8Model;
extern const StateMachineModel UTF16BEModel;
extern const StateMachineModel UTF16LEModel;

} // namespace velencodingprober

#endif
