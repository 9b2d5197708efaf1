/*
 * Sorts an action id into one of three families (planet upgrade paths, star-base upgrades,
 * resource extractors) and answers or performs it for the sub-selected entity. The sub-selection
 * is fetched anew in each call, so nothing is kept between the availability test, the enabled test
 * and the execution. Execute changes no entity itself: it fills a command with entity ids and
 * hands it to g_UserActionSystem. An id outside the three families is unavailable, disabled and
 * does nothing when executed.
 */
#include "Game/Interaction/UserActionContext.h"
#include "Game/Interaction/UpgradeUserActions.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlanetUpgradePath.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/ToggleScuttleCapitalShipCommand.h"

namespace Kvar
{
    namespace
    {
        using UserActionContext::UI;
        using ID = UserInputID;
        // StarBaseUpgradeIndex accepts offsets 0 to 9 from the first id of a family, so the ten
        // build ids must stay consecutive in the enum, and so must the ten cancel ids.
        constexpr int STAR_BASE_UPGRADE_COUNT = 10;

        // The actions of the upgrade paths are not in the paths' order: each
        // names its path.
        struct PathAction
        {
            // Both ids of a path share one row, so a single search yields the path and, by which
            // of the two matched, the direction.
            ID::Enum upgrade;
            ID::Enum cancel;
            PlanetUpgradePathType::Enum path;
        };
        constexpr PathAction PATH_ACTIONS[] = {
            {ID::ActionPlanetUpgradePopulation, ID::ActionPlanetCancelUpgradePopulation, PlanetUpgradePathType::Population},
            {ID::ActionPlanetUpgradeCivilianModules, ID::ActionPlanetCancelUpgradeCivilianModules,
             PlanetUpgradePathType::CivilianModules},
            {ID::ActionPlanetUpgradeTacticalModules, ID::ActionPlanetCancelUpgradeTacticalModules,
             PlanetUpgradePathType::TacticalModules},
            {ID::ActionPlanetUpgradeHome, ID::ActionPlanetCancelUpgradeHome, PlanetUpgradePathType::Home},
            {ID::ActionPlanetUpgradeArtifactLevel, ID::ActionPlanetCancelUpgradeArtifactLevel,
             PlanetUpgradePathType::ArtifactLevel},
            {ID::ActionPlanetUpgradeInfrastructure, ID::ActionPlanetCancelUpgradeInfrastructure,
             PlanetUpgradePathType::Infrastructure},
        };

        // The path row of an upgrade or cancel action; NULL for another id.
        const PathAction* FindPathAction(ID::Enum id, bool& isCancel)
        {
            for (const PathAction& row : PATH_ACTIONS)
            {
                if (id == row.upgrade || id == row.cancel)
                {
                    // Written only on a match. The callers start the flag at false and read it
                    // only after a row was found.
                    isCancel = id == row.cancel;
                    return &row;
                }
            }
            return nullptr;
        }

        // The upgrade a star-base action addresses by its digit; -1 for another id.
        int StarBaseUpgradeIndex(ID::Enum id, bool& isCancel)
        {
            for (ID::Enum first : {ID::ActionStarBaseBuildUpgrade0, ID::ActionStarBaseCancelBuildUpgrade0})
            {
                // For the cancel id with digit 3, the offset from the first build id must fall
                // outside 0 to 9, so that the loop goes on to the cancel family; there the offset
                // is 3. An id below the first one gives a negative offset and is refused by the
                // lower bound.
                const int index = int(id) - int(first);
                if (index >= 0 && index < STAR_BASE_UPGRADE_COUNT)
                {
                    isCancel = first == ID::ActionStarBaseCancelBuildUpgrade0;
                    return index;
                }
            }
            return -1;
        }

        // The sub-selected entity when it is of the kind and the local player controls it.
        Entity* GetSubSelected(SelectionActionType::Enum kind)
        {
            Entity* entity = g_Selection.GetSubSelectedEntity();
            // With nothing sub-selected the result is null whichever way the test goes, because
            // the entity itself is null. Callers therefore need one null check for both an empty
            // and an unsuitable sub-selection.
            return g_Selection.CanEntityPerformAction(nullptr, entity, kind, true) ? entity : nullptr;
        }

        // Accepts a null planet so that the result of GetSubSelected can be passed straight in. A
        // planet without the planet part or without upgrades also gives null, which IsEnabled
        // takes as disabled.
        PlanetUpgradePath* GetPath(Entity* planet, PlanetUpgradePathType::Enum path)
        {
            IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            PlanetUpgrade* upgrade = part != nullptr ? part->GetPlanetUpgrade() : nullptr;
            return upgrade != nullptr ? &upgrade->GetPath(path) : nullptr;
        }

        // Expects an entity that has passed the StarBase test in GetSubSelected, since the
        // interface pointer is used unchecked. A star base without a definition counts as having 0
        // upgrade types, which makes every index too large.
        int GetUpgradeTypeCount(const Entity& starBase)
        {
            const IStarBaseDef* def = starBase.GetIStarBasePtr()->GetStarBaseDef();
            return def != nullptr ? def->upgradeTypes.Size() : 0;
        }

        // A null star base, a negative index and an upgrade entity that does not exist all give
        // null. The upper bound is not tested here: IsAvailable compares the index with the type
        // count, and UserActionSystem asks that before IsEnabled when it executes an action.
        IStarBaseUpgrade* GetStarBaseUpgrade(const Entity* starBase, int index)
        {
            Entity* upgrade = starBase != nullptr && index >= 0 ? starBase->GetIStarBasePtr()->GetStarBaseUpgrade(index)
                                                                : nullptr;
            return upgrade != nullptr ? upgrade->GetIStarBaseUpgradePtr() : nullptr;
        }

        // Null for no asteroid as well as for an asteroid without an extractor, so the cancel
        // action can chain it onto GetSubSelected.
        Entity* GetExtractor(const Entity* asteroid)
        {
            return asteroid != nullptr ? asteroid->GetIResourceAsteroidPtr()->GetExtractor() : nullptr;
        }

        // The extractor's definition depends on both the local player and the asteroid's own
        // definition, so it has to be looked up per asteroid rather than kept as a constant.
        EntityDefName GetExtractorType(const Entity& asteroid)
        {
            return IResourceAsteroid::GetExtractorDefName(g_UserActionSystem.GetLocalPlayer(),
                                                          asteroid.GetIResourceAsteroidPtr()->GetResourceAsteroidDef());
        }

        Entity* GetPlanetOf(const Entity& asteroid)
        {
            const IChild* child = asteroid.GetIChildPtr();
            return child != nullptr ? child->GetPlanet() : nullptr;
        }

        // The page matters only when the caller asks for it. Execution passes false, so a shortcut
        // can trigger an upgrade while another page of the grid is showing.
        bool IsPageShown(bool requireGridState, ActionGridState::Enum page)
        {
            return !requireGridState || g_UserActionSystem.GetActionGridState() == page;
        }

        void SendPathChange(PlanetUpgradePathType::Enum path, bool increase)
        {
            const Entity* planet = GetSubSelected(SelectionActionType::Planet);
            if (planet == nullptr)
            {
                return;
            }
            // Queueing and cancelling share this command and differ only in doIncrease. No target
            // level is sent, just the planet, the path and the direction.
            ChangePlanetUpgradeQueuedLevelCommand command;
            command.planetID = planet->GetEntityID();
            command.pathType = path;
            command.doIncrease = increase;
            g_UserActionSystem.SendCommand(command);
        }

        void SendStarBaseUpgradeChange(int index, bool increase)
        {
            const Entity* starBase = GetSubSelected(SelectionActionType::StarBase);
            // The order of the two checks matters: the second dereferences starBase, and the ||
            // evaluates it only after the first has passed. Either failure returns without
            // sending.
            if (!VerifyText(starBase != nullptr, u"starBase != 0") ||
                !VerifyText(index < GetUpgradeTypeCount(*starBase),
                            u"upgradeIndex < starBase->GetIStarBasePtr()->GetDef().upgradeTypes.Size()"))
            {
                return;
            }
            const Entity* upgrade = starBase->GetIStarBasePtr()->GetStarBaseUpgrade(index);
            if (upgrade == nullptr)
            {
                return;
            }
            ChangeStarBaseUpgradeQueueCommand command;
            // The command names the upgrade's own entity instead of the star base and an index, so
            // without that entity there is nothing to send.
            command.upgradeEntityID = upgrade->GetEntityID();
            command.isIncrease = increase;
            g_UserActionSystem.SendCommand(command);
        }

        void BuildExtractor()
        {
            const Entity* asteroid = GetSubSelected(SelectionActionType::ResourceAsteroid);
            const Entity* planet = asteroid != nullptr ? GetPlanetOf(*asteroid) : nullptr;
            // Covers both a missing asteroid and an asteroid that has no planet, since the planet
            // is looked up only when there is an asteroid.
            if (planet == nullptr)
            {
                return;
            }
            const EntityDefName type = GetExtractorType(*asteroid);
            if (!VerifyText(type.IsValid(), u"type.IsValid()"))
            {
                return;
            }
            // An extractor is ordered from the planet as a single module. The asteroid's id tells
            // which asteroid it belongs to, because the planet's id alone would not.
            AddRemovePlanetModuleCommand command;
            command.planetID = planet->GetEntityID();
            command.moduleType = type;
            command.count = 1;
            command.assignPositions = false;
            command.resourceAsteroidID = asteroid->GetEntityID();
            g_UserActionSystem.SendCommand(command);
        }

        // An extractor is taken back by scuttling it: it may already stand.
        void CancelExtractor()
        {
            const Entity* extractor = GetExtractor(GetSubSelected(SelectionActionType::ResourceAsteroid));
            if (extractor == nullptr)
            {
                return;
            }
            // The command carries the extractor's id and no direction.
            ToggleScuttleCapitalShipCommand command;
            command.entityID = extractor->GetEntityID();
            g_UserActionSystem.SendCommand(command);
        }

        bool CanBuildExtractor(bool reportReason)
        {
            Entity* asteroid = GetSubSelected(SelectionActionType::ResourceAsteroid);
            if (asteroid == nullptr)
            {
                return false;
            }
            Entity* planet = GetPlanetOf(*asteroid);
            // A missing asteroid is an ordinary case and is refused quietly above, but an asteroid
            // without a planet is unexpected and is verified.
            if (!VerifyText(planet != nullptr, u"planet != NULL"))
            {
                return false;
            }
            const PlanetModules* modules = planet->GetIPlanetPtr() != nullptr ? planet->GetIPlanetPtr()->GetModules()
                                                                              : nullptr;
            // Every status other than CanBuild counts as a refusal. With reportReason set the
            // module check is asked to give its reason, so a mere query should pass false.
            return modules != nullptr && modules->GetCanBuildModuleStatus(GetExtractorType(*asteroid), false, false,
                                                                          false, reportReason, asteroid) ==
                                             CanBuildPlanetModuleStatus::CanBuild;
        }
    }

    bool UpgradeUserActions::IsAvailable(UserInputID::Enum id, bool requireGridState)
    {
        // Needed by the lookups as an output, but not read here: an upgrade and its cancel are
        // offered under the same conditions and differ only in IsEnabled.
        bool isCancel = false;
        if (FindPathAction(id, isCancel) != nullptr)
        {
            return GetSubSelected(SelectionActionType::Planet) != nullptr &&
                   IsPageShown(requireGridState, ActionGridState::PlanetUpgradeManagement);
        }
        if (const int index = StarBaseUpgradeIndex(id, isCancel); index >= 0)
        {
            const Entity* starBase = GetSubSelected(SelectionActionType::StarBase);
            // A star base with 4 upgrade types offers digits 0 to 3 and hides 4 to 9, for building
            // and cancelling alike.
            return starBase != nullptr && index < GetUpgradeTypeCount(*starBase) &&
                   IsPageShown(requireGridState, ActionGridState::StarBaseUpgradeManagement);
        }
        if (id == ID::ActionBuildResourceAsteroidExtractor || id == ID::ActionCancelBuildResourceAsteroidExtractor)
        {
            // Unlike the two upgrade families, which have pages of their own, the extractor
            // actions sit on the main page.
            return GetSubSelected(SelectionActionType::ResourceAsteroid) != nullptr &&
                   IsPageShown(requireGridState, ActionGridState::Main);
        }
        return false;
    }

    bool UpgradeUserActions::IsEnabled(UserInputID::Enum id, bool reportReason)
    {
        bool isCancel = false;
        if (const PathAction* row = FindPathAction(id, isCancel))
        {
            const PlanetUpgradePath* path = GetPath(GetSubSelected(SelectionActionType::Planet), row->path);
            if (path == nullptr)
            {
                return false;
            }
            // A cancel needs at least one queued stage, so with two stages queued it stays enabled
            // until both are gone. Queueing asks the path itself, and only that branch can report
            // a reason.
            return isCancel ? path->GetQueuedStageCount(UI) > 0
                            : path->GetCanQueueNextStageStatus(reportReason, UI) == PlanetUpgradePath::CanQueue;
        }
        if (const int index = StarBaseUpgradeIndex(id, isCancel); index >= 0)
        {
            const IStarBaseUpgrade* upgrade = GetStarBaseUpgrade(GetSubSelected(SelectionActionType::StarBase), index);
            if (upgrade == nullptr)
            {
                return false;
            }
            // The same rule as for planet paths, except that the star-base upgrade answers the
            // queue question with a plain bool instead of a status.
            return isCancel ? upgrade->GetQueuedStageCount(UI) > 0 : upgrade->CanQueueNextStage(reportReason, UI);
        }
        if (id == ID::ActionBuildResourceAsteroidExtractor)
        {
            return CanBuildExtractor(reportReason);
        }
        if (id == ID::ActionCancelBuildResourceAsteroidExtractor)
        {
            return GetExtractor(GetSubSelected(SelectionActionType::ResourceAsteroid)) != nullptr;
        }
        return false;
    }

    // Does not repeat the enabled test. UserActionSystem runs IsAvailable and IsEnabled before it
    // routes an id here; a direct caller gets only the null and index checks of the send
    // functions.
    void UpgradeUserActions::Execute(UserInputID::Enum id)
    {
        bool isCancel = false;
        if (const PathAction* row = FindPathAction(id, isCancel))
        {
            // The cancel flag is inverted into the increase flag: a cancel sends false and lowers
            // the queued level.
            SendPathChange(row->path, !isCancel);
        }
        else if (const int index = StarBaseUpgradeIndex(id, isCancel); index >= 0)
        {
            SendStarBaseUpgradeChange(index, !isCancel);
        }
        else if (id == ID::ActionBuildResourceAsteroidExtractor)
        {
            BuildExtractor();
        }
        else if (id == ID::ActionCancelBuildResourceAsteroidExtractor)
        {
            CancelExtractor();
        }
    }
}
