#pragma once
// The context the user actions read pending values in: the interface's, so a
// request this machine has sent and not yet seen executed already counts.

#include "Game/Player/UISimulationContext.h"

namespace Kvar::UserActionContext
{
    inline constexpr auto UI = UISimulationContext::UserInterface;
}
