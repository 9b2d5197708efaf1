#pragma once
// Decides, once per computer-player step, which threatened planets get a mine field, and starts one
// mission per new target through the player's MissionManagement.

namespace Kvar
{
    class Entity;

    // Neutral until the mission-target managers (A7): no mission is started.
    class MinesMissionManager
    {
    public:
        explicit MinesMissionManager(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Update() {}
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
