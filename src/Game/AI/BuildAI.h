#pragma once
// A computer player's spending: what it builds, upgrades and researches,
// each on its own timer against game time. Its keys go straight into the
// computer player's record (no sub-object of their own).

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    // Neutral until the build AI (A6): nothing is built, no key is saved, the checksum is 0.
    class BuildAI : public Archivable
    {
    public:
        explicit BuildAI(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        void OnGalaxyCreated() {}
        void Update() {}
        uint32_t GetCheckSum() const { return 0; }
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
