#pragma once
// How the empire window lays out pip clouds: read with the empire window's
// definition, never written (nothing in the system writes that file).

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class PipCloudEmpireWindowRenderDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        // Reports and writes nothing.
        void Write(Archive& archive) override;

        Point pipRootOffset{};
        Point pipSize{};
        unsigned int pipSpacing = 0;
        Point borderSize{};
        unsigned int minHPips = 0;
        unsigned int maxVPips = 0;
        BrushRef cloudBackdropCursorOver;
        BrushRef cloudBackdropSelected;
    };
}
