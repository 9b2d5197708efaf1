#include "Game/Player/PlayerStats.h"

namespace Kvar
{
    void PlayerStats::AddResourceChange(ResourceChangeContext::Enum, Resource::Enum, float) {}
}
