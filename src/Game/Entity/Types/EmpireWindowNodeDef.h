#pragma once
// The definition of a hyperspace node in the empire window: only the icon it
// is drawn with.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    class EmpireWindowNodeDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        BrushRef hyperspaceNodeIcon;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.SingleLine(u"hyperspaceNodeIcon", hyperspaceNodeIcon);
        }
    };
}
