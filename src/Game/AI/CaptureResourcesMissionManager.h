#pragma once
// Decides, once per computer-player step, which planets to capture resources on, and starts one
// mission per new target through the player's MissionManagement.

namespace Kvar
{
    class Entity;

    // Neutral until the mission-target managers (A7): no mission is started.
    class CaptureResourcesMissionManager
    {
    public:
        explicit CaptureResourcesMissionManager(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Update() {}
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
