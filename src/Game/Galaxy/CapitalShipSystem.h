#pragma once
// Steps every capital ship of the galaxy (its CapitalShip list, in order):
// scuttling, the mesh of its level, and a purchased level once paid in full.
// It saves nothing; the galaxy's save holds it as an empty object.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class Galaxy;

    class CapitalShipSystem : public Archivable
    {
    public:
        explicit CapitalShipSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        virtual ~CapitalShipSystem() = default;
        CapitalShipSystem(const CapitalShipSystem&) = delete;
        CapitalShipSystem& operator=(const CapitalShipSystem&) = delete;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        void Update();

    private:
        Galaxy& m_Galaxy;
    };
}
