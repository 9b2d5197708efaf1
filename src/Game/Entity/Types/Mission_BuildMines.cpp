/*
 * Keeps one mine layer heading for, or staying at, a body for as long as the mission is allowed.
 * Each update works out the permission afresh from the owner's mine research and the mines it
 * knows at the target, then hands it to SingleUnitMission, which supplies the unit and moves it.
 * No progress is stored here between updates, so a changed mine count counts from the next update
 * on.
 */
#include "Game/Entity/Types/Mission_BuildMines.h"

#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    Mission_BuildMines::Mission_BuildMines(Mission_BuildMinesDef& def)
        : MissionEntity(def, u"Mission_BuildMines:%d\n")
    {
    }

    bool Mission_BuildMines::IsRouteDangerous(const Entity& unit, bool avoid) const
    {
        return SingleUnitMission::IsRouteDangerous(*this, unit, avoid, true);
    }

    bool Mission_BuildMines::IsValidTarget(int playerIndex, const Entity* target)
    {
        const PlayerOrbitBodyInfo* knowledge = SingleUnitMission::ExploredKnowledge(playerIndex, target);
        const IOrbitBodyDefinition* def = knowledge != nullptr ? target->GetIOrbitBodyPtr()->GetDefinition() : nullptr;
        const Galaxy* galaxy = GalaxyOf(target);
        const IPlayer* player = galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(playerIndex)) : nullptr;
        // def is null whenever knowledge is, so this test also guards the read of knowledge below.
        if (def == nullptr || player == nullptr)
        {
            return false;
        }
        // The division drops the remainder: with a limit of 30, a defensive player qualifies below
        // 10 known mines and the others below 7. A limit smaller than the share gives 0, and then
        // the target never qualifies.
        const unsigned int share = player->GetStyle() == PlayerAIStyle::Defensive ? 3u : 4u;
        return unsigned(knowledge->GetSpaceMineCount()) < def->maxSpaceMineCountPerPlayer / share;
    }

    void Mission_BuildMines::UpdateMission(float)
    {
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        const bool allowed = owner != nullptr && owner->GetBuildAI().GetResearchAI().HasMineResearch() &&
                             IsValidTarget(GetPlayerOwnerIndex(), GetTarget());
        Entity* unit = SingleUnitMission::PrepareDefenceUnit(*this, allowed, FrigateRoleType::MineLayer);
        if (unit != nullptr && SingleUnitMission::MoveToTarget(*this, *unit))
        {
            unit->GetIOrderPtr()->CacheCurrentOrbitBody();
        }
    }

    void Mission_BuildMines::FinishMission() { SingleUnitMission::FinishSingleUnitMission(*this); }
}

KVAR_ENTITY_CLASS_FACTORY(MissionBuildMines, Mission_BuildMines, Mission_BuildMinesDef)
