#include "Game/Entity/Support/PlanetArtifacts.h"

namespace Kvar
{
    bool PlanetArtifacts::DiscoverArtifact(int, bool) { return false; }
}
