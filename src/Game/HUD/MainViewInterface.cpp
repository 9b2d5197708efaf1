/*
 * Answers the main view's questions through one process-wide pointer, with a neutral object
 * standing in while that pointer is null. Install swaps the pointer without taking ownership, so
 * installed answers must outlive their use.
 */
#include "Game/HUD/MainViewInterface.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IName.h"

namespace Kvar
{
    namespace
    {
        constinit const MainViewInterface* s_pAnswers = nullptr;

        // Constant-initialised: no construction on a run that never draws.
        const MainViewInterface& Neutral()
        {
            static const MainViewInterface neutral;
            return neutral;
        }
    }

    MainViewInterface::DisplayName MainViewInterface::GetEntityDisplayName(const Entity& entity) const
    {
        DisplayName name;
        // An empty own name counts as none and falls through to the definition's; with neither,
        // the default-constructed name is returned.
        if (const IName* named = entity.GetINamePtr(); named != nullptr && !named->GetName().IsEmpty())
        {
            name = named->GetName().Get();
        }
        else if (const EntityDef* def = entity.GetDef())
        {
            name = def->name.GetText();
        }
        return name;
    }

    const MainViewInterface& MainViewInterface::Get()
    {
        return s_pAnswers != nullptr ? *s_pAnswers : Neutral();
    }

    // Handing the returned pointer back later restores the earlier state, null included.
    const MainViewInterface* MainViewInterface::Install(const MainViewInterface* answers)
    {
        const MainViewInterface* previous = s_pAnswers;
        s_pAnswers = answers;
        return previous;
    }
}
