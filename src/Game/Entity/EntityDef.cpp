#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    // Out of line: the one place the class's virtual table is emitted.
    EntityDef::~EntityDef() = default;
}
