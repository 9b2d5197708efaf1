/*
 * Hands out bomb, attack and launch orders to the sender's units against a list of targets.
 * Execute first resolves the target IDs and keeps planets in a second list as well. It then builds
 * the list of attackers, where docked squads stand in for a carrier without weapons, and gives
 * each attacker at most one bomb or attack order. Leaving fleets comes last, for the whole list at
 * once.
 */
#include "Game/Network/SetCapitalShipsAttackTargetCommand.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/UnitQueries.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"

namespace Kvar
{
    namespace
    {
        // An entity without a damage interface cannot be dead and counts as alive.
        bool IsDying(const Entity& entity)
        {
            const IDamage* damage = entity.GetIDamagePtr();
            return damage != nullptr && damage->IsDead();
        }

        // Having squads is required as well: a ship with neither squads nor weapons stays an
        // ordinary attacker. A single weapon is enough to make a carrier attack by itself.
        bool IsUnarmedCarrier(const Entity& entity)
        {
            const ISquadOwner* owner = entity.GetISquadOwnerPtr();
            const IWeaponOwner* weapons = entity.GetIWeaponOwnerPtr();
            return owner != nullptr && owner->HasSquads() && (weapons == nullptr || weapons->GetWeaponCount() < 1);
        }

        // The first planet, in target order, the attacker may bomb.
        Entity* PlanetToBomb(const Entity& attacker, const EntityList& planets)
        {
            const IBombPlanet* bomber = attacker.GetIBombPlanetPtr();
            const IBombPlanetDefinition* def = bomber != nullptr ? bomber->GetBombPlanetDefinition() : nullptr;
            // Settles units that cannot bomb at all before any planet is tested.
            if (def == nullptr || !def->canBomb)
            {
                return nullptr;
            }
            for (Entity* planet : planets)
            {
                if (UnitQueries::CanEntityBombPlanet(planet, attacker, true, false))
                {
                    return planet;
                }
            }
            return nullptr;
        }
    }

    template <class IO>
    void SetCapitalShipsAttackTargetCommand::Transfer(IO& io)
    {
        CommandFields::EntityIDs(io, u"EntityIDCount", u"EntityID", attackerIDs);
        CommandFields::EntityIDs(io, u"TargetIDCount", u"TargetID", targetIDs);
        io.Bool(u"m_stopAllOrders", stopAllOrders);
    }

    void SetCapitalShipsAttackTargetCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SetCapitalShipsAttackTargetCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void SetCapitalShipsAttackTargetCommand::Execute(Galaxy* galaxy)
    {
        if (galaxy == nullptr)
        {
            return;
        }
        // Passed to the launch, bomb and attack orders alike: 0 when stop-all is set, otherwise 2.
        const int mode = stopAllOrders ? 0 : 2;
        EntityList targets;
        EntityList planets;
        for (int id : targetIDs)
        {
            if (Entity* target = galaxy->GetEntityByID(id))
            {
                targets.PushBack(target);
                // Planets stay in targets too, so an attacker that may not bomb them can still
                // consider them in FindBestTarget.
                if (target->GetIPlanetPtr() != nullptr)
                {
                    planets.PushBack(target);
                }
            }
        }

        EntityList attackers;
        for (int id : attackerIDs)
        {
            Entity* entity = galaxy->GetEntityByID(id);
            // IsDying takes a reference, so the ownership check has to come first and refuse a
            // null entity.
            if (!CommandAuthority::IsOwnedBySender(*this, entity) || IsDying(*entity) ||
                !IsActionable(entity->GetIOrderPtr() != nullptr, u"entity->GetIOrderPtr() != 0"))
            {
                continue;
            }
            if (!IsUnarmedCarrier(*entity))
            {
                attackers.PushBack(entity);
                continue;
            }
            // Done whatever stop-all says. The carrier is not added to attackers, so it gets no
            // attack order and is not in the list that leaves fleets.
            entity->GetIOrderPtr()->ClearOrdersAndLeaveFormation();
            for (Entity* squad : entity->GetISquadOwnerPtr()->GetSquads())
            {
                IOrder* orders = squad->GetIOrderPtr();
                // A squad without an order interface reads as NONE and is skipped, so orders is
                // not null inside the branch below.
                const int order = orders != nullptr ? orders->GetCurrentOrderType() : Order::NONE;
                if (order == Order::DOCK || order == Order::AUTODOCK)
                {
                    orders->PushLaunchOrder(mode);
                    // Only squads whose current order was DOCK or AUTODOCK join; those doing
                    // something else keep their orders.
                    attackers.PushBack(squad);
                }
            }
        }

        for (Entity* attacker : attackers)
        {
            // Bombing goes before attacking: a unit with a planet to bomb gets no attack order,
            // even if ships are listed too.
            if (Entity* planet = PlanetToBomb(*attacker, planets))
            {
                attacker->GetIOrderPtr()->PushBombOrder(planet, mode);
                continue;
            }
            IAttacker* attack = attacker->GetIAttackerPtr();
            if (!IsActionable(attack != nullptr, u"attacker->GetIAttackerPtr() != 0"))
            {
                continue;
            }
            // A player's order picks among the targets given, wherever they are.
            if (Entity* target = attack->FindBestTarget(targets, nullptr, true))
            {
                attacker->GetIOrderPtr()->PushAttackOrder(target, mode);
            }
        }
        // The first target is read from the list, so it must not be empty, as it is when none of
        // the IDs resolve.
        if (!targets.IsEmpty())
        {
            IFleetMember::LeaveFleetsForOrder(attackers, *targets.ConstBegin());
        }
    }
}
