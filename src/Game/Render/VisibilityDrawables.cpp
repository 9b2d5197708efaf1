/*
 * Builds the flat records the visibility pass walks and decides when to rebuild them. Refresh
 * compares the sensor system's stamp with the one kept and, on a difference, makes a record
 * through Of for each listed entity. The records hold plain pointers and own nothing.
 */
#include "Game/Render/VisibilityDrawables.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/SensorSystem.h"

namespace Kvar
{
    VisibilityDrawables::Drawable VisibilityDrawables::Of(Entity& entity, IRender* render)
    {
        uint8_t kinds = 0;
        // The kinds combine as bits: an entity with both a planet and an orbit body part gets 2 +
        // 8 = 10.
        kinds |= entity.GetIStarPtr() != nullptr ? Star : 0;
        kinds |= entity.GetIPlanetPtr() != nullptr ? Planet : 0;
        kinds |= entity.GetISquadPtr() != nullptr ? Squad : 0;
        kinds |= entity.GetIOrbitBodyPtr() != nullptr ? OrbitBody : 0;
        kinds |= entity.GetIChildPtr() != nullptr ? Child : 0;
        const ISpatial* spatial = entity.GetISpatialPtr();
        return Drawable{&entity,
                        render,
                        spatial,
                        entity.GetIMainViewIconPtr(),
                        entity.GetIMeshPtr(),
                        entity.GetIBuildOverTimePtr(),
                        entity.GetIFleetMemberPtr(),
                        entity.GetIChildPtr(),
                        spatial != nullptr ? &spatial->GetPosition() : nullptr,
                        kinds};
    }

    void VisibilityDrawables::Refresh(const SensorSystem& sensors)
    {
        const uint64_t stamp = sensors.GetPotentiallyVisibleStamp();
        if (stamp == m_Stamp)
        {
            return;
        }
        m_Drawables.clear();
        for (Entity* entity : sensors.GetPotentiallyVisibleEntities())
        {
            // Entities without a render part are skipped, so the walks may use a listed record's
            // render pointer without a test.
            if (IRender* render = entity->GetIRenderPtr())
            {
                m_Drawables.push_back(Of(*entity, render));
            }
        }
        m_Stamp = stamp;
    }

    void VisibilityDrawables::Forget()
    {
        m_Drawables.clear();
        // The stamp has to be reset along with the list; otherwise a Refresh at the same stamp
        // would return early and leave the copy empty.
        m_Stamp = 0;
    }
}
