#pragma once
// The interface's brush animations: looping flip-books of skin brushes cut
// from one texture each (tab attention markers, button overlays, the coin
// drop...). Load reads "BrushAnimation.brushanimations" from the "Window"
// data folder, one sub-object per BrushAnimationType, and builds one Brush
// per frame; GetCurrentFrameBrush steps an animation's clock and gives the
// brush of its current frame.
//
// Clocks. Each animation has one clock, shared by every window that shows
// it. The front end's indicators (TabWindowActiveButtonIndicator to
// PlayerSetupReadyToStartFalse) run on real time, the rest on game time, so
// they stop while the game is paused. A call steps at most one frame,
// however long ago the last step was; a clock that went back (a new game)
// shows frame 0 again.
//
// Limits. An animation with no frames gives no brush, one with no frame
// rate never steps, and at most MAX_FRAMES frames are built whatever the
// file asks (the rest is reported), so no file makes it build an unbounded
// number of brushes.
//
// Textures. Every frame brush holds one use of its texture per state; Clear
// gives them all back and must run before the system goes (the game's
// shut-down, and before each reload).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Game/Window/BrushAnimationType.h"

namespace Kvar
{
    class Archive;

    class BrushAnimationSystem
    {
    public:
        static constexpr unsigned int MAX_FRAMES = 1024;

        class BrushAnimationInfo : public Archivable
        {
        public:
            BrushAnimationInfo() = default;
            virtual ~BrushAnimationInfo() = default;

            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            unsigned int numFrames = 0;
            FixedString<256> textureName;
            Point startTopLeft;
            unsigned int width = 0;
            unsigned int height = 0;
            unsigned int numPerRow = 0;
            unsigned int horizontalStride = 0;
            unsigned int verticalStride = 0;
            unsigned int framesPerSecond = 0;
            // The clock, never stored.
            float lastFrameTime = 0.0f;
            int currentFrame = 0;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        using AnimationFrameBrushes = DynamicArray<Brush>;

        BrushAnimationSystem() = default;
        // Reports frames that were never cleared, and gives their textures back.
        ~BrushAnimationSystem();
        BrushAnimationSystem(const BrushAnimationSystem&) = delete;
        BrushAnimationSystem& operator=(const BrushAnimationSystem&) = delete;

        // Reads the file (a miss is reported; a file that fails part way
        // leaves every animation as it was) and builds the frames of every
        // animation from what it then holds.
        void Load();
        // The 15 sub-objects; false, nothing changed, when the read failed.
        bool ReadInfos(Archive& archive);
        void WriteInfos(Archive& archive);
        // Gives back every frame brush and its textures.
        void Clear();

        // The brush of the animation's frame after stepping its clock; NULL
        // for an animation without frames or a type outside the table. Valid
        // until the next Clear or Load.
        const Brush* GetCurrentFrameBrush(BrushAnimationType::Enum type);

        const BrushAnimationInfo& GetInfo(BrushAnimationType::Enum type) const { return m_Infos[type]; }
        const AnimationFrameBrushes& GetFrames(BrushAnimationType::Enum type) const { return m_Frames[type]; }

    private:
        void BuildFrames(int type);
        static void ReleaseFrames(AnimationFrameBrushes& frames);

        FixedArray<BrushAnimationInfo, BrushAnimationType::EnumSize> m_Infos;
        FixedArray<AnimationFrameBrushes, BrushAnimationType::EnumSize> m_Frames;
    };
}
