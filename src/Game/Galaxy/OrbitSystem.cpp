/*
 * Moves orbiters, turns planets, spreads culture along the phase lanes and keeps track of ships in
 * hyperspace. Update runs those first three in that order; the culture step clears the old flows
 * and marks, records new flows from body to body and then settles them on the connections.
 * AddShipInHyperspace and RemoveShipInHyperspace bracket a jump: the first takes the ship from its
 * parent and announces it at the destination, the second hands it over and withdraws the
 * announcement. A save holds just the list of jumping ships, which Read and PostLoad restore in
 * two steps.
 */
#include "Game/Galaxy/OrbitSystem.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbiter.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PerPlayerArray.h"
#include "Game/Research/ResearchFloatModifierType.h"
#include "Game/Space/GalaxyBasis.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // One degree per second of game time.
        constexpr float PLANET_SPIN_RADIANS_PER_SECOND = 0.017453292f;

        bool IsPulledByGravity(const Entity& entity)
        {
            const IOrbiter* orbiter = entity.GetIOrbiterPtr();
            return orbiter != nullptr && orbiter->IsAffectedByGravity();
        }

        // The range check keeps -1, the value UpdateCulture starts from, and players beyond the
        // normal ones out of the per-player marks.
        bool IsNormalCulturePlayer(int playerIndex) { return playerIndex >= 0 && playerIndex < MAX_NORMAL_PLAYERS; }

        void TurnPlanet(Entity& planet, float dt)
        {
            ISpatialModification* modification = planet.GetISpatialModificationPtr();
            if (modification == nullptr)
            {
                return;
            }
            // The turn goes around the up axis of the present orientation, so the planet keeps its
            // tilt. At one degree per second a full turn takes 360 seconds of dt.
            Matrix33& orientation = modification->GetModifiableBasis().m_Orientation;
            orientation = orientation * Matrix33::CreateRotationAxisAngle(orientation.GetUp(),
                                                                          dt * PLANET_SPIN_RADIANS_PER_SECOND);
            // Each tick builds on the last tick's result, so without this the rounding errors
            // would add up and skew the axes.
            orientation.Orthonormalize();
        }

        void MarkConnectedByCulture(const IPlanetConnection& connection, int playerIndex)
        {
            // Marks are only set here, never cleared; UpdateCulture resets them before the spread.
            // The index must already have passed IsNormalCulturePlayer. A body at the end of
            // several dominated lanes is simply marked again.
            for (Entity* end : {connection.GetEndPointA(), connection.GetEndPointB()})
            {
                if (IOrbitBody* body = end != nullptr ? end->GetIOrbitBodyPtr() : nullptr)
                {
                    body->GetCultureInfo().GetDoesPlayerHaveFullCultureConnectionArray()[playerIndex] = true;
                }
            }
        }

        void ResetCultureFlows(const EntityList& connections)
        {
            // Must run before the step's first SpreadCulture, because several bodies and branches
            // add their rates to the same lane. Rates left from the last tick would count again.
            for (Entity* entity : connections)
            {
                if (IPlanetConnection* connection = entity->GetIPlanetConnectionPtr())
                {
                    connection->ResetCultureRates(IPlanetConnection::Side::A);
                    connection->ResetCultureRates(IPlanetConnection::Side::B);
                }
            }
        }

        // Every connection but a wormhole settles and advances its flows (a
        // wormhole carries what was recorded on it but never moves it); then
        // every dominant player marks both ends.
        void SettleCultureFlows(const EntityList& connections, float dt)
        {
            using Side = IPlanetConnection::Side;
            for (Entity* entity : connections)
            {
                IPlanetConnection* connection = entity->GetIPlanetConnectionPtr();
                if (connection == nullptr)
                {
                    continue;
                }
                if (connection->GetConnectionType() != PlanetConnectionType::Wormhole)
                {
                    // Both sides store their points before either side advances, and the clamp
                    // waits until both have advanced.
                    connection->StorePreviousCulturePoints(Side::A);
                    connection->StorePreviousCulturePoints(Side::B);
                    connection->UpdateLeader(Side::A, dt);
                    connection->UpdateLeader(Side::B, dt);
                    connection->ClampCulturePoints();
                }
                // Asked after the advance, so a lane whose leader changed in this step is marked
                // for its new one. Wormholes are asked as well, though their flows were not
                // advanced.
                const int dominant = connection->GetDominantPlayer();
                if (IsNormalCulturePlayer(dominant))
                {
                    MarkConnectedByCulture(*connection, dominant);
                }
            }
        }
    }

    OrbitSystem::~OrbitSystem()
    {
        // Orbiters and jumping ships must have been taken out before the system goes.
        VerifyText(m_orbitersAffectedByGravity.Size() == 0, u"m_orbitersAffectedByGravity.Size() == 0");
        VerifyText(m_shipsInHyperspace.Size() == 0, u"m_shipsInHyperspace.Size() == 0");
    }

    void OrbitSystem::Read(Archive& archive)
    {
        // The ships wait in a list of their own until PostLoad moves them to the live one. The
        // clear drops what an earlier read may have left.
        m_readShipsInHyperspace.Clear();
        ReadEntityPtrList(archive, u"numShipsInHyperspace", m_readShipsInHyperspace);
    }

    void OrbitSystem::PostLoad()
    {
        for (Entity* ship : m_readShipsInHyperspace)
        {
            // Null entries are dropped here, so the live list can be walked without a check.
            if (ship != nullptr)
            {
                m_shipsInHyperspace.PushBack(*ship);
            }
        }
        m_readShipsInHyperspace.Clear();
    }

    void OrbitSystem::Write(Archive& archive)
    {
        WriteEntityPtrList(archive, u"numShipsInHyperspace", m_shipsInHyperspace);
    }

    void OrbitSystem::AddEntity(Entity& entity)
    {
        // Gravity is asked once, on joining; Update then goes by the list without asking again. An
        // entity may enter both lists.
        if (IsPulledByGravity(entity))
        {
            m_orbitersAffectedByGravity.PushBack(entity);
        }
        if (entity.GetIOrbitBodyPtr() != nullptr)
        {
            m_OrbitBodies.PushBack(entity);
        }
    }

    void OrbitSystem::RemoveEntity(Entity& entity)
    {
        // Whatever its gravity says now: an orbiter whose pull ended since
        // it was listed must not outlive its release in the list.
        m_orbitersAffectedByGravity.Erase(entity);
        // Being an orbit body is the entity's kind, which never changes.
        if (entity.GetIOrbitBodyPtr() != nullptr)
        {
            m_OrbitBodies.Erase(entity);
        }
        // Erase tells whether the ship was listed. An entity that was not jumping ends here and
        // spares the walk over the bodies.
        if (entity.GetIHyperspacePtr() == nullptr || !m_shipsInHyperspace.Erase(entity))
        {
            return;
        }
        // The destination is not known here, so each listed body is asked to forget the ship. If
        // the removed entity is itself a body, it has already left this list.
        for (Entity* body : m_OrbitBodies)
        {
            body->GetIOrbitBodyPtr()->GetIncomingHyperspacers().RemoveIfPresent(&entity);
        }
    }

    void OrbitSystem::AddShipInHyperspace(Entity& ship, Entity* destination)
    {
        // A ship listed twice would outlive its release in the second entry.
        if (!VerifyText(!m_shipsInHyperspace.Contains(ship),
                        u"Algorithm::Find(m_shipsInHyperspace.ConstBegin(), m_shipsInHyperspace.ConstEnd(), ship) == "
                        u"m_shipsInHyperspace.ConstEnd()"))
        {
            return;
        }
        m_shipsInHyperspace.PushBack(ship);
        const IChild* child = ship.GetIChildPtr();
        // In flight the ship belongs to no well, so its old parent lets go of it now;
        // RemoveShipInHyperspace gives it the next one.
        if (Entity* parent = child != nullptr ? child->GetParent() : nullptr)
        {
            if (IParent* parentPart = parent->GetIParentPtr())
            {
                parentPart->RemoveChild(&ship);
            }
        }
        // A destination that is null or no orbit body is accepted: the ship is still listed as
        // jumping, only announced nowhere.
        if (IOrbitBody* body = destination != nullptr ? destination->GetIOrbitBodyPtr() : nullptr)
        {
            body->GetIncomingHyperspacers().PushBackUnique(&ship);
        }
    }

    void OrbitSystem::RemoveShipInHyperspace(Entity& ship, Entity* destination)
    {
        // A ship that was not listed is reported, but the steps below still run, so its parent and
        // the incoming list are settled either way.
        VerifyText(m_shipsInHyperspace.Erase(ship), u"i != m_shipsInHyperspace.End()");
        const IChild* child = ship.GetIChildPtr();
        Entity* parent = child != nullptr ? child->GetParent() : nullptr;
        // A ship already under its destination is left alone rather than removed and added again.
        // With a null destination it leaves its old parent and gets no new one.
        if (child != nullptr && parent != destination)
        {
            if (IParent* oldParent = parent != nullptr ? parent->GetIParentPtr() : nullptr)
            {
                oldParent->RemoveChild(&ship);
            }
            if (IParent* newParent = destination != nullptr ? destination->GetIParentPtr() : nullptr)
            {
                newParent->AddChild(&ship);
            }
        }
        if (IOrbitBody* body = destination != nullptr ? destination->GetIOrbitBodyPtr() : nullptr)
        {
            body->GetIncomingHyperspacers().RemoveIfPresent(&ship);
        }
    }

    void OrbitSystem::Update(float dt)
    {
        for (Entity* orbiter : m_orbitersAffectedByGravity)
        {
            orbiter->GetIOrbiterPtr()->UpdateOrbit(*orbiter, dt);
        }
        // Without a planet list no planet turns, but orbits and culture still advance.
        if (const EntityList* planets = m_Galaxy.GetPlanetEntities())
        {
            for (Entity* planet : *planets)
            {
                TurnPlanet(*planet, dt);
            }
        }
        UpdateCulture(dt);
    }

    void OrbitSystem::UpdateCulture(float dt)
    {
        // The order of the steps matters: clear rates and marks, let each body spread, then
        // settle. Settling a lane while bodies are still spreading would advance it on part of its
        // flows and let the order of the bodies decide the outcome.
        const EntityList* connections = m_Galaxy.GetPlanetConnections();
        if (connections != nullptr)
        {
            ResetCultureFlows(*connections);
        }
        for (Entity* body : m_OrbitBodies)
        {
            body->GetIOrbitBodyPtr()->GetCultureInfo().GetDoesPlayerHaveFullCultureConnectionArray().Reset();
        }
        VisitedBodies& visited = m_CulturePath;
        for (Entity* body : m_OrbitBodies)
        {
            int playerIndex = -1;
            float amount = 0.0f;
            body->GetIOrbitBodyPtr()->GetCultureInfo().GetHighestCultureRate(playerIndex, amount);
            // A body no normal player leads has no culture to spread.
            if (IsNormalCulturePlayer(playerIndex))
            {
                // The path belongs to one start. Bodies left from the previous one would wrongly
                // block this body's culture, even where it belongs to another player.
                visited.clear();
                SpreadCulture(visited, *body, playerIndex, amount);
            }
        }
        if (connections != nullptr)
        {
            SettleCultureFlows(*connections, dt);
        }
        // Comes last, once this step's flows and marks are final.
        for (Entity* body : m_OrbitBodies)
        {
            body->GetIOrbitBodyPtr()->GetCultureInfo().UpdateEnemyCultureBuildRatePenalty();
        }
    }

    void OrbitSystem::SpreadCulture(VisitedBodies& visited, Entity& from, int playerIndex, float amount)
    {
        // A body already on the path ends the branch, so a loop of lanes cannot carry culture
        // round in circles. The lane leading back still gets its flow, because the caller records
        // it before recursing.
        if (std::find(visited.begin(), visited.end(), &from) != visited.end())
        {
            return;
        }
        visited.push_back(&from);
        // Callers must pass an orbit body: UpdateCulture takes them from m_OrbitBodies, and the
        // recursion has checked the far end's part.
        IOrbitBody& body = *from.GetIOrbitBodyPtr();
        const Entity* playerEntity = m_Galaxy.GetPlayer(playerIndex);
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        const float decayAdjustment =
            player != nullptr
                ? player->GetResearchFloatModifier(ResearchFloatModifierType::CultureSpreadDecayAdjustment)
                : 0.0f;
        const GameplayConstants* constants = m_Galaxy.GetGameOptions().GetGameplayConstants();
        const float propagation = constants != nullptr ? constants->GetCulturePropagationPerc() : 0.0f;
        const float minimum = constants != nullptr ? constants->GetMinPropagatedCultureRate() : 0.0f;
        // The adjustment closes part of the gap between the base share and 1: a base of 0.5 and an
        // adjustment of 0.2 give 0.5 + 0.2 * 0.5 = 0.6. The cap keeps a body from passing on more
        // than flowed in. Without constants the base is 0 and the adjustment alone is the share.
        const float share = std::min(1.0f, propagation + decayAdjustment * (1.0f - propagation));
        for (Entity* lane : body.GetPhaseLaneConnections())
        {
            Entity* farEnd = body.GetOtherEnd(*lane);
            IOrbitBody* far = farEnd != nullptr ? farEnd->GetIOrbitBodyPtr() : nullptr;
            const float repel = far != nullptr ? far->GetCultureInfo().GetCultureRepel(playerIndex, amount) : 0.0f;
            // A repel above the amount stops the flow at 0 instead of turning it negative: 10
            // against 12 gives 0, 10 against 2 gives 8.
            const float flow = std::max(amount - repel, 0.0f);
            IPlanetConnection& connection = *lane->GetIPlanetConnectionPtr();
            connection.AddCultureRate(&from, playerIndex, flow);
            // The flow is recorded before this test, so a lane the player does not dominate still
            // gets its culture; it just carries none beyond. A lane without a body at its far end
            // stops here too.
            if (far == nullptr || connection.GetDominantPlayer() != playerIndex)
            {
                continue;
            }
            const int farLanes = far->GetPhaseLaneConnections().Size();
            VerifyText(farLanes > 0, u"otherPlanet->GetIOrbitBodyPtr()->GetPhaseLaneConnections().Size() > 0");
            // What is passed on is split over the far body's lanes except the one it came by: a
            // share of 0.6, a flow of 8 and 3 lanes give 0.6 * 8 / 2 = 2.4. A dead end with a
            // single lane divides by 1, not by 0.
            const float passed = share * flow / float(std::max(1, farLanes - 1));
            // The comparison is strict, so a flow of 0 ends the branch even when the minimum is 0.
            if (passed > minimum)
            {
                // Each branch keeps its own visited bodies (the path that led
                // to it): two paths may both reach a body, but no path comes
                // back to one. What the branch added goes when it returns.
                const size_t pathLength = visited.size();
                SpreadCulture(visited, *farEnd, playerIndex, passed);
                visited.resize(pathLength);
            }
        }
    }

    void OrbitSystem::RefreshOrbitBodyInfos()
    {
        // The lists are rebuilt for each body that keeps player knowledge; the others are passed
        // over.
        for (Entity* body : m_OrbitBodies)
        {
            if (AllPlayerOrbitBodyInfo* knowledge = body->GetIOrbitBodyPtr()->GetAllPlayerOrbitBodyInfo())
            {
                knowledge->RebuildAttackableLists();
            }
        }
    }

    bool OrbitSystem::PlaceShipsAtOrbitBody(const EntityList& ships, Entity& orbitBody, const Vector3& offset)
    {
        // Only an empty list gives false. Ships that cannot be placed still get their order below.
        if (ships.IsEmpty())
        {
            return false;
        }
        // The first ship is the anchor: it is placed from the body and the offset, and the others
        // are then placed from it.
        Entity& first = **ships.ConstBegin();
        const ISpatial* bodySpatial = orbitBody.GetISpatialPtr();
        ISpatialModification* firstModification = first.GetISpatialModificationPtr();
        if (bodySpatial != nullptr && firstModification != nullptr)
        {
            const GalaxyBasis& bodyBasis = bodySpatial->GetBasis();
            const GalaxyPosition target = bodyBasis.m_Position + offset;
            // Ships arriving with no delay stand at the body itself: with no
            // vector to face along they take the body's heading, not a
            // degenerate orientation that leaves their formation no direction.
            // The sum of a position and a zero offset may come out a hair
            // away from it (the sum is renormalised), too short to face along.
            const Vector3 away = bodyBasis.m_Position.GetVectorTo(target).GetNormalized();
            const Vector3 forward = away.GetLengthSquared() > 0.0f ? away : bodyBasis.m_Orientation.GetForward();
            firstModification->GetModifiableBasis().Set(target, forward, bodyBasis.m_Orientation.GetUp());
        }
        // Read after the anchor was set above, so the others copy its new basis and not the one it
        // arrived with.
        const ISpatial* firstSpatial = first.GetISpatialPtr();
        for (Entity* ship : ships)
        {
            if (ship != &first && firstSpatial != nullptr)
            {
                if (ISpatialModification* modification = ship->GetISpatialModificationPtr())
                {
                    GalaxyBasis& basis = modification->GetModifiableBasis();
                    // The whole basis is copied first, and a formation member then replaces the
                    // position with its own place. A ship without a formation part stays on the
                    // anchor's spot, facing the same way.
                    basis.AssignOrthonormalized(firstSpatial->GetBasis());
                    if (const IFormationMember* member = ship->GetIFormationMemberPtr())
                    {
                        basis.m_Position = member->GetTargetPosition();
                    }
                }
            }
            // The anchor gets the order as well, and each ship gets it only after its own placing.
            if (IOrder* order = ship->GetIOrderPtr())
            {
                order->PushForceHyperspaceOrder(&orbitBody);
            }
        }
        return true;
    }
}
