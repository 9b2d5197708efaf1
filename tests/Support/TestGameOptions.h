#pragma once
// Game options for a real galaxy whose constants a test sets: TestConstants
// (planets at full allegiance at every distance, other rates and limits 0
// unless the test says otherwise).
//
//     TestGameOptions options;   // made before the galaxy
//     options.constants.marketDef = &def;
//     galaxy.SetGameOptions(&options);

#include "Game/Core/GalaxyGameOptions.h"
#include "Support/TestConstants.h"

namespace Kvar::Test
{
    class TestGameOptions final : public GalaxyGameOptions
    {
    public:
        const GameplayConstants* GetGameplayConstants() const override { return &constants; }

        TestConstants constants;
    };
}
