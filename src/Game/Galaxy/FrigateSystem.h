#pragma once
// Steps every frigate of the galaxy (its Frigate list, in order): scuttling,
// then the mesh of its level. It saves nothing; the galaxy's save holds it
// as an empty object.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class Galaxy;

    class FrigateSystem : public Archivable
    {
    public:
        explicit FrigateSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        virtual ~FrigateSystem() = default;
        FrigateSystem(const FrigateSystem&) = delete;
        FrigateSystem& operator=(const FrigateSystem&) = delete;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        void Update();

    private:
        Galaxy& m_Galaxy;
    };
}
