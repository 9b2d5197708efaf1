/*
 * Decides whether one entity is an acceptable target for another, and collects acceptable targets
 * from a gravity well, a range, a cone, a column or the craft linked to an entity. IsValidTarget
 * is the centre: space, ownership, object kind, constraints and range are tested in that order,
 * and the first refusal ends it. The collecting methods gather candidates, narrow them with a
 * shape test and pass them through Collector, which calls IsValidTarget with messages off. They
 * share only the filter's lists, filled by Read and left unchanged by the queries.
 */
#include "Game/Entity/Support/TargetFilter.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Core/GameMessage.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/TargetConstraintTests.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    // Serves both directions, since Read and Write differ only in the archive object they pass in.
    // The order and the names of these four calls are therefore the file layout; changing them
    // here changes reading and writing together.
    template <class IO>
    void TargetFilter::Transfer(IO& io)
    {
        io.Counted(u"numOwnerships", u"ownership", ownerships);
        io.Counted(u"numObjects", u"object", objects);
        io.Counted(u"numSpaces", u"space", spaces);
        io.Counted(u"numConstraints", u"constraint", constraints);
    }

    void TargetFilter::Read(Archive& archive)
    {
        // Set before the lists are read, so a filter with no object still counts as loaded.
        m_IsLoaded = true;
        ArchiveReader io{archive};
        Transfer(io);
        // Read as the file says: such a filter accepts no target.
        if (objects.Size() == 0)
        {
            ArchiveValueReport::Report(archive, u"numObjects", u"TargetFilter without an object accepts no target.");
        }
    }

    void TargetFilter::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Looks for the Planet entry alone; a filter that lists only PlanetModule gives false.
    bool TargetFilter::HasPlanetObject() const
    {
        for (TargetObject::Enum object : objects)
        {
            if (object == TargetObject::Planet)
            {
                return true;
            }
        }
        return false;
    }

    namespace
    {
        using Event = GameEventType;

        // An entity without a buff container can't be phased out and counts as being in normal
        // space.
        bool IsPhased(const Entity& target)
        {
            const IBuffContainer* buffs = target.GetIBuffContainerPtr();
            return buffs != nullptr && buffs->IsPhasedOut();
        }

        // The listed spaces are alternatives, so one match is enough. A target without a buff
        // container passes whatever the list holds, even an empty one, while a target with a
        // container is refused by an empty list, without a message.
        bool PassesSpace(const TargetFilter& filter, const Entity& target, bool postMessages)
        {
            if (target.GetIBuffContainerPtr() == nullptr)
            {
                return true;
            }
            const bool phased = IsPhased(target);
            for (TargetSpace::Enum space : filter.spaces)
            {
                if ((space == TargetSpace::Normal && !phased) || (space == TargetSpace::Phase && phased))
                {
                    return true;
                }
            }
            if (postMessages && filter.spaces.Size() > 0)
            {
                // The message tells the state the target is in, not the one wanted. If Normal is
                // listed first and nothing matched, the target is phased, so the phase space
                // message is posted. Only the first entry chooses the text.
                if (filter.spaces[0] == TargetSpace::Normal)
                {
                    PostGameMessage(Event::UseAbilityPhaseSpaceTarget, u"IDS_GAMEMESSAGE_USEABILITYPHASESPACETARGET");
                }
                else if (filter.spaces[0] == TargetSpace::Phase)
                {
                    PostGameMessage(Event::UseAbilityNormalSpaceTarget,
                                    u"IDS_GAMEMESSAGE_USEABILITYNORMALSPACETARGET");
                }
            }
            return false;
        }

        // An index of -1 stands for a target without an owner. The kinds overlap: with ownIndex 2
        // and targetIndex 2, both Player and Friendly match but Allied doesn't, because Allied
        // leaves out the player itself.
        bool IsOwnership(TargetOwnership::Enum ownership, const IPlayer& player, int ownIndex, int targetIndex)
        {
            const bool allied = targetIndex != ownIndex && player.IsFriendlyPlayer(targetIndex);
            switch (ownership)
            {
            case TargetOwnership::Player:
                return targetIndex == ownIndex;
            case TargetOwnership::Allied:
                return allied;
            case TargetOwnership::Friendly:
                // An unowned target is not friendly here, whatever IsFriendlyPlayer would answer
                // for -1.
                return targetIndex != -1 && (targetIndex == ownIndex || player.IsFriendlyPlayer(targetIndex));
            case TargetOwnership::Enemy:
                return player.IsEnemy(targetIndex);
            case TargetOwnership::NoOwner:
                return targetIndex == -1;
            case TargetOwnership::AlliedOrEnemy:
                return allied || player.IsEnemy(targetIndex);
            default:
                // An unknown value is reported and matches nothing, so the other entries of the
                // list can still accept the target.
                VerifyText(false, u"false");
                return false;
            }
        }

        // Ties an ownership to the message posted when it comes first in a filter and the target
        // matches none of the filter's entries. An ownership without a row is refused silently.
        struct OwnershipMessage
        {
            TargetOwnership::Enum ownership;
            GameEventType::Enum event;
            const char16_t* textKey;
        };
        // Friendly posts nothing.
        constexpr OwnershipMessage OWNERSHIP_MESSAGES[] = {
            {TargetOwnership::Player, Event::UseAbilityUnmetOwnerPlayer, u"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERPLAYER"},
            {TargetOwnership::Allied, Event::UseAbilityUnmetOwnerFriendly,
             u"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERFRIENDLY"},
            {TargetOwnership::Enemy, Event::UseAbilityUnmetOwnerHostile, u"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERHOSTILE"},
            {TargetOwnership::NoOwner, Event::UseAbilityUnmetOwnerNoOwner,
             u"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERNOOWNER"},
            {TargetOwnership::AlliedOrEnemy, Event::UseAbilityUnmetOwnerAlliedOrEnemy,
             u"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERALLIEDORENEMY"},
        };

        // One matching ownership is enough, and an empty list refuses every target. The entity
        // given as owner must be a player; otherwise the target is refused before the list is
        // looked at, and no game message is posted.
        bool PassesOwnership(const TargetFilter& filter, const Entity& target, const Entity& playerEntity,
                             bool postMessages)
        {
            const IPlayer* player = playerEntity.GetIPlayerPtr();
            if (!VerifyText(player != nullptr, u"targetterPlayerOwner->GetIPlayerPtr() != NULL"))
            {
                return false;
            }
            const int ownIndex = player->GetPlayerIndex();
            const IPlayerOwned* owned = target.GetIPlayerOwnedPtr();
            // The owner is asked for from the point of view of the targetter's player, so the
            // answer may depend on who is looking. A target that can't be owned gets -1 and so
            // matches NoOwner.
            const int targetIndex = owned != nullptr ? owned->GetPlayerIndexSeenBy(ownIndex) : -1;
            for (TargetOwnership::Enum ownership : filter.ownerships)
            {
                if (IsOwnership(ownership, *player, ownIndex, targetIndex))
                {
                    return true;
                }
            }
            if (postMessages && filter.ownerships.Size() > 0)
            {
                // The rows hold different ownerships, so at most one message is posted although
                // the loop runs to the end.
                for (const OwnershipMessage& message : OWNERSHIP_MESSAGES)
                {
                    if (message.ownership == filter.ownerships[0])
                    {
                        PostGameMessage(message.event, message.textKey);
                    }
                }
            }
            return false;
        }

        // Something that isn't built over time is never a placeholder, so the plain object kinds
        // accept it.
        bool IsPlaceHolder(const Entity& target)
        {
            const IBuildOverTime* build = target.GetIBuildOverTimePtr();
            return build != nullptr && build->IsPlaceHolder();
        }

        // The role comes from the definition, not from an interface of the entity. A missing
        // module or definition gives false, so a module without a definition is treated as an
        // ordinary one.
        bool IsMineModule(const Entity& target)
        {
            const IPlanetModule* module = target.GetIPlanetModulePtr();
            const IPlanetModuleDefinition* def = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            return def != nullptr && def->planetModuleRoleType == PlanetModuleRoleType::SPACEMINE;
        }

        // The module kinds split on two questions, placeholder or built and mine or not, so a
        // planet module fits exactly one of the four. A placeholder with the SPACEMINE role, for
        // instance, is no PlaceHolderPlanetModule, only a PlaceHolderSpaceMine. Other kinds can
        // overlap: an envoy is also a Frigate.
        bool IsObject(TargetObject::Enum object, const Entity& target)
        {
            switch (object)
            {
            case TargetObject::CapitalShip:
                return target.GetICapitalShipPtr() != nullptr;
            case TargetObject::Frigate:
                return target.GetIFrigatePtr() != nullptr;
            case TargetObject::EnvoyFrigate:
            {
                const IFrigate* frigate = target.GetIFrigatePtr();
                const IFrigateDefinition* def = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
                return def != nullptr && def->HasRole(FrigateRoleType::Envoy);
            }
            case TargetObject::Fighter:
                return target.GetIFighterPtr() != nullptr;
            case TargetObject::Planet:
                return target.GetIPlanetPtr() != nullptr;
            case TargetObject::PlanetModule:
                return target.GetIPlanetModulePtr() != nullptr && !IsPlaceHolder(target) && !IsMineModule(target);
            case TargetObject::PlaceHolderPlanetModule:
                return target.GetIPlanetModulePtr() != nullptr && IsPlaceHolder(target) && !IsMineModule(target);
            case TargetObject::SpaceMine:
                // Mines come in two forms: an entity with its own mine interface, accepted without
                // a placeholder test, and a planet module with the mine role, which must no longer
                // be a placeholder.
                return target.GetISpaceMinePtr() != nullptr || (IsMineModule(target) && !IsPlaceHolder(target));
            case TargetObject::PlaceHolderSpaceMine:
                return IsMineModule(target) && IsPlaceHolder(target);
            case TargetObject::Star:
                return target.GetIStarPtr() != nullptr;
            case TargetObject::StarBase:
                // A placeholder star base is refused here, and no other case tests for one.
                return target.GetIStarBasePtr() != nullptr && !IsPlaceHolder(target);
            default:
                VerifyText(false, u"false");
                return false;
            }
        }

        // One matching kind is enough. The message is the same whatever the filter lists, unlike
        // those for space and ownership.
        bool PassesObject(const TargetFilter& filter, const Entity& target, bool postMessages)
        {
            for (TargetObject::Enum object : filter.objects)
            {
                if (IsObject(object, target))
                {
                    return true;
                }
            }
            if (postMessages)
            {
                PostGameMessage(Event::UseAbilityNoValidObjectType, u"IDS_GAMEMESSAGE_USEABILITYNOVALIDOBJECTTYPE");
            }
            return false;
        }

        // With None the target passes and rangeCheckEntity may be null. The other kinds need that
        // entity, and without it the target is refused with no message.
        bool PassesRange(const TargetFilterRange& range, const Entity& target, const Entity* rangeCheckEntity,
                         bool postMessages)
        {
            if (range.m_RangeCheckType == TargetRangeCheckType::None)
            {
                return true;
            }
            if (rangeCheckEntity == nullptr)
            {
                return false;
            }
            switch (range.m_RangeCheckType)
            {
            case TargetRangeCheckType::Distance:
                // A range within 0.01 of -1 means unlimited and is tested first, so no distance is
                // computed for it. Otherwise the distance must be strictly less: with a range of
                // 500, a target at 499 passes and one at exactly 500 fails.
                if (Math::IsNear(range.m_Range, -1.0f, 0.01f) ||
                    GetEntityDistance(target, *rangeCheckEntity, true) < range.m_Range)
                {
                    return true;
                }
                if (postMessages)
                {
                    PostGameMessage(Event::UseAbilityTargetNotInRange, u"IDS_GAMEMESSAGE_USEABILITYTARGETNOTINRANGE");
                }
                return false;
            case TargetRangeCheckType::CanMoveTo:
            {
                // Here the range check entity is the one that would travel, so it must be able to
                // move. A status of 0 is the sole answer that passes. The cast is there because
                // the status call takes a non-const target.
                const IMove* move = rangeCheckEntity->GetIMovePtr();
                if (!VerifyText(move != nullptr, u"rangeCheckEntity->GetIMovePtr() != NULL"))
                {
                    return false;
                }
                // The route check posts its own messages.
                return move->GetCanMoveToStatus(const_cast<Entity*>(&target), postMessages, true) == 0;
            }
            default:
                VerifyText(false, u"false");
                return false;
            }
        }

        // Gives null for a null entity, for one that is no child and when no such ancestor is
        // found. Callers needn't check, since Collector::Test and WellChildren both accept null.
        Entity* GravityWellOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        // An entity that can't be damaged counts as alive and stays a candidate.
        bool IsDead(const Entity& entity)
        {
            const IDamage* damage = entity.GetIDamagePtr();
            return damage != nullptr && damage->IsDead();
        }

        // A maxCount of -1 means no limit, and 0 is full from the start. Entries already in the
        // list count too: with a limit of 3 and one entry present, two more fit.
        bool IsFull(const EntityList& targets, int maxCount) { return maxCount != -1 && targets.Size() >= maxCount; }

        // Gathers the candidates of one collection and tests them in order.
        class Collector
        {
        public:
            // The filter and the target list are held by reference and must outlive the collector.
            // The range is copied, so a temporary may be passed.
            Collector(const TargetFilter& filter, EntityList& targets, const Entity* playerOwner,
                      const Entity* targetter, const Entity* rangeCheckEntity, const TargetFilterRange& range,
                      int maxCount)
                : m_Filter(filter)
                , m_Targets(targets)
                , m_PlayerOwner(playerOwner)
                , m_Targetter(targetter)
                , m_RangeCheckEntity(rangeCheckEntity)
                , m_Range(range)
                , m_MaxCount(maxCount)
            {
            }

            // The quick refusals come first and guard the later ones: inside is called only with a
            // living, non-null candidate, and the full filter runs only on what lies in the shape.
            // Once the list is full, further calls do nothing, which is why the callers' loops
            // need no early exit. Accepted targets keep the order in which they were tested.
            template <class Inside>
            void Test(Entity* candidate, const Inside& inside)
            {
                if (IsFull(m_Targets, m_MaxCount) || candidate == nullptr || IsDead(*candidate) || !inside(*candidate))
                {
                    return;
                }
                if (m_Filter.IsValidTarget(candidate, m_PlayerOwner, m_Targetter, m_RangeCheckEntity,
                                           UISimulationContext::Simulation, false, m_Range))
                {
                    m_Targets.PushBack(candidate);
                }
            }

        private:
            const TargetFilter& m_Filter;
            EntityList& m_Targets;
            const Entity* m_PlayerOwner;
            const Entity* m_Targetter;
            const Entity* m_RangeCheckEntity;
            TargetFilterRange m_Range;
            int m_MaxCount;
        };

        // The shape test for collections without a shape, where the filter alone decides.
        constexpr auto EVERYWHERE = [](const Entity&) { return true; };

        // Leaves the candidates untouched when there is no well or it has no children interface.
        // Callers test the well itself separately.
        void WellChildren(const Entity* well, EntityList& candidates)
        {
            if (const IParent* parent = well != nullptr ? well->GetIParentPtr() : nullptr)
            {
                parent->GetNonOrbitBodyChildren(candidates, false);
            }
        }

        // Directions 0 and 1 are forward and backward; 2 and 3 are the two sides, opposite because
        // swapping the factors of a cross product reverses it. With up (0,1,0) and forward
        // (0,0,1), 2 gives (1,0,0) and 3 gives (-1,0,0).
        Vector3 ConeAxis(const Entity& source, int direction)
        {
            const ISpatial* spatial = source.GetISpatialPtr();
            if (spatial == nullptr)
            {
                return Vector3();
            }
            const Matrix33& orientation = spatial->GetOrientation();
            switch (direction)
            {
            case 0:
                return orientation.GetForward();
            case 1:
                return -orientation.GetForward();
            case 2:
                return Vector3::Cross(orientation.GetUp(), orientation.GetForward());
            case 3:
                return Vector3::Cross(orientation.GetForward(), orientation.GetUp());
            default:
                return Vector3();
            }
        }

        // An entity without a place in space is treated as a point.
        float RadiusOf(const Entity& entity)
        {
            const ISpatial* spatial = entity.GetISpatialPtr();
            return spatial != nullptr ? spatial->GetRadius() : 0.0f;
        }

        // The distance of a point from the segment from the origin to end.
        float DistanceFromSegment(const Vector3& point, const Vector3& end)
        {
            // Projects the point on the segment as a fraction t of its length. A segment of zero
            // length would divide by zero, so t is then 0 and the distance to the origin results.
            const float lengthSquared = end.GetLengthSquared();
            float t = lengthSquared > 0.0f ? Vector3::Dot(point, end) / lengthSquared : 0.0f;
            // Clamping keeps the nearest point on the segment. For end (10,0,0) and point
            // (13,4,0), t is 130 / 100 = 1.3, clamped to 1, and the distance to the end is 5, not
            // the 4 to the endless line.
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            return (point - end * t).GetLength();
        }
    }

    // When messages are on, the order of the steps also decides which refusal the player is told
    // about. A null targetterPlayerOwner skips the ownership test altogether, while a null target
    // is refused silently.
    bool TargetFilter::IsValidTarget(const Entity* target, const Entity* targetterPlayerOwner, const Entity* targetter,
                                     const Entity* rangeCheckEntity, UISimulationContext::Enum colonizeContext,
                                     bool postMessages, const TargetFilterRange& range) const
    {
        if (target == nullptr || !PassesSpace(*this, *target, postMessages))
        {
            return false;
        }
        if (targetterPlayerOwner != nullptr && !PassesOwnership(*this, *target, *targetterPlayerOwner, postMessages))
        {
            return false;
        }
        if (!PassesObject(*this, *target, postMessages))
        {
            return false;
        }
        const TargetConstraintQuery query{*target, targetter, targetterPlayerOwner, colonizeContext, postMessages};
        // Unlike the other lists, whose entries are alternatives, every constraint must be met. An
        // empty constraint list therefore passes.
        for (TargetConstraint::Enum constraint : constraints)
        {
            if (!IsTargetConstraintMet(constraint, query))
            {
                return false;
            }
        }
        return PassesRange(range, *target, rangeCheckEntity, postMessages);
    }

    // Searches the well that holds the targetter, without a limit on the count. If no well is
    // found, the list stays empty. The caller must pass an empty list.
    void TargetFilter::GetValidTargetsInGravityWell(EntityList& targets, const Entity* targetterPlayerOwner,
                                                    const Entity* targetter) const
    {
        Verify(targets.Size() == 0);
        Entity* well = GravityWellOf(targetter);
        Collector collector(*this, targets, targetterPlayerOwner, targetter, nullptr, TargetFilterRange(), -1);
        collector.Test(well, EVERYWHERE);
        EntityList candidates;
        WellChildren(well, candidates);
        for (Entity* candidate : candidates)
        {
            collector.Test(candidate, EVERYWHERE);
        }
    }

    // The candidates come from the well of center, not of targetter, and distances are measured
    // from center. Entities in another well are not found, however near they are. A range of -1
    // takes in the whole well.
    void TargetFilter::GetValidTargetsInRange(EntityList& targets, const Entity* targetterPlayerOwner,
                                              const Entity* targetter, const Entity* center, float range,
                                              int maxCount) const
    {
        Verify(targets.Size() == 0);
        Entity* well = GravityWellOf(center);
        TargetFilterRange distance;
        distance.m_Range = range;
        distance.m_RangeCheckType = TargetRangeCheckType::Distance;
        Collector collector(*this, targets, targetterPlayerOwner, targetter, center, distance, maxCount);
        // The well goes first, so if it is valid it takes one of the maxCount places before its
        // children.
        collector.Test(well, EVERYWHERE);
        EntityList candidates;
        WellChildren(well, candidates);
        for (Entity* candidate : candidates)
        {
            collector.Test(candidate, EVERYWHERE);
        }
    }

    // The tip of the cone lies at source, which also acts as the targetter, while wellEntity only
    // tells which well to search and serves as the range check entity. The cone's angle is the
    // full opening and must lie between 0 and pi.
    void TargetFilter::GetValidTargetsInCone(EntityList& targets, const Entity* source,
                                             const Entity* targetterPlayerOwner, const Entity* wellEntity,
                                             float coneAngle, float coneHeight, int direction, int maxCount) const
    {
        Verify(coneHeight > 0.0f);
        Verify(coneAngle > 0.0f);
        VerifyText(coneAngle < MathConst::Pi, u"coneAngle < MathConst::Pi()");
        if (source == nullptr)
        {
            return;
        }
        const Vector3 axis = ConeAxis(*source, direction);
        const float heightSquared = coneHeight * coneHeight;
        // The angle is measured from the axis, so half the opening lies on each side: an opening
        // of 90 degrees accepts up to 45 degrees off the axis.
        const float halfAngle = coneAngle * 0.5f;
        auto inside = [&](const Entity& candidate)
        {
            // Only the candidate's position counts, not its radius. With height 100 and an opening
            // of 90 degrees, a candidate 60 ahead and 30 to the side is about 67 away and 27
            // degrees off the axis, so it is inside.
            const Vector3 offset = GetEntityOffset(candidate, *source);
            // The far limit is a distance from the tip, so the cone ends in a rounded cap. That
            // limit is inclusive, the angle is not. Clamping the dot product keeps a rounding
            // error from leaving the range of -1 to 1 that the arc cosine accepts.
            return offset.GetLengthSquared() <= heightSquared &&
                   Math::ArcCos(Vector3::DotClamped(axis, offset.GetNormalized())) < halfAngle;
        };
        Collector collector(*this, targets, targetterPlayerOwner, source, wellEntity, TargetFilterRange(), maxCount);
        Entity* well = GravityWellOf(wellEntity);
        // The well is a candidate only when the cone starts from it; seen from any other source it
        // is left out.
        if (well == source)
        {
            collector.Test(well, inside);
        }
        EntityList candidates;
        WellChildren(well, candidates);
        for (Entity* candidate : candidates)
        {
            collector.Test(candidate, inside);
        }
    }

    // The column runs from source to endEntity. Since it is tested by distance from a segment,
    // both ends are rounded and reach columnRadius beyond the two entities.
    void TargetFilter::GetValidTargetsInColumn(EntityList& targets, const Entity* source,
                                               const Entity* targetterPlayerOwner, const Entity* wellEntity,
                                               Entity* endEntity, float columnRadius, int maxCount) const
    {
        Verify(columnRadius > 0.f);
        Verify(targets.Size() == 0);
        if (source == nullptr || endEntity == nullptr)
        {
            return;
        }
        const Vector3 end = GetEntityOffset(*endEntity, *source);
        // Offsets are taken relative to source, which puts the start of the segment at the origin,
        // as DistanceFromSegment expects.
        auto inside = [&](const Entity& candidate)
        {
            // The candidate's own radius widens the column, so touching it is enough: with a
            // column radius of 50 and a candidate radius of 20, a distance of 70 is inside and 71
            // is not.
            return DistanceFromSegment(GetEntityOffset(candidate, *source), end) <=
                   columnRadius + RadiusOf(candidate);
        };
        Collector collector(*this, targets, targetterPlayerOwner, source, wellEntity, TargetFilterRange(), maxCount);
        // The end entity goes first so that a small maxCount can't fill up with others on the way.
        // It is tested even if it lies outside the searched well.
        collector.Test(endEntity, inside);
        Entity* well = GravityWellOf(wellEntity);
        // The well is considered only as the source, and not when it is also the end entity, which
        // would add it twice.
        if (well == source && well != endEntity)
        {
            collector.Test(well, inside);
        }
        EntityList candidates;
        WellChildren(well, candidates);
        for (Entity* candidate : candidates)
        {
            // The end entity was tested first; it is one target, not two.
            if (candidate != endEntity)
            {
                collector.Test(candidate, inside);
            }
        }
    }

    // Linked craft are the fighters of the entity's squads and the cargo ships of its trade port
    // and refinery. The entity acts as targetter and range check entity, and its own player owner
    // is used for the ownership test. Results are appended to whatever the list already holds.
    void TargetFilter::GetValidLinkedTargets(EntityList& targets, const Entity* entity) const
    {
        if (entity == nullptr)
        {
            return;
        }
        Collector collector(*this, targets, IPlayerOwned::GetEntityPlayerOwner(entity), entity, entity,
                            TargetFilterRange(), -1);
        // This test must stay ahead of the loop, which uses the squad owner interface without a
        // null check.
        if (ISquadOwner::EntityHasSquads(entity))
        {
            for (Entity* squad : entity->GetISquadOwnerPtr()->GetSquads())
            {
                // Empty places in the squad list and entries that are no squads are passed over.
                const ISquad* squadPart = squad != nullptr ? squad->GetISquadPtr() : nullptr;
                if (squadPart == nullptr)
                {
                    continue;
                }
                for (Entity* fighter : squadPart->GetFighters())
                {
                    collector.Test(fighter, EVERYWHERE);
                }
            }
        }
        if (const ITradePort* port = entity->GetITradePortPtr())
        {
            for (Entity* ship : port->GetCargoShipController().GetCargoShips())
            {
                collector.Test(ship, EVERYWHERE);
            }
        }
        // Not an alternative to the trade port: an entity with both interfaces contributes the
        // ships of both.
        if (const IRefinery* refinery = entity->GetIRefineryPtr())
        {
            for (Entity* ship : refinery->GetCargoShipController().GetCargoShips())
            {
                collector.Test(ship, EVERYWHERE);
            }
        }
    }
}
