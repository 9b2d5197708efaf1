#include "Game/Entity/Types/Mission_FosterRelationships.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar
{
    Mission_FosterRelationships::Mission_FosterRelationships(Mission_FosterRelationshipsDef& def)
        : MissionEntity(def, u"Mission_FosterRelationships:%d\n")
    {
    }

    // Neutral until the foster-relationships mission's own steps (A7): the mission waits, and ends only when it is
    // removed.
    void Mission_FosterRelationships::UpdateMission(float) {}
}

KVAR_ENTITY_CLASS_FACTORY(MissionFosterRelationships, Mission_FosterRelationships, Mission_FosterRelationshipsDef)
