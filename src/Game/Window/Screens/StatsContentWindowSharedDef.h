#pragma once
// The look every page of the statistics screen shares: where the statistic
// list, the three axis labels, the graph and the player buttons go
// (relative to the page), how far the lines of successive players are
// shifted, and the brushes under and over the labels and the graph. Read
// only (Write reports "false").

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class StatsContentWindowSharedDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Rectangle gameStatTypeListArea;
        unsigned int gameStatTypeListItemGap = 0;
        Rectangle minValueArea;
        Rectangle maxValueArea;
        Rectangle maxTimeArea;
        Rectangle graphArea;
        Rectangle graphBackdropArea;
        Point showPlayerButtonTopLeft;
        Point showPlayerButtonSize;
        Point showPlayerButtonStride;
        unsigned int spacingBetweenGraphLines = 0;
        BrushRef minValueUnderlay;
        BrushRef minValueOverlay;
        BrushRef maxValueUnderlay;
        BrushRef maxValueOverlay;
        BrushRef maxTimeUnderlay;
        BrushRef maxTimeOverlay;
        BrushRef graphUnderlay;
        BrushRef graphOverlay;
    };
}
