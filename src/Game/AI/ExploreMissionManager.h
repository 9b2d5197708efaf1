#pragma once
// Decides, once per computer-player step, how many explore missions run: one
// per owned planet, at least 2 and at most 3. A surplus is finished from the
// front of the mission list (the next mission update removes it); a lack is
// made up with new missions without a target.

namespace Kvar
{
    class Entity;

    class ExploreMissionManager
    {
    public:
        explicit ExploreMissionManager(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Update();
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
