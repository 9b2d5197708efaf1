#pragma once
// The resource asteroid part: which resource it holds, its names, at most
// two mesh variants (more in a file are reported, read past and dropped) and
// how near and far from its planet it may be placed. Both placement offsets
// must not be negative (checked after reading).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/Support/Resource.h"

namespace Kvar
{
    class IResourceAsteroidDef : public Archivable
    {
    public:
        static constexpr int MAX_MESH_NAMES = 2;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Files always hold the resource and both offsets.
        Resource::Enum resource = Resource::Invalid;
        BrushRef hudIcon;
        BrushRef smallHudIcon;
        BrushRef infoCardIcon;
        BrushRef mainViewIcon;
        BrushRef picture;
        FixedVector<FixedString<256>, MAX_MESH_NAMES> meshNames;
        FixedString<256> nameStringID;
        FixedString<256> descStringID;
        float nearPlacementDistOffset = 0.0f;
        float farPlacementDistOffset = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
