/*
 * Turns one-shot debug variables into direct changes to the selected entities. Update polls the
 * variables in a fixed order through Take, which reads and resets each one, and then runs the
 * matching action if the caller allows it. The actions share no state of their own: they read
 * their parameters from further debug variables and skip null entities and those that lack the
 * needed part.
 */
#include "Game/Debug/DebugActions.h"

#include "Engine/Debug/DebugMenu.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    namespace
    {
        // Reads and clears a one-shot variable.
        bool Take(int variable)
        {
            if (!DebugVariables::GetBool(variable))
            {
                return false;
            }
            // The reset happens here, so a variable is already false while its action runs and one
            // request gives one action.
            DebugVariables::SetBool(variable, false);
            return true;
        }
    }

    void DebugActions::Update(Galaxy& galaxy, const Selection& selection, bool mayAct)
    {
        // Each action runs before its variable is cleared, so one that
        // reads a variable sees the frame's values.
        const bool applyBuff = Take(DebugVariable::ApplyBuffDoAction);
        // Take has run whatever mayAct says, so a request made while actions are barred is dropped
        // instead of firing in a later frame.
        if (applyBuff && mayAct)
        {
            ApplyBuff(galaxy, selection);
        }
        // The table's order is the order of execution; the second figure is the orientation row
        // that TranslateSelection moves along.
        constexpr struct
        {
            int variable;
            int row;
        } TRANSLATIONS[] = {{DebugVariable::TranslateForward, 2},
                            {DebugVariable::TranslateCross, 0},
                            {DebugVariable::TranslateUp, 1}};
        for (const auto& translation : TRANSLATIONS)
        {
            // Take must stay on the left of the &&: with mayAct first, a barred request would keep
            // its variable set.
            if (Take(translation.variable) && mayAct)
            {
                TranslateSelection(selection, translation.row);
            }
        }
        if (Take(DebugVariable::TogglePlanetHasRings) && mayAct)
        {
            ToggleRings(selection);
        }
    }

    void DebugActions::ApplyBuff(Galaxy& galaxy, const Selection& selection)
    {
        if (g_EntitySystem == nullptr)
        {
            return;
        }
        const auto& names = g_EntitySystem->GetDefNames(AllDefNameEntitySystemHelper::List::Buffs);
        const int count = names.Size();
        // An empty list has to leave here, because the remainder below would divide by zero.
        if (count <= 0)
        {
            return;
        }
        // The variable has no range: a negative value still picks a name.
        const int value = DebugVariables::GetInt(DebugVariable::ApplyBuffSelectType);
        // The double remainder wraps both ways. With 5 names, 7 picks index 2, and -1 gives -1,
        // then 4, the last name.
        const EntityDefName name(names[((value % count) + count) % count].GetText());
        const PlayerSystem* players = galaxy.GetPlayerSystem();
        const int localPlayer = galaxy.GetGame().GetLocalPlayerIndex();
        // An index outside 0 to 9 is not looked up; the buff is then applied with a null player.
        Entity* player = players != nullptr && localPlayer >= 0 && localPlayer <= 9
                             ? players->GetNormalPlayer(localPlayer)
                             : nullptr;
        for (Entity* entity : selection.GetSelectedEntities())
        {
            if (IBuffContainer* buffs = entity != nullptr ? entity->GetIBuffContainerPtr() : nullptr)
            {
                buffs->ApplyBuff(name, nullptr, player, nullptr, nullptr, 0, 10000.0f, 0.0f);
            }
        }
    }

    void DebugActions::TranslateSelection(const Selection& selection, int row)
    {
        if (!VerifyText(row >= 0 && row < 3, u"(row >= 0) && (row < 3)"))
        {
            return;
        }
        const float distance = DebugVariables::GetFloat(DebugVariable::TranslateDist);
        for (Entity* entity : selection.GetSelectedEntities())
        {
            const ISpatial* spatial = entity != nullptr ? entity->GetISpatialPtr() : nullptr;
            ISpatialModification* modification = entity != nullptr ? entity->GetISpatialModificationPtr() : nullptr;
            if (spatial == nullptr || modification == nullptr)
            {
                continue;
            }
            // The position is read through one part and changed through another, so both are
            // required. A distance of 100 along a forward row of (0, 0, 1) adds (0, 0, 100), and a
            // negative distance moves backwards.
            const Vector3 offset = spatial->GetOrientation().GetRow(row) * distance;
            modification->GetModifiableBasis().m_Position += offset;
        }
    }

    void DebugActions::ToggleRings(const Selection& selection)
    {
        for (Entity* entity : selection.GetSelectedEntities())
        {
            if (IPlanet* planet = entity != nullptr ? entity->GetIPlanetPtr() : nullptr)
            {
                // Each planet flips its own state, so a mixed selection stays mixed.
                planet->SetHasRings(!planet->HasRings());
            }
        }
    }
}
