/*
 * Answers for one ship factory what the notes in TargetHolders need to know: whether it rallies at
 * an entity, and which entities it rallies at. Both answers come from its rally points, one per
 * normal player. Dropping a target visits the factories noted for it and has each clear its points
 * there.
 */
#include "Game/Galaxy/RallyTargetHolders.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Player/PerPlayerArray.h"

namespace Kvar
{
    namespace
    {
        bool RalliesAt(const Entity& factory, const Entity& target)
        {
            const IShipBuilder* builder = factory.GetIShipBuilderPtr();
            // The builder test stands in the loop condition, so an entity that builds no ships
            // answers false without asking for a rally point.
            for (int player = 0; builder != nullptr && player < MAX_NORMAL_PLAYERS; ++player)
            {
                const IShipBuilder::RallyPointInfo* rally = builder->GetRallyPoint(player);
                if (rally != nullptr && rally->rallyTarget == &target)
                {
                    return true;
                }
            }
            return false;
        }

        void DropRallyPoints(Entity& factory, Entity& target)
        {
            if (IShipBuilder* builder = factory.GetIShipBuilderPtr())
            {
                builder->ClearRallyPointsTo(target);
            }
        }

        void NoteRallyTargets(Entity& factory, TargetHolders& notes)
        {
            const IShipBuilder* builder = factory.GetIShipBuilderPtr();
            for (int player = 0; builder != nullptr && player < MAX_NORMAL_PLAYERS; ++player)
            {
                if (const IShipBuilder::RallyPointInfo* rally = builder->GetRallyPoint(player))
                {
                    // Players whose points share a target each pass it here, so the same pair may
                    // be noted more than once.
                    notes.Note(factory, rally->rallyTarget);
                }
            }
        }
    }

    RallyTargetHolders::RallyTargetHolders(const Galaxy& galaxy, EntityType::Enum type)
        : m_Holders(galaxy, type, &RalliesAt, &NoteRallyTargets)
    {
    }

    void RallyTargetHolders::DropTarget(Entity& target) { m_Holders.Visit(target, false, &DropRallyPoints); }
}
