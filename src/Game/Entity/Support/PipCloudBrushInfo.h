#pragma once
// How the pip clouds of one type are drawn in the main view: the number of
// segments of the pip ring, the layout the segment brushes are cut from, the
// brushes and each segment's offset. The game owns one record per
// PipCloudType and fills the drawn types (Modules, FriendlyShips,
// EnemyShips) from "PipCloudBrush.brushlayout" in the data folder "Window";
// Planets is never drawn there and keeps an empty record.
//
// The records hold texture uses through their brushes: ReleaseBrushes gives
// them back (at the game's shut-down and before a reload).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushLayout.h"
#include "Engine/Window/SetupBrushCallback.h"
#include "Game/Entity/Support/PipCloudType.h"

namespace Kvar
{
    class PipCloudBrushInfo : public Archivable
    {
    public:
        using Records = FixedArray<PipCloudBrushInfo, PipCloudType::EnumSize>;

        // Lets the layout fill the segment brushes.
        class PipCloudSetupBrushCallback : public SetupBrushCallback
        {
        public:
            explicit PipCloudSetupBrushCallback(DynamicArray<Brush>* brushes) : m_pBrushes(brushes) {}
            int GetBrushCount() override { return m_pBrushes->Size(); }
            Brush* GetBrush(int index) override;

        private:
            DynamicArray<Brush>* m_pBrushes;
        };

        PipCloudBrushInfo() = default;
        PipCloudBrushInfo(const PipCloudBrushInfo&) = delete;
        PipCloudBrushInfo& operator=(const PipCloudBrushInfo&) = delete;
        ~PipCloudBrushInfo();

        // "segmentCount" (bounded by the offsets the rest of the file can
        // hold), "segmentLayout", then one "segmentOffset" per segment. The
        // brushes held before are given back first.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Every segment brush gives back its textures; the offsets are
        // discarded (their count stays), as does the segment count.
        void ReleaseSegmentBrushes();

        // Reads the layout file into the drawn types' records; a missing or
        // unreadable file leaves the records as they are.
        static void LoadLayout(Records& records);
        static void ReleaseBrushes(Records& records);

        int segmentCount = 0;
        BrushLayout segmentLayout;
        DynamicArray<Brush> segmentBrushes;
        DynamicArray<Point> segmentOffsets;
    };
}
