// The action grid's fill: the rows in their fixed order, each one action
// offered at its slot when the user actions call it available on the page
// shown; then the numbered blocks (squads, ability upgrades, builds, star
// base upgrades) that name the entities their slots show.

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/UserInputGrid.h"
#include "Game/Interaction/BuildUserActions.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"

namespace Kvar
{
    namespace
    {
        using ID = UserInputID;

        // The skin's icon of a row's primary action.
        enum class GridIcon
        {
            None,
            Skin,
            AutoAttackRange,
            CohesionRange,
            GroupMove,
        };

        // One table entry: a cell, the actions for its two buttons and how to pick the icon.
        // Entries are tried in table order, so of two available actions on one cell the one
        // further down stays.
        struct GridRow
        {
            int x;
            int y;
            ID::Enum action;
            // A plain int rather than an ID, because -1 stands for no action on the other button.
            int secondAction;
            GridIcon icon;
            // Copied into the slot as it is. The numbers don't follow the cells: (1, 0) carries 5
            // and (0, 1) carries 1. -1 marks a row that is no planet upgrade.
            int planetUpgradePath;
        };

        // Steps 1 to 38 and 44 to 48 of the fill; the blocks run between them.
        constexpr GridRow ROWS_BEFORE_BLOCKS[] = {
            {0, 1, ID::ACTION_CAPITALSHIP_ATTACK, ID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK, GridIcon::Skin, -1},
            {0, 1, ID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE, -1, GridIcon::AutoAttackRange, -1},
            {1, 1, ID::ACTION_FLEET_CHANGECOHESIONRANGE, -1, GridIcon::CohesionRange, -1},
            {2, 1, ID::ACTION_CAPITALSHIP_MOVE, ID::ActionToggleGroupHyperspaceShortCut, GridIcon::GroupMove, -1},
            {1, 1, ID::ACTION_CAPITALSHIP_STOP, -1, GridIcon::Skin, -1},
            {3, 1, ID::ActionCreateFleet, ID::ActionToggleAutoJoinFleet, GridIcon::Skin, -1},
            {2, 1, ID::ActionDisbandFleet, -1, GridIcon::Skin, -1},
            {3, 0, ID::ActionRetreat, -1, GridIcon::Skin, -1},
        };
        // After the abilities (step 9).
        constexpr GridRow ROWS_AFTER_ABILITIES[] = {
            {3, 1, ID::ActionSetRallyPoint, ID::ActionClearRallyPoint, GridIcon::Skin, -1},
            {1, 0, ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, -1, GridIcon::Skin, -1},
            {4, 1, ID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0, -1, GridIcon::Skin, -1},
            {2, 0, ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1, -1, GridIcon::Skin, -1},
            {4, 1, ID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1, -1, GridIcon::Skin, -1},
            {0, 1, ID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, -1, GridIcon::Skin, -1},
            {4, 1, ID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT, -1, GridIcon::Skin, -1},
            {1, 1, ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, -1, GridIcon::Skin, -1},
            {2, 1, ID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1, -1, GridIcon::Skin, -1},
            {4, 1, ID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0, -1, GridIcon::Skin, -1},
            {4, 1, ID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1, -1, GridIcon::Skin, -1},
            {4, 1, ID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, -1, GridIcon::Skin, -1},
            {4, 1, ID::ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS, -1, GridIcon::Skin, -1},
        };
        // After the squad launch and dock rows (steps 23, 24).
        constexpr GridRow ROWS_AFTER_SQUAD_ORDERS[] = {
            {4, 0, ID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, ID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS,
             GridIcon::Skin, -1},
            {4, 1, ID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS, -1, GridIcon::Skin, -1},
            {3, 1, ID::ACTION_CAPITALSHIP_OPENMANAGETACTICS, -1, GridIcon::Skin, -1},
            {4, 1, ID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS, -1, GridIcon::Skin, -1},
            {0, 1, ID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL, ID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL, GridIcon::Skin,
             -1},
            {0, 0, ID::ActionPlanetOpenUpgradeManagement, -1, GridIcon::Skin, -1},
            {4, 1, ID::ActionPlanetCloseUpgradeManagement, -1, GridIcon::Skin, -1},
            {0, 0, ID::ActionPlanetUpgradePopulation, ID::ActionPlanetCancelUpgradePopulation, GridIcon::Skin, 0},
            {1, 0, ID::ActionPlanetUpgradeInfrastructure, ID::ActionPlanetCancelUpgradeInfrastructure, GridIcon::Skin, 5},
            {2, 0, ID::ActionPlanetUpgradeArtifactLevel, ID::ActionPlanetCancelUpgradeArtifactLevel, GridIcon::Skin, 4},
            {3, 0, ID::ActionPlanetUpgradeHome, ID::ActionPlanetCancelUpgradeHome, GridIcon::Skin, 3},
            {0, 1, ID::ActionPlanetUpgradeCivilianModules, ID::ActionPlanetCancelUpgradeCivilianModules, GridIcon::Skin,
             1},
            {1, 1, ID::ActionPlanetUpgradeTacticalModules, ID::ActionPlanetCancelUpgradeTacticalModules, GridIcon::Skin,
             2},
            {0, 0, ID::ActionBuildResourceAsteroidExtractor, ID::ActionCancelBuildResourceAsteroidExtractor,
             GridIcon::Skin, -1},
        };
        // After the build blocks (steps 44 to 48).
        constexpr GridRow ROWS_AFTER_BUILDS[] = {
            {0, 0, ID::ActionPingAllyAttack, -1, GridIcon::Skin, -1},
            {2, 0, ID::ActionPingAllyDefend, -1, GridIcon::Skin, -1},
            {1, 0, ID::ActionPingAllyStop, -1, GridIcon::Skin, -1},
            {4, 0, ID::ActionStarBaseOpenUpgradeManagement, -1, GridIcon::Skin, -1},
            {4, 1, ID::ActionStarBaseCloseUpgradeManagement, -1, GridIcon::Skin, -1},
        };

        // Two full rows of five columns, so i = 9 lands on (4, 1). The rows that close a page use
        // that cell too; if both are available, whichever step runs later keeps it.
        constexpr int BUILD_COUNT = 10;
        constexpr int ABILITY_COUNT = 5;
        // Squad types take columns 0 to 3, which leaves column 4 to the rows that open and close
        // pages.
        constexpr int SQUAD_TYPE_COUNT = 4;
        constexpr int MODULE_BUILD_COUNT = 20;
        // These three values go into squadManagementType and must match the meanings listed at
        // that field.
        constexpr int SQUAD_BUILD = 0;
        constexpr int SQUAD_LAUNCH_ALL = 1;
        constexpr int SQUAD_DOCK_ALL = 2;

        // Most rows take the icon of their action; three take one that depends on the current
        // range or group state, read at the moment of the fill. A row marked None gets a null
        // brush.
        Brush* GridRowIconOf(const GridRow& row)
        {
            switch (row.icon)
            {
            case GridIcon::Skin:
                return GetUserActionHUDSkinBrush(row.action);
            case GridIcon::AutoAttackRange:
                return GetAutoAttackRangeStateHUDSkinBrush(g_UserActionSystem.GetAutoAttackRangeState());
            case GridIcon::CohesionRange:
                return GetCohesionRangeStateHUDSkinBrush(g_UserActionSystem.GetCohesionRangeState());
            case GridIcon::GroupMove:
                return GetGroupMoveStateHUDSkinBrush(g_UserActionSystem.GetGroupHyperspaceState());
            default:
                return nullptr;
            }
        }

        // Works only while the IDs of a block are consecutive and in the same order as the index:
        // the i-th ability, squad type or build is always the first ID plus i.
        ID::Enum NthAction(ID::Enum first, int i) { return ID::Enum(int(first) + i); }

        // The reference entity a build slot shows, for this machine's player.
        Entity* GridReferenceOf(const EntityDefName& type)
        {
            // The entity system is tested first, so nothing is asked of it when it is null.
            // Without it, or with an invalid type, the slot keeps its actions but names no entity.
            return g_EntitySystem != nullptr && type.IsValid()
                       ? g_EntitySystem->GetEntityRefForPlayer(type, g_UserActionSystem.GetLocalPlayerIndex())
                       : nullptr;
        }
    }

    // The order of the steps is part of the result, since a later available action replaces an
    // earlier one on the same cell. With nothing sub-selected the table rows and squad types are
    // still tried, and only the steps that need an entity are skipped.
    void UserInputGrid::Fill()
    {
        // Has to come first: it drops the entity pointers of the last fill, and a slot that no
        // step takes this time would otherwise keep its old action.
        Clear();
        Entity* sub = g_Selection.GetSubSelectedEntity();
        // Generic because each table is an array of a different length; taking it by reference
        // keeps the array type, which the range loop needs to find the end.
        const auto rows = [this](const auto& table) {
            for (const GridRow& row : table)
            {
                // An unavailable action may still land on the slot of a
                // later row, so only the slot's icon needs the row.
                if (SlotInfo* slot = SetSlotAction(Point(row.x, row.y), row.action, row.secondAction, nullptr))
                {
                    // Looked up only for a row that got its slot, so the state queries behind some
                    // icons are not made for unavailable actions.
                    slot->iconBrush = GridRowIconOf(row);
                    slot->planetUpgradePath = row.planetUpgradePath;
                }
            }
        };
        rows(ROWS_BEFORE_BLOCKS);

        // Step 9: the sub-selected entity's abilities.
        const IAbilityContainer* abilities = sub != nullptr ? sub->GetIAbilityContainerPtr() : nullptr;
        // The index is both the column and the offset of the action ID. A missing ability leaves
        // its column to whatever an earlier row put there, and the ones after it don't move up:
        // ability 3 stays at (3, 0) even if ability 2 is null.
        for (int i = 0; i < ABILITY_COUNT && abilities != nullptr; ++i)
        {
            if (Entity* ability = abilities->GetAbility(i))
            {
                if (SlotInfo* slot = SetSlotAction(Point(i, 0), NthAction(ID::ACTION_CAPITALSHIP_ABILITY_0, i),
                                                   NthAction(ID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0, i), nullptr))
                {
                    // Set after the slot is taken, because taking it resets the record. No icon is
                    // passed, so this entity is what tells the slot's ability.
                    slot->abilityToUse = ability;
                }
            }
        }
        rows(ROWS_AFTER_ABILITIES);

        // Steps 23 and 24: a commandable squad's launch and dock.
        const ISquad* squad = sub != nullptr ? sub->GetISquadPtr() : nullptr;
        // Being a squad is not enough: the local player must also control it, or neither order is
        // offered.
        if (squad != nullptr && g_Selection.IsControlledByLocalPlayer(sub, SelectionActionType::Squad))
        {
            const ISquadDef* def = squad->GetSquadDef();
            // Both orders aim at (4, 1), so if both were available dock would replace launch,
            // being second in the list.
            for (ID::Enum action : {ID::ActionSquadLaunch, ID::ActionSquadDock})
            {
                // Stays null when the squad has no definition; the order is still offered, just
                // without an icon.
                Brush* icon = nullptr;
                if (def != nullptr)
                {
                    BrushRef& ref = const_cast<ISquadDef*>(def)->launchIcon;
                    icon = action == ID::ActionSquadLaunch ? ref.GetBrush()
                                                           : const_cast<ISquadDef*>(def)->dockIcon.GetBrush();
                }
                // The returned slot is not needed: the icon is already passed in and these orders
                // name no entity.
                SetSlotAction(Point(4, 1), action, -1, icon);
            }
        }
        rows(ROWS_AFTER_SQUAD_ORDERS);
        // Runs between the two tables so that the rows after it win over a block on a shared cell,
        // such as (0, 0), which the first build and the first ping row both use.
        FillBlocks(sub);
        rows(ROWS_AFTER_BUILDS);

        // Step 49: the star base's upgrades.
        if (sub != nullptr && g_Selection.CanEntityPerformAction(nullptr, sub, SelectionActionType::StarBase, true))
        {
            const IStarBase* starBase = sub->GetIStarBasePtr();
            // Upgrade i goes to column i % 5 and row i / 5, so upgrade 7 sits at (2, 1). Upgrades
            // past the tenth get no slot.
            for (int i = 0; i < BUILD_COUNT && starBase != nullptr; ++i)
            {
                if (i >= starBase->GetStarBaseUpgradeCount())
                {
                    break;
                }
                Entity* upgrade = starBase->GetStarBaseUpgrade(i);
                if (upgrade == nullptr)
                {
                    // Skips the cell instead of closing the gap, because the index also picks the
                    // build and cancel IDs; shifting the later upgrades would pair them with the
                    // wrong actions.
                    continue;
                }
                if (SlotInfo* slot = SetSlotAction(Point(i % 5, i / 5), NthAction(ID::ActionStarBaseBuildUpgrade0, i),
                                                   NthAction(ID::ActionStarBaseCancelBuildUpgrade0, i), nullptr))
                {
                    slot->starBaseUpgradeToChange = upgrade;
                }
            }
        }
    }

    // Blocks share cells: ability upgrades, ship builds and module builds all start at (0, 0).
    // Availability on the page shown is what keeps them apart, and where it doesn't the later
    // block wins.
    void UserInputGrid::FillBlocks(Entity* sub)
    {
        // Step 39: squads, build or remove in the first row, launch or dock
        // all (told apart by availability) in the second.
        for (int i = 0; i < SQUAD_TYPE_COUNT; ++i)
        {
            if (SlotInfo* slot = SetSlotAction(Point(i, 0), NthAction(ID::ActionSquadOwnerBuild0, i),
                                               NthAction(ID::ActionSquadOwnerRemove0, i), nullptr))
            {
                // Only the index of the squad type is kept, no entity, so this block works without
                // a sub-selected entity.
                slot->squadTypeIndexToManage = i;
                slot->squadManagementType = SQUAD_BUILD;
            }
            if (SlotInfo* slot = SetSlotAction(Point(i, 1), NthAction(ID::ActionSquadOwnerLaunchAll0, i), -1, nullptr))
            {
                slot->squadTypeIndexToManage = i;
                slot->squadManagementType = SQUAD_LAUNCH_ALL;
            }
            // Same cell as launch all. Taking the slot resets it, so the type index has to be
            // written again along with the new management type.
            if (SlotInfo* slot = SetSlotAction(Point(i, 1), NthAction(ID::ActionSquadOwnerDockAll0, i), -1, nullptr))
            {
                slot->squadTypeIndexToManage = i;
                slot->squadManagementType = SQUAD_DOCK_ALL;
            }
        }

        // Step 40: the capital ship's ability upgrades.
        if (sub != nullptr && g_Selection.CanEntityPerformAction(nullptr, sub, SelectionActionType::CapitalShip, true))
        {
            const IAbilityContainer* abilities = sub->GetIAbilityContainerPtr();
            for (int i = 0; i < ABILITY_COUNT && abilities != nullptr; ++i)
            {
                if (Entity* ability = abilities->GetAbility(i))
                {
                    if (SlotInfo* slot =
                            SetSlotAction(Point(i, 0), NthAction(ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, i), -1, nullptr))
                    {
                        // A different field from the abilityToUse of step 9, though the ability
                        // and the cell are the same, so a slot can be told to offer the upgrade
                        // and not the use.
                        slot->capitalShipAbilityToUpgrade = ability;
                    }
                }
            }
        }

        // Steps 41 and 42: ship builds from the builder the requests go to.
        struct ShipBlock
        {
            // First of ten consecutive IDs, as is the cancel ID below; build i and cancel i share
            // one slot, on opposite buttons.
            ID::Enum build;
            ID::Enum cancel;
            SelectionActionType::Enum kind;
            bool isCapitalShip;
        };
        const ShipBlock blocks[] = {
            {ID::ACTION_PLANET_BUILD_CAPITALSHIP_0, ID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_0,
             SelectionActionType::BuildCapitalShips, true},
            {ID::ACTION_PLANET_BUILD_FRIGATE_0, ID::ACTION_PLANET_CANCELBUILD_FRIGATE_0, SelectionActionType::BuildFrigates,
             false},
        };
        for (const ShipBlock& block : blocks)
        {
            // Asked for each kind separately, since the entity that builds need not be the same
            // for capital ships and frigates.
            Entity* builder = sub != nullptr ? g_Selection.GetEntityOrActingEntityForAction(sub, block.kind) : nullptr;
            if (builder == nullptr)
            {
                // Goes on to the next kind rather than leaving, so a selection that can't build
                // capital ships may still offer frigates, and the modules after them.
                continue;
            }
            for (int i = 0; i < BUILD_COUNT; ++i)
            {
                const ID::Enum build = NthAction(block.build, i);
                SlotInfo* slot = SetSlotAction(Point(i % 5, i / 5), build, NthAction(block.cancel, i), nullptr);
                if (slot == nullptr)
                {
                    continue;
                }
                // The type comes from the action ID alone, so it is read only once the slot is
                // granted. Should the check below let an invalid type through, GridReferenceOf
                // turns it into a null entity.
                const EntityDefName type = BuildUserActions::GetBuildTypeOf(build);
                VerifyText(type.IsValid(), block.isCapitalShip ? u"capitalShipType.IsValid()" : u"frigateType.IsValid()");
                // Names the builder found above, not the sub-selected entity, so the slot refers
                // to the one that takes the request.
                slot->planetToBuildFrom = builder;
                (block.isCapitalShip ? slot->capitalShipToBuild : slot->frigateToBuild) = GridReferenceOf(type);
            }
        }

        // Step 43: module builds at the planet the modules go to; both
        // orbits' pages share the same ten slots.
        Entity* planet =
            sub != nullptr ? g_Selection.GetEntityOrActingEntityForAction(sub, SelectionActionType::BuildPlanetModules)
                           : nullptr;
        // Twenty IDs fold onto ten cells: i = 7 and i = 17 both give (2, 1), as 17 % 5 is 2 and
        // (17 % 10) / 5 is 1. If both of a pair were available, the higher index would stay.
        for (int i = 0; i < MODULE_BUILD_COUNT && planet != nullptr; ++i)
        {
            const ID::Enum build = NthAction(ID::ActionPlanetBuildPlanetModule0, i);
            SlotInfo* slot = SetSlotAction(Point(i % 5, (i % 10) / 5), build,
                                           NthAction(ID::ActionPlanetCancelBuildPlanetModule0, i), nullptr);
            if (slot == nullptr)
            {
                continue;
            }
            const EntityDefName type = BuildUserActions::GetBuildTypeOf(build);
            VerifyText(type.IsValid(), u"planetModuleType.IsValid()");
            slot->planetToBuildFrom = planet;
            // Written after the slot is granted, like the planet above; a null here means there
            // was no reference entity to show, while the build and cancel actions remain in the
            // slot.
            slot->planetModuleToBuild = GridReferenceOf(type);
        }
    }
}
