#ifndef AC_GEGBL_H
#define AC_GEGBL_H

#include "getol.h"

struct AcGe {
    static const double kPi;
    static const double kTwoPi;
    static const double kHalfPi;
    static const double kInfinity;

    enum ErrorCondition {
        kOk,
        k0This,
        k0Arg1,
        k0Arg2,
        kPerpendicularArg1Arg2,
        kEqualArg1Arg2,
        kEqualArg1Arg3,
        kEqualArg2Arg3,
        kLinearlyDependentArg1Arg2Arg3,
        kArg1TooBig,
        kArg1OnThis,
        kArg1InsideThis
    };
};

// The global tolerance that geometry comparisons use unless given another.
struct AcGeContext {
    static AcGeTol gTol;
};

#endif
