/*
 * Holds the flag's single definition, true from program start.
 */
#include "Game/Entity/LocalState.h"

namespace Kvar
{
    bool g_IsWritingLocalState = true;
}
