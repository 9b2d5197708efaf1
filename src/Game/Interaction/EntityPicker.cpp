#include "Game/Interaction/EntityPicker.h"

#include "Game/Entity/Entity.h"
#include "Game/Interaction/GroupSelection.h"

#include <cfloat>

namespace Kvar
{
    void EntityPicker::UpdateHover(Point cursor, bool isBandBoxOn, bool, bool, InfoCardWindow*)
    {
        UpdateEntityUnderCursor(cursor, isBandBoxOn, false);
    }

    void EntityPicker::UpdateEntityUnderCursor(Point, bool, bool)
    {
        ClearTargets();
        m_NearestEntityDistance = FLT_MAX;
        m_pNearestEntityToCursor = nullptr;
    }

    void EntityPicker::ClearTargets()
    {
        m_pEntityUnderCursor = nullptr;
        m_pEntityUnderCursorForZoomToCursor = nullptr;
        m_PickSource = PICK_SOURCE_NONE;
    }

    void EntityPicker::UpdateBandBoxedEntities(GroupSelection& bandBoxed, bool, const Rectangle&) { bandBoxed.Clear(); }

    void EntityPicker::UpdateSelectionHighlights(const Selection&, const GroupSelection&, const Galaxy*, float) {}

    Entity* EntityPicker::GetMouseOverEntity() const
    {
        return m_pEntityUnderCursor != nullptr ? m_pEntityUnderCursor : m_pEntityUnderCursorForHUD;
    }

    Entity* EntityPicker::ResolveToSingleEntity(Entity* entity) { return entity; }

    bool EntityPicker::CanBeUnderCursor(const Entity*) { return false; }

    bool EntityPicker::AcceptEntityUnderCursor(Slot, Entity*, int) { return false; }

    void EntityPicker::OnEntityReleased(const Entity& entity)
    {
        for (Entity** slot : {&m_pEntityUnderCursor, &m_pEntityUnderCursorForZoomToCursor, &m_pEntityUnderCursorForHUD,
                              &m_pNearestEntityToCursor})
        {
            if (*slot == &entity)
            {
                *slot = nullptr;
            }
        }
    }

    void EntityPicker::PickMeshes(Slot, float&, Point, bool) {}
    void EntityPicker::PickIcons(Slot, float, Point, bool) {}

    Entity*& EntityPicker::SlotEntity(Slot slot)
    {
        return slot == Slot::Cursor ? m_pEntityUnderCursor : m_pEntityUnderCursorForZoomToCursor;
    }
}
