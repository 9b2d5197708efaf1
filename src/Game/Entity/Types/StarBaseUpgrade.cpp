/*
 * Picks the icons of a star base upgrade line and writes its sync-log line. The icon getters share
 * one stage choice, made from the current stage and the queued requests, and then read that
 * stage's HUD part in the definition. Without stages they return null.
 */
#include "Game/Entity/Types/StarBaseUpgrade.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/UISimulationValue.h"

#include <algorithm>

namespace Kvar
{
    // IHUD gets no definition because the icon getters are overridden to read the stages.
    StarBaseUpgrade::StarBaseUpgrade(StarBaseUpgradeDef& def)
        : Entity(&def)
        , IHUD(nullptr)
        , IStarBaseUpgrade(this, &def.starBaseUpgradeDef)
    {
    }

    StarBaseUpgrade::~StarBaseUpgrade() = default;

    void StarBaseUpgrade::WriteCheckSumText() const
    {
        // An upgrade that is in no galaxy uses the running one; with no check sum system to be
        // had, nothing is written.
        const Galaxy* galaxy = GetGalaxy() != nullptr ? GetGalaxy() : Galaxy::GetRunningGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log != nullptr)
        {
            FixedString<32> line;
            String::Format(line, u"SU=%d", int(GetCheckSum()));
            log->WriteSyncLog(line.Get());
        }
    }

    int StarBaseUpgrade::GetIconStage() const
    {
        // An empty line must leave before the clamp, since std::clamp needs its upper bound not
        // below its lower one. With 4 stages, current stage 1 and one queued request, 1 + 1 + 1
        // gives 3; a second request gives 4, held at 3.
        const int count = GetStageCount();
        if (count <= 0)
        {
            return -1;
        }
        // Requests sent from here but not yet executed count as bought,
        // unless the pending values are hidden.
        return std::clamp(GetCurrentStage() + GetQueuedStageCount(UISimulationContext::UserInterface) + 1, 0,
                          count - 1);
    }

    IHUDDefinition* StarBaseUpgrade::GetIconStageHUD() const
    {
        const int stage = GetIconStage();
        return stage >= 0 ? &static_cast<StarBaseUpgradeDef*>(GetDef())->starBaseUpgradeDef.stages[stage].hudDef
                          : nullptr;
    }

    Brush* StarBaseUpgrade::GetHUDIcon() const
    {
        IHUDDefinition* hud = GetIconStageHUD();
        return hud != nullptr ? hud->GetHUDIcon().GetBrush() : nullptr;
    }

    Brush* StarBaseUpgrade::GetSmallHUDIcon() const
    {
        IHUDDefinition* hud = GetIconStageHUD();
        return hud != nullptr ? hud->GetSmallHUDIcon().GetBrush() : nullptr;
    }

    Brush* StarBaseUpgrade::GetInfoCardIcon() const
    {
        IHUDDefinition* hud = GetIconStageHUD();
        return hud != nullptr ? hud->GetInfoCardIcon().GetBrush() : nullptr;
    }
}

KVAR_ENTITY_CLASS_FACTORY(StarBaseUpgrade, StarBaseUpgrade, StarBaseUpgradeDef)
