/*
 * Switches the stress test on; using the item again leaves it on.
 */
#include "Game/Debug/PlaySoundStressTestDebugMenuItem.h"

#include "Engine/Sound/SoundSystem.h"

namespace Kvar
{
    void PlaySoundStressTestDebugMenuItem::Execute(bool /*forward*/)
    {
        g_SoundSystem.SetStressTestOn(true);
    }
}
