#pragma once
// Write access to an entity's basis (the one ISpatial reads): the motion
// code moves and turns entities through it. A caller that changes the
// position normalises it into its sector.

namespace Kvar
{
    class GalaxyBasis;

    class ISpatialModification
    {
    public:
        virtual ~ISpatialModification() = default;
        virtual GalaxyBasis& GetModifiableBasis() = 0;
    };
}
