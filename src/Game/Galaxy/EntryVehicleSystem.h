#pragma once
// Steps the descent of every entry vehicle of the galaxy (its EntryVehicle
// list, in order).

namespace Kvar
{
    class Galaxy;

    class EntryVehicleSystem
    {
    public:
        explicit EntryVehicleSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        EntryVehicleSystem(const EntryVehicleSystem&) = delete;
        EntryVehicleSystem& operator=(const EntryVehicleSystem&) = delete;

        void Update();

    private:
        Galaxy& m_Galaxy;
    };
}
