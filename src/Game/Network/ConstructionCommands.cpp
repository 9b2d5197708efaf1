/*
 * Carries a player's orders to build or scuttle planet modules and to raise or cancel upgrades of
 * capital ships, planets and star bases. Each command describes its fields once in Transfer, which
 * both Read and Write run, so the two cannot disagree on order. Execute looks its targets up again
 * by ID, checks that the sender owns them and asks the game rules in the simulation context before
 * it changes anything. The upgrade commands also have PreExecute, which adds provisional entries
 * for the user interface, and UndoPreExecute, which removes the oldest ones just before Execute.
 * These entries pair up by order alone, so each PreExecute that finds its targets must add exactly
 * one to each list it uses.
 */
#include "Game/Network/ConstructionCommands.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/Math.h"
#include "Game/AI/BuildPlanetModulesAI.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlanetUpgradePath.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Network/CommandLookups.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        using namespace CommandLookups;

        // Tests the sector position only. A NaN or an infinity can arrive in a message whose bytes
        // read perfectly well, and must not reach the placement search.
        bool IsFinitePosition(const GalaxyPosition& position)
        {
            const Vector3& v = position.m_SectorPosition;
            return Math::IsFinite(v.x) && Math::IsFinite(v.y) && Math::IsFinite(v.z);
        }

        // Passes NULL through, so the result of an entity lookup can be handed in unchecked. A
        // non-null result therefore also proves that the entity exists.
        ICapitalShip* CapitalShipOf(Entity* entity)
        {
            return entity != nullptr ? entity->GetICapitalShipPtr() : nullptr;
        }

        bool HasAbilityInSlot(Entity& ship, int abilityIndex)
        {
            const IAbilityContainer* container = ship.GetIAbilityContainerPtr();
            // The range is tested first, so GetAbility is never asked for a slot outside 0 to
            // MAX_ABILITIES - 1, whatever index the message held.
            return abilityIndex >= 0 && abilityIndex < ICapitalShip::MAX_ABILITIES && container != nullptr &&
                   container->GetAbility(abilityIndex) != nullptr;
        }

        PlanetUpgradePath* UpgradePathOf(Entity* planet, int pathType)
        {
            IPlanet* iPlanet = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            PlanetUpgrade* upgrade = iPlanet != nullptr ? iPlanet->GetPlanetUpgrade() : nullptr;
            // The path type comes from the message as a plain integer and must be in range before
            // it is cast and used to pick a path. EnumSize itself is already one too many.
            if (upgrade == nullptr || pathType < 0 || pathType >= PlanetUpgradePathType::EnumSize)
            {
                return nullptr;
            }
            return &upgrade->GetPath(PlanetUpgradePathType::Enum(pathType));
        }

        IStarBaseUpgrade* StarBaseUpgradeOf(Entity* entity)
        {
            return entity != nullptr ? entity->GetIStarBaseUpgradePtr() : nullptr;
        }

        // The upgrade's own check, plus a stage that remains beyond those
        // reached and queued: with every stage queued nothing is bought.
        bool CanIncreaseStarBaseUpgrade(const IStarBaseUpgrade& upgrade, UISimulationContext::Enum context)
        {
            const int stageCount = upgrade.GetStageCount();
            // The current stage is numbered from 0, hence the + 1. With 4 stages, current stage 1
            // and 2 queued, 1 + 2 + 1 = 4 refuses another; with 1 queued the sum is 3 and one
            // stage is left to buy. At current stage 3 the first comparison already refuses, as 3
            // + 1 = 4.
            const int current = upgrade.GetCurrentStage();
            return upgrade.CanQueueNextStage(false, context) && stageCount != current + 1 &&
                   stageCount != current + upgrade.GetQueuedStageCount(context) + 1;
        }

        // Pending resource changes are added to what the player has, so a purchase enters as a
        // negative price and a cancelled one as a positive refund.
        Price Negated(const Price& price)
        {
            return Price(-price.m_Credits, -price.m_Metal, -price.m_Crystal);
        }
    }

    // AddRemovePlanetModuleCommand

    template <class IO>
    void AddRemovePlanetModuleCommand::Transfer(IO& io)
    {
        // The order of these calls is the layout in the bit stream. Moving, adding or removing one
        // changes the message for every machine, and for stored commands too.
        IntAsUnsigned(io, u"planetID", planetID);
        io.Object(u"pos", pos);
        io.SingleLine(u"moduleType", moduleType);
        IntAsUnsigned(io, u"resourceAsteroidID", resourceAsteroidID);
        io.UnsignedInt(u"count", count);
        io.Bool(u"assignPositions", assignPositions);
        CommandFields::EntityIDs(io, u"removeEntityIdCount", u"removeEntityId", removeEntityIDs);
    }

    void AddRemovePlanetModuleCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void AddRemovePlanetModuleCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void AddRemovePlanetModuleCommand::Execute(Galaxy* galaxy)
    {
        if (galaxy == nullptr)
        {
            return;
        }
        // BuildModules returns early for many reasons, and none of them may keep the scuttling
        // below from running.
        BuildModules(*galaxy);
        // Scuttling toggles run even when the planet is gone: the cancel
        // button names modules, not their planet.
        for (int id : removeEntityIDs)
        {
            Entity* module = GetEntity(galaxy, id);
            IScuttle* scuttle = module != nullptr ? module->GetIScuttlePtr() : nullptr;
            // Each ID is judged by itself: one that names nothing, cannot be scuttled or belongs
            // to someone else is skipped, and the rest still run.
            if (scuttle != nullptr && CommandAuthority::IsOwnedBySender(*this, module))
            {
                scuttle->ToggleScuttle(GetSenderPlayerIndex());
            }
        }
    }

    void AddRemovePlanetModuleCommand::BuildModules(Galaxy& galaxy) const
    {
        Entity* planet = GetEntity(&galaxy, planetID);
        // A count of 0 leaves before the planet is judged, so a command that only scuttles needs
        // no valid planet. A planet that is gone or has changed owner is passed over quietly, as
        // that can happen in a fair game while the command travels. An owned entity that is no
        // planet goes through IsActionable instead, which reports the command as refused.
        if (count == 0 || planet == nullptr || !CommandAuthority::IsOwnedBySender(*this, planet) ||
            !IsActionable(planet->GetIPlanetPtr() != nullptr, u"planet->GetIPlanetPtr() != 0"))
        {
            return;
        }
        // One press sends at most the large batch: more is no request of a
        // player, and each build runs a placement search.
        const GameplayConstants* constants = galaxy.GetGameOptions().GetGameplayConstants();
        // A count over the limit is refused whole, not cut down: with a limit of 5, a count of 6
        // builds nothing.
        if (constants == nullptr || count > constants->GetBuildCountLargePerButtonPress() || !IsFinitePosition(pos))
        {
            return;
        }
        PlanetModules* modules = planet->GetIPlanetPtr()->GetModules();
        if (modules == nullptr)
        {
            return;
        }
        // May be NULL. It is handed on as it is, and the status check below decides whether the
        // module can be built without one.
        Entity* asteroid = GetEntity(&galaxy, resourceAsteroidID);
        const bool needsPosition = modules->DoesModuleNeedPos(moduleType);
        for (unsigned int i = 0; i < count; ++i)
        {
            // Each round starts from the position that was sent, so a spot found for one module
            // does not become the starting point of the next.
            GalaxyPosition position = pos;
            if (assignPositions && needsPosition)
            {
                // This stream must give the same numbers on every machine, and each search may
                // draw from it. Whether a search runs may therefore depend only on the command and
                // on simulation state, never on anything local such as the selection or the
                // camera; otherwise the games drift apart.
                BuildPlanetModulesAI::FindModulePosition(*planet, moduleType, position,
                                                         g_Core.GetDeterministicRandomStream());
            }
            // Asked again in every round, because a module built earlier in this loop can change
            // the answer. A round that is refused is skipped without ending the loop.
            if (modules->GetCanBuildModuleAtPositionStatus(moduleType, false, false, false, asteroid, position) ==
                CanBuildPlanetModuleStatus::CanBuild)
            {
                modules->TryBuildModule(position, asteroid, moduleType, false, false, true, false);
            }
        }
    }

    // ChangeCapitalShipQueuedPurchasedLevelCommand

    template <class IO>
    void ChangeCapitalShipQueuedPurchasedLevelCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"capitalShipID", capitalShipID);
        io.Bool(u"doIncrease", doIncrease);
    }

    void ChangeCapitalShipQueuedPurchasedLevelCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ChangeCapitalShipQueuedPurchasedLevelCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ChangeCapitalShipQueuedPurchasedLevelCommand::Execute(Galaxy* galaxy)
    {
        Entity* entity = GetEntity(galaxy, capitalShipID);
        ICapitalShip* ship = CapitalShipOf(entity);
        if (ship == nullptr || !CommandAuthority::IsOwnedBySender(*this, entity))
        {
            return;
        }
        // PreExecute made its choice earlier, on one machine and from the user interface's view.
        // The answer may have changed since, so it is decided afresh here from the state all
        // machines share. A cancel needs at least one level in the queue.
        if (doIncrease ? ship->CanQueueLevelPurchase(false, UISimulationContext::Simulation)
                       : ship->GetQueuedPurchasedLevels(UISimulationContext::Simulation) > 0)
        {
            ship->QueueLevelPurchase(doIncrease, GetSenderPlayerIndex());
        }
    }

    void ChangeCapitalShipQueuedPurchasedLevelCommand::PreExecute(Galaxy* galaxy)
    {
        ICapitalShip* ship = CapitalShipOf(GetEntity(galaxy, capitalShipID));
        IPlayer* player = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        if (ship == nullptr || player == nullptr)
        {
            return;
        }
        constexpr UISimulationContext::Enum UI = UISimulationContext::UserInterface;
        // When the request is not possible, the zeros are still added below as placeholders. Say a
        // first press is refused and adds 0, and a second adds 1: when the first command's tick
        // comes, the undo removes the 0 and leaves the 1 for the second. Without the placeholder
        // it would take away the second press's entry.
        int entry = 0;
        float credits = 0.0f;
        if (doIncrease && ship->CanQueueLevelPurchase(false, UI))
        {
            entry = 1;
            // Levels already waiting count towards the price: at experience level 2 with 1 queued,
            // the price is asked for 2 + 1 = 3. It must be read before the new entry is added
            // below, which would otherwise be counted as well.
            credits = -ship->GetLevelPurchasePrice(ship->GetExperienceLevel() + ship->GetQueuedPurchasedLevels(UI));
        }
        else if (!doIncrease && ship->GetQueuedPurchasedLevels(UI) > 0)
        {
            entry = -1;
            // The refund is that of the level being cancelled, so it too is read before the -1 is
            // added.
            credits = ship->GetLastQueuedLevelPurchasePrice(UI);
        }
        ship->AddPendingLevelPurchase(entry);
        player->GetPendingResourceChanges(Resource::Credits)->Add(credits);
    }

    void ChangeCapitalShipQueuedPurchasedLevelCommand::UndoPreExecute(Galaxy* galaxy)
    {
        ICapitalShip* ship = CapitalShipOf(GetEntity(galaxy, capitalShipID));
        IPlayer* player = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        if (ship == nullptr || player == nullptr)
        {
            return;
        }
        // Commands run in the order they were issued, so the oldest entry is the one this command
        // added. Execute follows directly and puts the real change in its place.
        ship->RemoveOldestPendingLevelPurchase();
        player->GetPendingResourceChanges(Resource::Credits)->RemoveOldest();
    }

    // IncreaseCapitalAbilityLevelCommand

    template <class IO>
    void IncreaseCapitalAbilityLevelCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"CapitalShipID", capitalShipID);
        // Any number can arrive here. The index is not checked on reading but by HasAbilityInSlot,
        // before each use.
        IntAsUnsigned(io, u"AbilityIndex", abilityIndex);
    }

    void IncreaseCapitalAbilityLevelCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IncreaseCapitalAbilityLevelCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void IncreaseCapitalAbilityLevelCommand::Execute(Galaxy* galaxy)
    {
        Entity* entity = GetEntity(galaxy, capitalShipID);
        ICapitalShip* ship = CapitalShipOf(entity);
        // The order matters: a ship that is not NULL proves that the entity is not NULL either,
        // and only then may it be dereferenced for the slot check.
        if (ship == nullptr || !CommandAuthority::IsOwnedBySender(*this, entity) || !HasAbilityInSlot(*entity, abilityIndex))
        {
            return;
        }
        if (ship->GetCanIncreaseAbilityLevelStatus(abilityIndex, false, UISimulationContext::Simulation) ==
            CanIncreaseAbilityLevelStatus::CAN_INCREASE)
        {
            ship->IncreaseAbilityLevel(abilityIndex, GetSenderPlayerIndex());
        }
    }

    void IncreaseCapitalAbilityLevelCommand::PreExecute(Galaxy* galaxy)
    {
        Entity* entity = GetEntity(galaxy, capitalShipID);
        ICapitalShip* ship = CapitalShipOf(entity);
        if (ship == nullptr || !HasAbilityInSlot(*entity, abilityIndex))
        {
            return;
        }
        constexpr UISimulationContext::Enum UI = UISimulationContext::UserInterface;
        const bool can = ship->GetCanIncreaseAbilityLevelStatus(abilityIndex, false, UI) ==
                         CanIncreaseAbilityLevelStatus::CAN_INCREASE;
        // One point less and one level more go together, or 0 and 0 when the increase is refused,
        // so that both lists keep one entry per command. The status was taken before either entry
        // was added, so the command does not judge itself.
        ship->AddPendingAbilityPointChange(can ? -1 : 0);
        ship->GetPendingAbilityLevels(abilityIndex)->Add(can ? 1 : 0);
        // The internals page offers nothing more once the last point is spent.
        if (CommandAuthority::IsOwnedBySender(*this, entity) && GetSenderPlayerIndex() == GetLocalPlayerIndex(galaxy) &&
            ship->GetUnspentAbilityPoints(UI) == 0)
        {
            // Reached only for the local player's own ship. The points are read after the pending
            // -1 was added, so the press that spends the last one already counts. A refused press
            // with no points left gets here too.
            galaxy->GetSelectionNotices().OnLastAbilityPointSpent(*entity);
        }
    }

    void IncreaseCapitalAbilityLevelCommand::UndoPreExecute(Galaxy* galaxy)
    {
        Entity* entity = GetEntity(galaxy, capitalShipID);
        ICapitalShip* ship = CapitalShipOf(entity);
        if (ship == nullptr || !HasAbilityInSlot(*entity, abilityIndex))
        {
            return;
        }
        // Both lists give up one entry, matching the pair that PreExecute added. The guard above
        // is the same as there, so a slot without an ability is left alone both times.
        ship->RemoveOldestPendingAbilityPointChange();
        ship->GetPendingAbilityLevels(abilityIndex)->RemoveOldest();
    }

    // ChangePlanetUpgradeQueuedLevelCommand

    template <class IO>
    void ChangePlanetUpgradeQueuedLevelCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"planetID", planetID);
        // Sent as a plain number and checked by UpgradePathOf at each use.
        IntAsUnsigned(io, u"pathType", pathType);
        io.Bool(u"doIncrease", doIncrease);
    }

    void ChangePlanetUpgradeQueuedLevelCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ChangePlanetUpgradeQueuedLevelCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ChangePlanetUpgradeQueuedLevelCommand::Execute(Galaxy* galaxy)
    {
        Entity* planet = GetEntity(galaxy, planetID);
        PlanetUpgradePath* path = UpgradePathOf(planet, pathType);
        if (path == nullptr || !CommandAuthority::IsOwnedBySender(*this, planet))
        {
            return;
        }
        constexpr UISimulationContext::Enum SIM = UISimulationContext::Simulation;
        // Both branches test the direction, so an increase that is refused does not fall through
        // and cancel a stage instead.
        if (doIncrease && path->GetCanQueueNextStageStatus(false, SIM) == PlanetUpgradePath::CanQueue)
        {
            path->QueueNextStage();
        }
        else if (!doIncrease && path->GetQueuedStageCount(SIM) > 0)
        {
            path->CancelLastQueuedStage(GetSenderPlayerIndex());
        }
    }

    void ChangePlanetUpgradeQueuedLevelCommand::PreExecute(Galaxy* galaxy)
    {
        PlanetUpgradePath* path = UpgradePathOf(GetEntity(galaxy, planetID), pathType);
        IPlayer* player = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        if (path == nullptr || player == nullptr)
        {
            return;
        }
        constexpr UISimulationContext::Enum UI = UISimulationContext::UserInterface;
        // If neither case below applies, entry 0 and the untouched price are still added, to keep
        // this command's place in both lists.
        int entry = 0;
        Price price;
        if (doIncrease && path->GetCanQueueNextStageStatus(false, UI) == PlanetUpgradePath::CanQueue)
        {
            entry = 1;
            // The next stage as the user interface sees it, asked before this request joins the
            // pending entries. Pressing twice quickly thus prices the second press behind the
            // first.
            price = Negated(path->GetNextQueuePrice(UI));
        }
        else if (!doIncrease && path->GetQueuedStageCount(UI) > 0)
        {
            entry = -1;
            price = path->GetLastQueuedPrice(UI);
        }
        // Comes after both price queries, which depend on what is queued. Added earlier, the entry
        // would shift them by one stage.
        path->AddPendingQueueChange(entry);
        AddPendingPrice(*player, price);
    }

    void ChangePlanetUpgradeQueuedLevelCommand::UndoPreExecute(Galaxy* galaxy)
    {
        PlanetUpgradePath* path = UpgradePathOf(GetEntity(galaxy, planetID), pathType);
        IPlayer* player = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        if (path == nullptr || player == nullptr)
        {
            return;
        }
        // The stage entry and the price entry were added as a pair and must leave as a pair, or
        // later undos would remove entries of different commands.
        path->RemoveOldestPendingQueueChange();
        RemoveOldestPendingPrice(*player);
    }

    // ChangeStarBaseUpgradeQueueCommand

    template <class IO>
    void ChangeStarBaseUpgradeQueueCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"upgradeEntityID", upgradeEntityID);
        io.Bool(u"isIncrease", isIncrease);
    }

    void ChangeStarBaseUpgradeQueueCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ChangeStarBaseUpgradeQueueCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ChangeStarBaseUpgradeQueueCommand::Execute(Galaxy* galaxy)
    {
        Entity* entity = GetEntity(galaxy, upgradeEntityID);
        // A missing entity is passed over quietly, since it may have been destroyed while the
        // command was on its way. One that exists but has no star base upgrade goes through
        // IsActionable and is reported.
        if (entity == nullptr ||
            !IsActionable(entity->GetIStarBaseUpgradePtr() != nullptr,
                        u"starBaseUpgrade->GetIStarBaseUpgradePtr() != 0"))
        {
            return;
        }
        IStarBaseUpgrade& upgrade = *entity->GetIStarBaseUpgradePtr();
        // Ownership is judged on the star base that the upgrade belongs to, not on the entity
        // named in the command.
        if (!CommandAuthority::IsOwnedBySender(*this, upgrade.GetStarBase()))
        {
            return;
        }
        constexpr UISimulationContext::Enum SIM = UISimulationContext::Simulation;
        // The same helper decides here and in PreExecute, with only the context differing, so the
        // provisional effect and the real one follow one rule.
        if (isIncrease && CanIncreaseStarBaseUpgrade(upgrade, SIM))
        {
            upgrade.QueueNextStage(GetSenderPlayerIndex());
        }
        else if (!isIncrease && upgrade.GetQueuedStageCount(SIM) >= 1)
        {
            upgrade.CancelQueue(GetSenderPlayerIndex());
        }
    }

    void ChangeStarBaseUpgradeQueueCommand::PreExecute(Galaxy* galaxy)
    {
        IStarBaseUpgrade* upgrade = StarBaseUpgradeOf(GetEntity(galaxy, upgradeEntityID));
        IPlayer* player = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        if (upgrade == nullptr || player == nullptr)
        {
            return;
        }
        constexpr UISimulationContext::Enum UI = UISimulationContext::UserInterface;
        // As in the other upgrade commands, a request that cannot be met still leaves an entry of
        // 0.
        int entry = 0;
        Price price;
        if (isIncrease && CanIncreaseStarBaseUpgrade(*upgrade, UI))
        {
            entry = 1;
            price = Negated(upgrade->GetNextStagePrice(UI));
        }
        else if (!isIncrease && upgrade->GetQueuedStageCount(UI) > 0)
        {
            entry = -1;
            // Read while the stage still counts as queued; the -1 below takes it out of the user
            // interface's view.
            price = upgrade->GetLastQueuedStagePrice(UI);
        }
        upgrade->AddPendingQueueRequest(entry);
        AddPendingPrice(*player, price);
    }

    void ChangeStarBaseUpgradeQueueCommand::UndoPreExecute(Galaxy* galaxy)
    {
        IStarBaseUpgrade* upgrade = StarBaseUpgradeOf(GetEntity(galaxy, upgradeEntityID));
        IPlayer* player = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        if (upgrade == nullptr || player == nullptr)
        {
            return;
        }
        // The counterpart of AddPendingQueueRequest: called once per command, before Execute
        // queues or cancels the real stage, so that the stage is not counted twice.
        upgrade->OnPendingQueueRequestExecuted();
        RemoveOldestPendingPrice(*player);
    }
}
