#pragma once
// The load screen's layout, read from the "LoadScreen" window definition
// file: seven areas (integer rectangles relative to the top-left corner of
// the screen's 1024 x 768 content area), seven brushes of the on-demand set
// "LoadScreen", the hint font, the pictures to choose from, a picture that
// replaces the whole composition when it resolves, and the string IDs of the
// hints (up to 256 characters each). Both lists start empty and take memory
// only when the file holds entries.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class GameLoadingSystemDef : public WindowDef
    {
    public:
        static constexpr int TIP_SIZE = 256;

        void Read(Archive& archive) override;

        Rectangle characterArea;
        Rectangle pictureBackdropArea;
        Rectangle pictureArea;
        Rectangle tipBackdropArea;
        Rectangle tipTextArea;
        Rectangle barBackdropArea;
        Rectangle barProgressArea;
        LoadOnDemandBrushRef barBackdrop;
        LoadOnDemandBrushRef barOverlay;
        LoadOnDemandBrushRef barProgress;
        LoadOnDemandBrushRef tipBackdrop;
        LoadOnDemandBrushRef tipOverlay;
        LoadOnDemandBrushRef pictureBackdrop;
        LoadOnDemandBrushRef pictureOverlay;
        // A FontID; an unknown name is reported and leaves it invalid (-1).
        int tipTextFont = -1;
        DynamicVector<LoadOnDemandBrushRef, 1> pictureBrushes;
        LoadOnDemandBrushRef exclusivePictureBrush;
        DynamicVector<FixedString<TIP_SIZE>, 1> tips;
    };
}
