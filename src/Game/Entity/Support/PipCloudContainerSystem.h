#pragma once
// The galaxy's pip cloud refill: it makes the one hyperspace node (an
// "EmpireWindowNode" entity holding the clouds of the ships in hyperspace) at
// the galaxy's start-up and, after every visibility update of the sensors,
// refills every orbit body's clouds and the node's with what the local
// player may see: planets into their star's Planets cloud, the other
// children of the orbit bodies he detects (all of them with full
// visibility) into their body's clouds, and the ships in hyperspace he
// detects into the node's. An entity leaving the galaxy leaves every cloud:
// the refill notes which containers it put each entity in (PipCloudNotes), so
// a leaving entity visits those alone. Only this system fills those clouds.
// While a noted container's owner is on its way out, the notes are set aside
// until the next refill and a leaving entity visits every orbit body.
//
// Saved: the node, as "hyperspaceNode".

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/PipCloudNotes.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class Galaxy;
    class PipCloudContainer;

    class PipCloudContainerSystem : public Archivable
    {
    public:
        explicit PipCloudContainerSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        virtual ~PipCloudContainerSystem() = default;
        PipCloudContainerSystem(const PipCloudContainerSystem&) = delete;
        PipCloudContainerSystem& operator=(const PipCloudContainerSystem&) = delete;

        // A second start-up is reported and keeps the node.
        void StartUp();
        void ShutDown();
        void Update();
        void OnEntityRemoved(Entity& entity);

        Entity* GetHyperspaceNode() const { return m_pHyperspaceNode; }
        // The entity's container; NULL for an entity that holds none.
        static PipCloudContainer* GetContainer(Entity& entity);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        // The node's ID (0 for none).
        uint32_t GetCheckSum() const;

    private:
        void FillPlanets();
        void FillOrbitBodies(const Entity& localPlayer);
        void FillHyperspaceNode(const Entity* localPlayer);
        void AddToCloud(PipCloudContainer& container, int type, Entity& entity);
        // Every orbit body's clouds and the node's, as when the notes are set aside.
        void RemoveFromEveryCloud(const Entity& entity);

        Galaxy& m_Galaxy;
        Entity* m_pHyperspaceNode = nullptr;
        PipCloudNotes m_Notes;
        // False from the removal of a noted container's owner to the next refill.
        bool m_AreNotesWhole = true;
    };
}
