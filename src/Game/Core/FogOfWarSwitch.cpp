/*
 * Keeps one flag for the whole program, false until the setter changes it.
 */
#include "Game/Core/FogOfWarSwitch.h"

namespace Kvar
{
    namespace FogOfWarSwitch
    {
        namespace
        {
            constinit bool s_IsFogOfWarOff = false;
        }

        bool IsFogOfWarOff() { return s_IsFogOfWarOff; }
        void SetFogOfWarOff(bool off) { s_IsFogOfWarOff = off; }
    }
}
