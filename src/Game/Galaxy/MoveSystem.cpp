/*
 * Keeps movers' queues free of segments aiming at an entity that left the galaxy or can no longer
 * be targeted. Targets are noted when a mover joins, when a segment is queued and once after a
 * load; a removal or a lost targetability then visits the holders through the callbacks below. The
 * queues themselves stay in the entities' move parts.
 */
#include "Game/Galaxy/MoveSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"

namespace Kvar
{
    namespace
    {
        bool MoverAimsAt(const Entity& mover, const Entity& target)
        {
            return mover.GetIMovePtr()->HoldsTarget(&target);
        }

        void MoverDropsSegmentsAt(Entity& mover, Entity& target)
        {
            mover.GetIMovePtr()->RemoveMoveSegmentsWithTarget(&target);
        }

        void MoverStopsOrDropsSegmentsAt(Entity& mover, Entity& target)
        {
            // A mover can be the lost target itself: its own queue is stopped first, then it goes
            // through the same drop as the others.
            if (&mover == &target)
            {
                mover.GetIMovePtr()->Stop();
            }
            MoverDropsSegmentsAt(mover, target);
        }

        void NoteMoverTargets(Entity& mover, TargetHolders& notes)
        {
            // A segment can hold two different targets, and both are noted.
            for (const IMove::MoveSegment& segment : mover.GetIMovePtr()->GetMoveSegments())
            {
                notes.Note(mover, segment.m_target);
                notes.Note(mover, segment.m_collisionTarget);
            }
        }
    }

    MoveSystem::MoveSystem() : m_Holders(m_MoveEntityList, &MoverAimsAt, &NoteMoverTargets) {}

    MoveSystem::~MoveSystem()
    {
        VerifyText(m_MoveEntityList.Size() == 0, u"m_MoveEntityList.Size() == 0");
    }

    void MoveSystem::AddEntity(Entity& entity)
    {
        m_MoveEntityList.PushBack(entity);
        m_Holders.NoteHeld(entity);
    }

    void MoveSystem::NoteTarget(Entity& mover, const Entity* target)
    {
        // The call is static, so the system is reached through the mover's galaxy; a missing link
        // on the way ends it with nothing noted.
        const Galaxy* galaxy = target != nullptr ? mover.GetGalaxy() : nullptr;
        if (GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr)
        {
            systems->moves.m_Holders.Note(mover, target);
        }
    }

    void MoveSystem::PostLoad() { m_Holders.NoteEveryHolder(); }

    void MoveSystem::RemoveEntity(Entity& entity)
    {
        if (IMove* move = entity.GetIMovePtr())
        {
            // A mover that is not listed keeps its queue.
            if (m_MoveEntityList.Contains(entity))
            {
                move->ClearForReleasedOwner(&entity);
                m_MoveEntityList.Erase(entity);
            }
        }
        if (entity.GetISpatialPtr() != nullptr)
        {
            m_Holders.Visit(entity, false, &MoverDropsSegmentsAt);
        }
    }

    void MoveSystem::OnEntityLostTargetability(Entity& entity)
    {
        m_Holders.Visit(entity, true, &MoverStopsOrDropsSegmentsAt);
    }
}
