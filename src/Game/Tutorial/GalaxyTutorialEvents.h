#pragma once
// What was reported to the tutorial since its last update: one flag per
// event, and the player, definition and user input of the latest report
// that named one. The record holds one tick only; the runner clears it after
// every update, without allocating. The player and the definition are not
// per event: a later report in the same tick overwrites them for all.

#include "Game/Entity/EntityDefName.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"

#include <array>

namespace Kvar
{
    struct GalaxyTutorialEvents
    {
        GalaxyTutorialEvents() { Reset(); }

        void Reset()
        {
            m_HasHappened.fill(false);
            m_PlayerIndex = -1;
            m_EntityDefName = EntityDefName();
            m_UserInputID = -1;
        }
        // An index outside the flags is reported and sets nothing.
        void Raise(int type);
        bool HasHappened(int type) const;

        std::array<bool, GalaxyTutorialEventType::EnumSize> m_HasHappened{};
        int m_PlayerIndex = -1;
        EntityDefName m_EntityDefName;
        int m_UserInputID = -1;
    };
}
