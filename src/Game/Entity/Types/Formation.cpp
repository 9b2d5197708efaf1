/*
 * Binds the formation entity to its definition and its IFormation part, and connects it to the
 * entity factory.
 */
#include "Game/Entity/Types/Formation.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/FormationDef.h"

namespace Kvar
{
    Formation::Formation(FormationDef& def)
        : Entity(&def)
        , IFormation(this)
    {
    }

    Formation::~Formation() = default;
}

KVAR_ENTITY_CLASS_FACTORY(Formation, Formation, FormationDef)
