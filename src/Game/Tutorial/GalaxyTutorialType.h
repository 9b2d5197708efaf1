#pragma once
// The four scripted tutorials; the galaxy setup's "tutorialType" holds one
// of them, or None for an ordinary game.

namespace Kvar
{
    namespace GalaxyTutorialType
    {
        enum Enum : int
        {
            None = -1,
            BasicGameplay = 0,
            Resourcing = 1,
            AdvancedResourcing = 2,
            AdvancedInterface = 3,
        };
    }
}
