// The coding state-machine models of the multi-byte probers (tables in
// mbcsstatemachinemodels.cpp).

#ifndef TARSIN_ENCODINGPROBER_MBCSSTATEMACHINEMODELS_P_H
#define TARSIN_ENCODINGPROBER_MBCSSTATEMACHINEMODELS_P_H

#include "encodingprober/codingstatemachine_p.h"
#include "encodingprober/expandedstatemachine_p.h"

namespace velencodingprober {

extern const StateMachineModel Big5SMModel;    // "Big5", 5 classes
extern const StateMachineModel EUCJPSMModel;   // "EUC-JP", 6 classes
extern const StateMachineModel EUCKRSMModel;   // "EUC-KR", 4 classes
extern const StateMachineModel GB18030SMModel; // "GB18030", 7 classes
extern const StateMachineModel SJISSMModel;    // "Shift_JIS", 6 classes

// The same models expanded, for the probers.
extern const ExpandedStateMachineModel Big5ExpandedModel;
extern const ExpandedStateMachineModel EUCJPExpandedModel;
extern const ExpandedStateMachineModel EUCKRExpandedModel;
extern const ExpandedStateMachineModel GB18030ExpandedModel;
extern const ExpandedStateMachineModel SJISExpandedModel;

} // namespace velencodingprober

#endif
