#pragma once
// The two contexts a pending value is read in, short for the tests that read
// both (one definition, so tests compiled together agree on it).

#include "Game/Player/UISimulationContext.h"

namespace Kvar::Test
{
    inline constexpr auto UI = UISimulationContext::UserInterface;
    inline constexpr auto SIM = UISimulationContext::Simulation;
}
