#pragma once
// A computer player's missions: it makes them, runs them once per AI step in
// priority order, and finishes and releases them.
//
// Update sorts the list (stable, IMission::IsBefore), then walks it: a done
// mission is removed, any other is updated, and one that finished in its
// update is removed in the same pass. Removing finishes a mission that is
// still running (a done one is not finished again), resets its owner, source,
// priority and target, and releases its entity through the galaxy.
//
// Saved: "Missions", a sub-object holding the list as "numEntities" and one
// ID per mission. IDs that resolve to no entity are reported by the loader
// and dropped by PostLoad.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/AIAttackType.h"
#include "Game/Entity/Support/MissionType.h"

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class IMission;

    class MissionManagement : public Archivable
    {
    public:
        // The owner is the player entity whose missions these are.
        explicit MissionManagement(Entity* owner = nullptr) : m_pOwner(owner) {}
        virtual ~MissionManagement();
        MissionManagement(const MissionManagement&) = delete;
        MissionManagement& operator=(const MissionManagement&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Entity* GetOwner() const { return m_pOwner; }
        void SetOwner(Entity* owner) { m_pOwner = owner; }
        const EntityList& GetMissions() const { return m_Missions; }

        // A new mission of the definition, appended, owned by the owner, not
        // started; NULL (reported) when the galaxy cannot make it.
        Entity* CreateMission(const EntityDefName& definitionName, Entity* target, int sourcePlayerIndex,
                              float priority);
        // Each creates and starts one mission of its kind.
        Entity* StartAttackPlanetMission(Entity* target, AIAttackType::Enum attackType, int sourcePlayerIndex,
                                         bool isTargetFixed);
        Entity* StartOwnAttackPlanetMission(AIAttackType::Enum attackType, Entity* target);
        Entity* StartBuildMinesMission(Entity* target);
        Entity* StartFosterRelationshipsMission(Entity* target);
        Entity* StartExploreMission();
        // sourcePlayerIndex -1 runs the raid for the owner.
        Entity* StartRaidMission(int sourcePlayerIndex, Entity* target, Entity* returnPlanet, bool isPirateQuest);

        void Update();
        // Finishes (when still running) and releases one mission; the
        // iterator past it.
        EntityList::Iterator RemoveMission(Entity& mission);
        void ReleaseAllMissions();

        // An entity leaves the galaxy: it leaves every roster and target.
        // Inline for the many players that have no mission.
        void OnEntityRemoved(Entity& entity)
        {
            if (!m_Missions.IsEmpty())
            {
                ForgetRemovedEntity(entity);
            }
        }
        void ClearTarget(const Entity& entity);

        // The first mission of the type aimed at the target (NULL for none).
        Entity* FindMission(const Entity* target, MissionType::Enum missionType) const;
        void CollectMissions(EntityList& out, MissionType::Enum missionType) const;
        // How many CollectMissions would list.
        int CountMissions(MissionType::Enum missionType) const;
        void CollectAttackMissions(EntityList& out, AIAttackType::Enum attackType) const;
        // Finishes every attack mission of the type whose target is not
        // listed; the next Update removes them.
        void FinishAttackMissionsNotTargeting(AIAttackType::Enum attackType, const EntityList& targets);

        // At most the first 21 missions' debug lines, a quarter of the
        // screen from the left.
        void RenderDebug() const;

        // After a load's fix-ups: IDs that found no entity go, and the
        // missions learn whose they are.
        void PostLoad();

    private:
        void ForgetRemovedEntity(Entity& entity);
        int GetOwnerIndex() const;
        // Creates and starts a mission for the owner itself.
        Entity* StartOwnMission(const char16_t* definitionName, Entity* target, float priority);

        Entity* m_pOwner;
        EntityList m_Missions;
    };
}
