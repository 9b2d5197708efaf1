#pragma once
// The visibility pass's flat copy of the galaxy's potentially-visible list:
// each entity with a render part, in the list's order, with the parts and
// kinds the pass asks of it every frame. The entities lie scattered over the
// heap, so walking them and asking each for its parts is most of a pass's
// waiting; the copy is read front to back.
//
// Invariant: the copy is the list as it was when the sensor system's stamp
// (SensorSystem::GetPotentiallyVisibleStamp) had the value kept here. The
// sensor system changes the stamp with every change of the list (its rebuild,
// a launched fighter, a released entity), and no two lists share a stamp, so
// Refresh lists again exactly when the copy may be stale, and a copy is
// never read for another galaxy's list. An entity's parts and kinds are
// fixed by its class, so nothing else can make a record stale.

#include <cstdint>
#include <vector>

namespace Kvar
{
    class Entity;
    class IBuildOverTime;
    class IChild;
    class IFleetMember;
    class IMainViewIcon;
    class IMesh;
    class IRender;
    class ISpatial;
    class SensorSystem;

    class VisibilityDrawables
    {
    public:
        enum Kind : uint8_t
        {
            Star = 1,
            Planet = 2,
            Squad = 4,
            OrbitBody = 8,
            Child = 16,
        };

        // An entity the pass draws from, with its parts (each but the render
        // part may be NULL).
        struct Drawable
        {
            Entity* entity;
            IRender* render;
            const ISpatial* spatial;
            IMainViewIcon* icon;
            const IMesh* mesh;
            const IBuildOverTime* build;
            const IFleetMember* fleetMember;
            // Only ever prefetched: the icon rule walks up from it.
            const IChild* child;
            // Where the spatial part's position lay when the copy was made:
            // only ever prefetched (a squad's or a debris' basis may move),
            // the walks read the position through the part.
            const void* positionHint;
            uint8_t kinds;

            bool Is(Kind kind) const { return (kinds & kind) != 0; }
        };

        // The render part may be NULL (the rules' answers for any entity).
        static Drawable Of(Entity& entity, IRender* render);

        // Lists the sensor system's potentials again unless the copy is of
        // its current stamp. Allocates only when the list outgrows the copy.
        void Refresh(const SensorSystem& sensors);
        // Drops the copy (its storage stays): the next Refresh lists again.
        void Forget();

        const std::vector<Drawable>& Get() const { return m_Drawables; }

    private:
        std::vector<Drawable> m_Drawables;
        // 0: nothing listed (the sensor systems' stamps start at 1).
        uint64_t m_Stamp = 0;
    };
}
