#pragma once
// How close the camera may come to an entity: its spatial radius times
// "minZoomDistanceMult". The default belongs to the record that holds the
// part (1.25 for a capital ship, 2.0 for a planet module, ...), so the part
// is always constructed with it.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IUserInterfaceDef : public Archivable
    {
    public:
        explicit IUserInterfaceDef(float minZoomDistanceMult) : m_MinZoomDistanceMult(minZoomDistanceMult) {}

        float GetMinZoomDistanceMult() const { return m_MinZoomDistanceMult; }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        float m_MinZoomDistanceMult;
    };
}
