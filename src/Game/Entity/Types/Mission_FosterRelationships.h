#pragma once
// The foster-relationships mission: an envoy of the owner works on the
// relationship with the player owning the target. Its route is never
// dangerous and never safe, so no envoy is taken from another such mission.
// While the roster is empty it recruits the nearest envoy frigate and sends
// it to the target; after that it holds the envoy and waits to be finished
// from outside. Saved and summed as IMission (sync-log line
// "Mission_FosterRelationships:<sum>").

#include "Game/Entity/Interfaces/IMissionFosterRelationships.h"
#include "Game/Entity/Types/MissionEntity.h"

namespace Kvar
{
    class Mission_FosterRelationshipsDef;

    class Mission_FosterRelationships final : public MissionEntity, public IMissionFosterRelationships
    {
    public:
        explicit Mission_FosterRelationships(Mission_FosterRelationshipsDef& def);
        KVAR_ENTITY_ACCESSORS(IMissionFosterRelationships)

        bool IsRouteDangerous(const Entity&, bool) const override { return false; }
        bool HasSafeRoute(const Entity&) const override { return false; }

        void UpdateMission(float dt) override;
        void StartMission() override {}
        // The envoy keeps its orders.
        void FinishMission() override { ClearRoster(); }
    };
}
