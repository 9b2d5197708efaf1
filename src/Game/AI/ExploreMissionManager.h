#pragma once
// Decides, once per computer-player step, how many planets to explore, and starts one
// mission per new target through the player's MissionManagement.

namespace Kvar
{
    class Entity;

    // Neutral until the mission-target managers (A7): no mission is started.
    class ExploreMissionManager
    {
    public:
        explicit ExploreMissionManager(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Update() {}
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
