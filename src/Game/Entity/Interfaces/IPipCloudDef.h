#pragma once
// The pip cloud part: which cloud a pip cloud entity is, where its main-view
// icons sit and how many entities it shows there.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/Support/PipCloudType.h"

namespace Kvar
{
    class IPipCloudDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        PipCloudType::Enum pipCloudType = PipCloudType::Invalid;
        BrushRef empireWindowPipIcon;
        Rectangle mainViewIconAreaOffsetFromCenter{};
        BrushRef mainViewOverlay;
        BrushRef mainViewOverlayUnderCursor;
        unsigned int mainViewIconMaxEntityCount = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
