#pragma once
// The target a targeted order would get at the cursor: an entity, or a
// point given by a reference orbit body and an offset from it. A value,
// copied whole.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Entity;

    struct CursorTarget
    {
        // Carries the action out; NULL when no entity can.
        Entity* actingEntity = nullptr;
        // The entity under the cursor, or the orbit body of a location.
        Entity* targetEntity = nullptr;
        bool isLocation = false;
        // From targetEntity to the location.
        Vector3 offset;
        // Above the orbit body's plane.
        float height = 0.0f;
        // UseAbility: the ability's instant action has no range.
        bool isAbilityWithoutRange = false;
    };
}
