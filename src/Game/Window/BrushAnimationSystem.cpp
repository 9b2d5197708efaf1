/*
 * Turns the stored description of each brush animation into a row of ready brushes and picks the
 * one to show now. Load fills m_Infos from the file and then has BuildFrames cut m_Frames from it,
 * entry by entry under the same type index. GetCurrentFrameBrush later advances the clock kept in
 * m_Infos but takes its frame count from m_Frames, since the built count may be lower than the one
 * asked for. Texture uses are taken in BuildFrames and given back through ReleaseFrames, which
 * Clear, a rebuild and the destructor share.
 */
#include "Game/Window/BrushAnimationSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"

#include <algorithm>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* FILE_NAME = u"BrushAnimation.brushanimations";

        // As the skin brushes take theirs: full quality, never in the background.
        const FileTexture::LoadParams FRAME_TEXTURE_PARAMS{false, -1, TextureQuality::Highest};

        FixedString<128> GetLabel(int type)
        {
            // The type indexes NAMES unchecked, so callers must pass a value from 0 to EnumSize -
            // 1. PirateRaidWarning, for example, gives "animation-PirateRaidWarning".
            FixedString<128> label;
            String::Format(label, u"animation-%s", BrushAnimationType::NAMES[type]);
            return label;
        }

        // The front end's indicators run while the game time stands still.
        bool RunsOnRealTime(int type)
        {
            // This is a range test on enum order: a type inserted between these two in the list
            // moves to real time as well, and reordering the list can change an animation's clock.
            return type >= BrushAnimationType::TabWindowActiveButtonIndicator &&
                   type <= BrushAnimationType::PlayerSetupReadyToStartFalse;
        }

        // Frame positions come from a file and may be anything: they are
        // stepped in 64 bits and only the box handed to the brush is clamped.
        int ToInt(int64_t value)
        {
            return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
        }
    }

    // Read and Write share this one list, so the stored names and their order cannot drift apart.
    // lastFrameTime and currentFrame are left out, which lets a reload keep a running clock.
    template <class IO>
    void BrushAnimationSystem::BrushAnimationInfo::Transfer(IO& io)
    {
        io.UnsignedInt(u"numFrames", numFrames);
        io.String(u"textureName", textureName);
        io.IntPoint(u"startTopLeft", startTopLeft);
        io.UnsignedInt(u"width", width);
        io.UnsignedInt(u"height", height);
        io.UnsignedInt(u"numPerRow", numPerRow);
        io.UnsignedInt(u"horizontalStride", horizontalStride);
        io.UnsignedInt(u"verticalStride", verticalStride);
        io.UnsignedInt(u"framesPerSecond", framesPerSecond);
    }

    void BrushAnimationSystem::BrushAnimationInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BrushAnimationSystem::BrushAnimationInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    BrushAnimationSystem::~BrushAnimationSystem()
    {
        for (AnimationFrameBrushes& frames : m_Frames)
        {
            // VerifyText hands back the condition, so leftover frames are both reported and
            // released here.
            if (!VerifyText(frames.Size() == 0, u"frames.Size() == 0"))
            {
                ReleaseFrames(frames);
            }
        }
    }

    bool BrushAnimationSystem::ReadInfos(Archive& archive)
    {
        // Read into a copy: a file that fails part way leaves every
        // animation (and its clock) as it was.
        FixedArray<BrushAnimationInfo, BrushAnimationType::EnumSize> infos(m_Infos);
        for (int type = 0; type < BrushAnimationType::EnumSize; ++type)
        {
            archive.ReadObject(GetLabel(type).Get(), infos[type]);
        }
        // One check after the loop covers all the reads, so nothing is committed unless every
        // animation was read.
        if (archive.HasReadFailed())
        {
            return false;
        }
        // The copy started from m_Infos and reading does not touch the clocks, so each animation
        // goes on from its current frame.
        m_Infos = infos;
        return true;
    }

    void BrushAnimationSystem::WriteInfos(Archive& archive)
    {
        for (int type = 0; type < BrushAnimationType::EnumSize; ++type)
        {
            archive.WriteObject(GetLabel(type).Get(), m_Infos[type]);
        }
    }

    void BrushAnimationSystem::Load()
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FixedString<260> path;
        if (dataFiles != nullptr && archives != nullptr &&
            dataFiles->FindDataFile(g_Core.GetDirectoryPath(Directories::Index::Window).Get(), path, FILE_NAME,
                                    true))
        {
            FileArchive* archive = archives->OpenForRead(path.Get(), false);
            if (archive != nullptr)
            {
                // The result can be ignored: after a failed read m_Infos still holds the earlier
                // values, and the frames are built from those. The archive is closed either way.
                ReadInfos(*archive);
                archives->CloseArchive(archive);
            }
        }
        // Runs even when no file was found. On a first load the infos then still have numFrames 0,
        // and every animation ends up without frames.
        for (int type = 0; type < BrushAnimationType::EnumSize; ++type)
        {
            BuildFrames(type);
        }
    }

    void BrushAnimationSystem::ReleaseFrames(AnimationFrameBrushes& frames)
    {
        for (Brush& brush : frames)
        {
            // Textures go back while the brushes still exist; the size is reset only afterwards.
            // Pointers from GetCurrentFrameBrush are dead from then on.
            brush.ReleaseTextures();
        }
        frames.SetSize(0);
    }

    void BrushAnimationSystem::Clear()
    {
        for (AnimationFrameBrushes& frames : m_Frames)
        {
            ReleaseFrames(frames);
        }
    }

    void BrushAnimationSystem::BuildFrames(int type)
    {
        const BrushAnimationInfo& info = m_Infos[type];
        AnimationFrameBrushes& frames = m_Frames[type];
        // A load without a Clear before it would otherwise drop the old
        // frames with their texture uses still held.
        ReleaseFrames(frames);
        unsigned int frameCount = info.numFrames;
        if (frameCount > MAX_FRAMES)
        {
            ReportError(u"Brush animation '%s' asks for %u frames; only the first %u are built.\n",
                        BrushAnimationType::NAMES[type], frameCount, MAX_FRAMES);
            // Only the local count is cut; info.numFrames keeps what the file asked for, so code
            // that indexes the frames must use frames.Size().
            frameCount = MAX_FRAMES;
        }
        frames.SetSize(int(frameCount));
        // An animation without frames returns before the lookup and so needs no texture.
        if (frameCount == 0)
        {
            return;
        }
        // One lookup by name; every state of every frame then takes a use of
        // the same texture.
        FileTexture* texture = g_TextureSystem.GetFileTexture(info.textureName.Get(), FRAME_TEXTURE_PARAMS);
        // Frames are laid out row by row. With a start of (0, 0), numPerRow 4, horizontalStride 32
        // and verticalStride 40, frames 0 to 3 sit at x 0, 32, 64 and 96 with y 0, and frame 4 at
        // (0, 40).
        int64_t x = info.startTopLeft.x;
        int64_t y = info.startTopLeft.y;
        unsigned int column = 0;
        for (Brush& brush : frames)
        {
            const Rectangle pixelBox(ToInt(x), ToInt(y), ToInt(x + info.width), ToInt(y + info.height));
            for (Brush::StateInfo& state : brush.states)
            {
                // A state that already has a texture gives up its use before the pointer is
                // overwritten.
                if (state.texture != nullptr)
                {
                    g_TextureSystem.ReleaseTexture(state.texture);
                }
                state.texture = g_TextureSystem.AddReference(texture);
                state.pixelBox = pixelBox;
                state.ComputeTexturePieces(brush.stretchMargins);
            }
            x += info.horizontalStride;
            ++column;
            // With numPerRow 0 this holds after every frame, so the frames form a single column.
            if (column >= info.numPerRow)
            {
                y += info.verticalStride;
                x = info.startTopLeft.x;
                column = 0;
            }
        }
        // Gives back the use taken by the lookup. It comes after the loop so that the texture
        // stays held until the states have their own uses.
        g_TextureSystem.ReleaseTexture(texture);
    }

    const Brush* BrushAnimationSystem::GetCurrentFrameBrush(BrushAnimationType::Enum type)
    {
        if (!Verify(type >= 0 && type < BrushAnimationType::EnumSize))
        {
            return nullptr;
        }
        BrushAnimationInfo& info = m_Infos[type];
        AnimationFrameBrushes& frames = m_Frames[type];
        // Besides giving no brush, this keeps the modulo below from dividing by zero.
        if (frames.Size() == 0)
        {
            return nullptr;
        }
        const float now = RunsOnRealTime(type) ? g_TimeSystem.GetRealTime() : float(g_TimeSystem.GetGameSeconds());
        const float elapsed = now - info.lastFrameTime;
        // The clock ran backwards, so the old step time is useless: without this reset the
        // animation would stand still until the time caught up with it.
        if (elapsed < 0.0f)
        {
            info.currentFrame = 0;
            info.lastFrameTime = now;
        }
        else if (info.framesPerSecond > 0 && elapsed > 1.0f / float(info.framesPerSecond))
        {
            // The step time becomes now, not the old time plus one period, so missed frames are
            // dropped. At 10 frames per second a call 0.35 seconds after the last step moves one
            // frame, and the next step needs more than another 0.1 seconds.
            info.lastFrameTime = now;
            info.currentFrame = (info.currentFrame + 1) % frames.Size();
        }
        // The frames may have been rebuilt fewer since the clock last stepped.
        if (info.currentFrame < 0 || info.currentFrame >= frames.Size())
        {
            info.currentFrame = 0;
        }
        return &frames[info.currentFrame];
    }
}
