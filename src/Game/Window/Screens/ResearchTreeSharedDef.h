#pragma once
// What every research field page shares (the research screen's
// "treeSharedDef"): where a block's picture goes ("basicTreeDef"), the fleet
// page's slot picture and value rows ("fleetTreeDef"), one arrow brush per
// arrow type under the type's name ("arrowBrushes"), and the tier
// indicator's start and step in pixels. Read only.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/Screens/ResearchArrowType.h"

namespace Kvar
{
    class ResearchTreeSharedDef final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The fleet page's blocks: a slot picture framed by a backdrop and an
        // overlay, then value rows (slots now and at the next level, upkeep).
        // Areas are relative to the block; a row's own areas to the row.
        class FleetTreeDef final : public Archivable
        {
        public:
            enum Value
            {
                CurrentCapitalShipMaxSlots,
                NextCapitalShipMaxSlots,
                CurrentShipMaxSlots,
                NextShipMaxSlots,
                CurrentUpkeep,
                NextUpkeep,
                ValueCount,
            };

            // What every value row shares ("valueSharedDef").
            class ValueSharedDef final : public Archivable
            {
            public:
                void Read(Archive& archive) override;
                void Write(Archive& archive) override;

                Rectangle labelArea{};
                Rectangle valueArea{};
                Rectangle iconArea{};
                int labelFont = -1;
                int valueFont = -1;
                BrushRef backdrop;
                BrushRef overlay;
            };

            // One row: where it sits, its icon and its label.
            class ValueSpecificDef final : public Archivable
            {
            public:
                void Read(Archive& archive) override;
                void Write(Archive& archive) override;

                Rectangle area{};
                BrushRef icon;
                FixedString<256> labelStringId;
            };

            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle pictureBackdropArea{};
            Rectangle pictureArea{};
            BrushRef pictureBackdrop;
            BrushRef pictureOverlay;
            ValueSharedDef valueSharedDef;
            FixedArray<ValueSpecificDef, ValueCount> values;
        };

        Point pictureTopLeft{};
        FleetTreeDef fleetTreeDef;
        FixedArray<BrushRef, ResearchArrowType::Count> arrowBrushes;
        unsigned int tierStartOffset = 0;
        unsigned int tierStride = 0;
    };
}
