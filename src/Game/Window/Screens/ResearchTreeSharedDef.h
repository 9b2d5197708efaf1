#pragma once
// What every research field page shares (the research screen's
// "treeSharedDef"): where a block's picture goes ("basicTreeDef"), one arrow
// brush per arrow type under the type's name ("arrowBrushes"), and the tier
// indicator's start and step in pixels. Read only.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/Screens/ResearchArrowType.h"

namespace Kvar
{
    class ResearchTreeSharedDef final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Point pictureTopLeft{};
        FixedArray<BrushRef, ResearchArrowType::Count> arrowBrushes;
        unsigned int tierStartOffset = 0;
        unsigned int tierStride = 0;
    };
}
