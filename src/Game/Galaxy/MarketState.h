#pragma once
// The phase of a traded resource's price: ordinary drift, a boom (high
// targets) or a crash (low targets). Stored by name.

#include "Engine/Archive/EnumText.h"

#define KVAR_MARKET_STATE(X, XN) \
    X(Normal)                    \
    X(Boom)                      \
    X(Crash)

namespace Kvar
{
    KVAR_NAMED_ENUM(MarketState, KVAR_MARKET_STATE)
}
