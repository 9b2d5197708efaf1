/*
 * Answers whether an entity can be box-selected or is box-marked, and computes its highlight from
 * the stored real times.
 */
#include "Game/Entity/Interfaces/IUserInterface.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"

#include <algorithm>

namespace Kvar
{
    bool IUserInterface::IsSelectableByBox(const Entity* entity) const
    {
        const IDamage* damage = entity != nullptr ? entity->GetIDamagePtr() : nullptr;
        // An entity without a damage part, or a null one, cannot be dead and so counts as
        // selectable.
        return damage == nullptr || !damage->IsDead();
    }

    float IUserInterface::GetHighlightIntensity() const
    {
        const float now = g_TimeSystem.GetRealTime();
        const float sinceSelected = 1.0f - std::min((now - selectedTime) / HIGHLIGHT_FADE_SECONDS, 1.0f);
        // Counts only while selected, so deselecting does not flash; 1.5 seconds after the change
        // it gives 0.5.
        const float sinceChange =
            isSelected ? 1.0f - std::min((now - selectionChangeTime) / HIGHLIGHT_FADE_SECONDS, 1.0f) : 0.0f;
        return std::max(sinceSelected, sinceChange);
    }

    bool IsEntityBoxMarked(const Entity* entity)
    {
        const IUserInterface* userInterface = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr;
        return userInterface != nullptr && userInterface->isBoxMarked;
    }
}
