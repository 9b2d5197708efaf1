#pragma once
// The saved copy of one mesh point's orientation and position, as the
// bomb-planet and squad-owner parts of an entity give it for their effect
// and hangar points: "rot", then "pos".

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class MeshPoint;

    class PointInfo : public Archivable
    {
    public:
        PointInfo() = default;
        explicit PointInfo(const MeshPoint& point);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Matrix33 rot;
        Vector3 pos;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
