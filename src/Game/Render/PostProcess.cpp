/*
 * Renders the scene twice, once normally and once as a glow source, shrinks and blurs the glow
 * through a chain of smaller targets, and finishes with a last effect pass. The passes share one
 * table of render targets and their sizes, which is filled on a device reset and emptied on a
 * device loss, so callers ask IsEnabled before Render. The blur weights come from static kernel
 * functions that depend only on their arguments. The remaining code loads the tuning values, draws
 * the selection box and shows the targets for debugging.
 */
#include "Game/Render/PostProcess.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Render/TextureQuad.h"
#include "Engine/Math/Rectangle.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // Indexed by the same target numbers as m_Targets and the divisors below, so all three
        // must keep one order.
        constexpr const char16_t* TARGET_NAMES[PostProcess::TARGET_COUNT] = {
            u"m_sceneSrcTexture",        u"m_sceneDstTexture",  u"m_bloomSceneSrcTexture",
            u"m_bloomDownSampleTexture", u"m_bloomBlurHTexture", u"m_bloomBlurVTexture"};
        // The targets' size as a divisor of the back buffer's.
        constexpr int TARGET_DIVISORS[PostProcess::TARGET_COUNT] = {1, 1, 1, 4, 8, 8};
        constexpr uint32_t BLACK = 0xff000000u;
        // Used only for the sizes and bit depth that DumpTextures prints; CreateRenderTarget is
        // not given it, so changing it does not change the targets.
        constexpr int BYTES_PER_TEXEL = 4;

        // Can be null, so callers test the result before use.
        GraphicsDevice* Device() { return g_Core.GetGraphicsDevice(); }

        constexpr int NAMED_BLACK = 7;
        constexpr int NAMED_RED = 112;
        constexpr int NAMED_WHITE = 135;
        constexpr int THUMBNAIL_GAP = 10;

        // A render target seen as a texture, so that the 2-D batcher can draw it.
        class TargetView final : public Texture
        {
        public:
            // Only stores the pointer and takes no reference, so a view must not outlive the
            // target it shows.
            TargetView(DeviceTexture* target, int width, int height)
                : m_pTarget(target), m_Width(width), m_Height(height)
            {
            }
            const char16_t* GetName() const override { return u"PostProcessTarget"; }
            DeviceTexture* GetDeviceTexture() override { return m_pTarget; }
            // The device events do nothing here because PostProcess itself makes and releases the
            // targets.
            void OnDeviceCreated() override {}
            void OnDeviceDestroyed() override {}
            void OnDeviceReset() override {}
            void OnDeviceLost() override {}
            int GetWidth() const override { return m_Width; }
            int GetHeight() const override { return m_Height; }

        private:
            DeviceTexture* m_pTarget;
            int m_Width;
            int m_Height;
        };

        // One pass of an effect that is already begun, into a target.
        void DrawPass(PipelineEffect& effect, unsigned int pass, DeviceTexture* target)
        {
            GraphicsDevice* device = Device();
            if (device != nullptr)
            {
                device->SetRenderTarget(target);
            }
            // A pass number the effect does not have is skipped, while the target is still set and
            // then reset.
            if (pass < effect.GetNumPasses())
            {
                effect.BeginPass(pass);
                effect.CommitChanges();
                effect.EndPass();
            }
            if (device != nullptr)
            {
                // Leaves no target of ours selected, so whatever is drawn next does not land in
                // this one.
                device->SetRenderTarget(nullptr);
            }
        }
    }

    PostProcess::~PostProcess()
    {
        ReleaseTargets();
    }

    const char16_t* PostProcess::GetTargetName(int index)
    {
        return index >= 0 && index < TARGET_COUNT ? TARGET_NAMES[index] : u"";
    }

    // Returns an empty path when the file system is missing or the file is not found. A path that
    // is not empty says which file was found, not that its values could be read: it is also
    // returned when the archive does not open.
    FixedString<260> PostProcess::Load()
    {
        FixedString<260> path;
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        if (dataFiles == nullptr || archives == nullptr || !dataFiles->FindDataFile(folder.Get(), path, FILE_NAME, true))
        {
            return FixedString<260>();
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return path;
        }
        ReadData(*archive);
        archives->CloseArchive(archive);
        return path;
    }

    bool PostProcess::ReadData(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Float(u"gaussianMultiplier", gaussianMultiplier);
        io.Float(u"gaussianStdDev", gaussianStdDev);
        io.Float(u"particleColorMultiplier", particleColorMultiplier);
        io.Float(u"beamColorMultiplier", beamColorMultiplier);
        io.Float(u"shipColorMultiplier", shipColorMultiplier);
        io.Float(u"asteroidColorMultiplier", asteroidColorMultiplier);
        io.Float(u"planetCoronaColorMultiplier", planetCoronaColorMultiplier);
        io.Float(u"starCoronaColorMultiplier", starCoronaColorMultiplier);
        io.Float(u"skyboxColorMultiplier", skyboxColorMultiplier);
        io.Float(u"skyboxIntensityThreshold", skyboxIntensityThreshold);
        return !archive.HasReadFailed();
    }

    // Needs the setting, a usable final effect and the two targets the scene itself goes into. The
    // bloom effect is not asked for, because RenderBloom returns early without it.
    bool PostProcess::IsEnabled() const
    {
        if (!g_Settings.GetBool(Settings::Index::IsPostProcessSceneEnabled))
        {
            return false;
        }
        PipelineEffect* composer = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::POST_PROCESS_FINAL);
        return composer != nullptr && composer->GetCurrentTechnique() != PipelineEffectTechnique::Invalid &&
               m_Targets[SceneSrc] != nullptr && m_Targets[BloomSceneSrc] != nullptr;
    }

    // The order matters: the normal scene is copied from the back buffer before the final pass
    // draws over it, and the glow chain must be complete before RenderFinal runs.
    void PostProcess::Render(PostProcessRenderSceneCallback& scene)
    {
        VerifyText(IsEnabled(), u"IsEnabled()");
        scene.RenderScene(false);
        if (GraphicsDevice* device = Device(); device != nullptr && m_Targets[SceneSrc] != nullptr)
        {
            device->CopyBackBuffer(m_Targets[SceneSrc]);
        }
        RenderBloom(scene);
        RenderFinal();
    }

    bool PostProcess::IsBandBoxEnabled() const
    {
        const PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_BAND_BOX);
        return IsEnabled() && effect != nullptr && effect->GetCurrentTechnique() != PipelineEffectTechnique::Invalid;
    }

    // Narrows the viewport to the box so that the effect is confined to it, then draws the outline
    // with the old viewport back in place. A box from (100, 50) to (300, 200) gives a viewport of
    // 200 x 150 at (100, 50).
    void PostProcess::RenderBandBox(const Rectangle& box)
    {
        VerifyText(IsBandBoxEnabled(), u"IsBandBoxEnabled()");
        PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_BAND_BOX);
        if (effect != nullptr)
        {
            GraphicsDevice* device = Device();
            Viewport previous;
            // When the viewport cannot be read there is nothing to restore later, so it is left
            // alone and the effect runs with the current one.
            const bool hasViewport = device != nullptr && !IsDeviceFailure(device->GetViewport(previous));
            if (hasViewport)
            {
                Viewport inside = previous;
                inside.x = box.left;
                inside.y = box.top;
                inside.width = box.right - box.left;
                inside.height = box.bottom - box.top;
                device->SetViewport(inside);
            }
            effect->Begin();
            DrawPass(*effect, 0, nullptr);
            VerifyText(effect->IsStarted(), u"m_IsStarted");
            effect->End();
            if (hasViewport)
            {
                // Must come before the outline, whose coordinates are those of the whole screen
                // and not of the box.
                device->SetViewport(previous);
            }
        }
        g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
        g_Prim2D.DrawRectangleBorder(box, 1, g_HUDColor.fancyBandBoxOutlineColor);
        g_Prim2D.Stop();
    }

    // Fills the glow source, then runs three passes of one effect: down-sampling, blur across,
    // blur down. Each pass needs its own offsets and weights set before it is drawn, as all three
    // use the same two parameters.
    void PostProcess::RenderBloom(PostProcessRenderSceneCallback& scene)
    {
        GraphicsDevice* device = Device();
        if (device != nullptr)
        {
            device->SetRenderTarget(m_Targets[BloomSceneSrc]);
            // Removes the last frame's glow, since the target is kept from frame to frame.
            device->Clear(BLACK);
        }
        scene.RenderScene(true);
        if (device != nullptr)
        {
            device->SetRenderTarget(nullptr);
        }
        PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::POST_PROCESS_BLOOM);
        // The glow source is already drawn at this point; only the down-sampling and the blur are
        // left out.
        if (effect == nullptr)
        {
            return;
        }
        effect->Begin();
        // Down-sampling: the glow source into the small target.
        const DownSampleKernel down = ComputeDownSampleKernel();
        // Both arrays serve all three passes and are sized for the longer kernel: the blur fills
        // entries 0 to 14, the down-sampling only the first 13.
        DeviceVector4 offsets[BLUR_TAP_COUNT] = {};
        DeviceVector4 weights[BLUR_TAP_COUNT] = {};
        for (int i = 0; i < DOWN_SAMPLE_TAP_COUNT; ++i)
        {
            offsets[i] = DeviceVector4{down[i].offsetX, down[i].offsetY, 0.0f, 0.0f};
            // The multiplier enters the weights of all three passes, so along the chain it counts
            // three times: 1.1 amounts to 1.1 x 1.1 x 1.1, about 1.33.
            const float w = down[i].weight * gaussianMultiplier;
            weights[i] = DeviceVector4{w, w, w, w};
        }
        effect->SetTexture(PipelineEffectParam::inputTexture, nullptr);
        effect->SetVectorArray(PipelineEffectParam::sampleOffsets, offsets, DOWN_SAMPLE_TAP_COUNT);
        effect->SetVectorArray(PipelineEffectParam::sampleWeights, weights, DOWN_SAMPLE_TAP_COUNT);
        if (device != nullptr)
        {
            device->SetRenderTarget(m_Targets[BloomDownSample]);
            device->Clear(BLACK);
            device->SetRenderTarget(nullptr);
        }
        DrawPass(*effect, 0, m_Targets[BloomDownSample]);
        // Across, then down.
        const BlurKernel across = ComputeBlurKernel(m_TargetWidths[BloomDownSample], gaussianStdDev);
        // Each blur step is one texel of the target written by the pass before it. With a back
        // buffer of 1920 x 1080 the across step is 1/480, from the quarter-size target, and the
        // down step is 1/135, from the eighth-size one.
        const BlurKernel down2 = ComputeBlurKernel(m_TargetHeights[BloomBlurH], gaussianStdDev);
        for (int i = 0; i < BLUR_TAP_COUNT; ++i)
        {
            offsets[i] = DeviceVector4{across[i].offsetX, 0.0f, 0.0f, 0.0f};
            const float w = across[i].weight * gaussianMultiplier;
            weights[i] = DeviceVector4{w, w, w, w};
        }
        // Replaces the down-sampling values, so it has to follow the draw of pass 0.
        effect->SetVectorArray(PipelineEffectParam::sampleOffsets, offsets, BLUR_TAP_COUNT);
        effect->SetVectorArray(PipelineEffectParam::sampleWeights, weights, BLUR_TAP_COUNT);
        DrawPass(*effect, 1, m_Targets[BloomBlurH]);
        for (int i = 0; i < BLUR_TAP_COUNT; ++i)
        {
            // ComputeBlurKernel puts its distances in offsetX whatever the direction; moving them
            // to the second component is what turns the blur downwards.
            offsets[i] = DeviceVector4{0.0f, down2[i].offsetX, 0.0f, 0.0f};
            const float w = down2[i].weight * gaussianMultiplier;
            weights[i] = DeviceVector4{w, w, w, w};
        }
        effect->SetVectorArray(PipelineEffectParam::sampleOffsets, offsets, BLUR_TAP_COUNT);
        effect->SetVectorArray(PipelineEffectParam::sampleWeights, weights, BLUR_TAP_COUNT);
        DrawPass(*effect, 2, m_Targets[BloomBlurV]);
        VerifyText(effect->IsStarted(), u"m_IsStarted");
        effect->End();
    }

    void PostProcess::RenderFinal()
    {
        PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::POST_PROCESS_FINAL);
        if (effect == nullptr)
        {
            return;
        }
        effect->Begin();
        DrawPass(*effect, 0, nullptr);
        effect->End();
    }

    // The bell curve at distance (x, y) from the centre, with the one-dimensional factor in front.
    // For s = 1 the centre gives about 0.399 and a point one step away about 0.242. s must not be
    // 0, since it is a divisor in both parts.
    float PostProcess::Gaussian(float x, float y, float s)
    {
        const float twoPi = 6.2831855f;
        return (1.0f / std::sqrt(twoPi * s * s)) * std::exp(-(x * x + y * y) / (2.0f * s * s));
    }

    PostProcess::DownSampleKernel PostProcess::ComputeDownSampleKernel()
    {
        DownSampleKernel kernel;
        int tap = 0;
        for (int y = -2; y <= 2; ++y)
        {
            for (int x = -2; x <= 2; ++x)
            {
                // Drops the corners of the 5 x 5 square and keeps a diamond with rows of 1, 3, 5,
                // 3 and 1 taps. That makes 13, which the kernel's size must match because tap is
                // its index.
                if (std::abs(x) + std::abs(y) > 2)
                {
                    continue;
                }
                // These offsets are whole steps from -2 to 2, while those of the blur kernel are
                // fractions of a target's size.
                kernel[tap].offsetX = float(x);
                kernel[tap].offsetY = float(y);
                // The deviation is fixed at 1 here, so gaussianStdDev shapes only the two blur
                // passes.
                kernel[tap].weight = Gaussian(float(x), float(y), 1.0f);
                ++tap;
            }
        }
        return kernel;
    }

    // Builds one line of 15 taps: the centre in entry 0, seven on the positive side in 1 to 7 and
    // their mirror images in 8 to 14. For a size of 480, the third step lies at 3/480 = 0.00625 in
    // entry 3 and at -0.00625 in entry 10.
    PostProcess::BlurKernel PostProcess::ComputeBlurKernel(int size, float standardDeviation)
    {
        BlurKernel kernel;
        // A target of no size (none made) still gives finite offsets.
        const float texel = size > 0 ? 1.0f / float(size) : 0.0f;
        kernel[0].weight = Gaussian(0.0f, 0.0f, standardDeviation);
        for (int i = 1; i <= 7; ++i)
        {
            const float weight = Gaussian(float(i), 0.0f, standardDeviation);
            kernel[i].offsetX = float(i) * texel;
            kernel[i].weight = weight;
            kernel[i + 7].offsetX = -float(i) * texel;
            kernel[i + 7].weight = weight;
        }
        return kernel;
    }

    void PostProcess::OnDeviceCreated()
    {
        // Makes no targets yet; it only lets OnDeviceReset do so, which ignores resets until this
        // has run.
        m_DeviceState = 2;
    }

    void PostProcess::OnDeviceReset()
    {
        if (m_DeviceState != 0)
        {
            CreateTargets();
        }
    }

    void PostProcess::OnDeviceLost()
    {
        // The device state is kept, so the next reset makes the targets again.
        ReleaseTargets();
    }

    void PostProcess::CreateTargets()
    {
        GraphicsDevice* device = Device();
        if (device == nullptr)
        {
            return;
        }
        // Gives back the targets of an earlier reset before their pointers are overwritten, and
        // leaves each slot null with size 0 in case its creation fails below.
        ReleaseTargets();
        int width = 0;
        int height = 0;
        device->GetBackBufferSize(width, height);
        for (int i = 0; i < TARGET_COUNT; ++i)
        {
            // The lower limit of 1 keeps a tiny back buffer from asking for an empty texture: a
            // width of 6 divided by 8 would be 0. A back buffer of 1920 x 1080 gives targets of
            // 1920 x 1080, 480 x 270 and 240 x 135.
            const int w = std::max(1, width / TARGET_DIVISORS[i]);
            const int h = std::max(1, height / TARGET_DIVISORS[i]);
            DeviceTexture* texture = nullptr;
            // A failure skips only this target and the loop goes on. IsEnabled looks at the two
            // scene targets afterwards, so losing one of those turns the whole effect off.
            if (!IsDeviceFailure(device->CreateRenderTarget(w, h, &texture)))
            {
                m_Targets[i] = texture;
                m_TargetWidths[i] = w;
                m_TargetHeights[i] = h;
            }
        }
    }

    // Clearing the pointers and sizes makes a second call harmless, which matters because a device
    // loss, a reset and the destructor can follow one another.
    void PostProcess::ReleaseTargets()
    {
        for (int i = 0; i < TARGET_COUNT; ++i)
        {
            if (m_Targets[i] != nullptr)
            {
                m_Targets[i]->Release();
                m_Targets[i] = nullptr;
            }
            m_TargetWidths[i] = 0;
            m_TargetHeights[i] = 0;
        }
    }

    // Lists the targets that exist with their estimated memory, smallest first, and then the
    // total. Each row keeps its target's index because sorting breaks the link between row number
    // and target.
    void PostProcess::DumpTextures() const
    {
        struct Row
        {
            float megabytes;
            int index;
        };
        Row rows[TARGET_COUNT];
        int count = 0;
        for (int i = 0; i < TARGET_COUNT; ++i)
        {
            if (m_Targets[i] != nullptr)
            {
                // Multiplied as floats, so large sizes cannot overflow an int. A target of 1920 x
                // 1080 takes 8,294,400 bytes, printed as 7.91 MB.
                const float bytes = float(m_TargetWidths[i]) * float(m_TargetHeights[i]) * float(BYTES_PER_TEXEL);
                rows[count++] = Row{bytes / (1024.0f * 1024.0f), i};
            }
        }
        // The stable sort keeps targets of equal size, such as the full-size ones, in index order.
        std::stable_sort(rows, rows + count, [](const Row& a, const Row& b) { return a.megabytes < b.megabytes; });
        float total = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            const int index = rows[i].index;
            KVAR_DEBUG_PRINT(u"%.2f MB - %s: [%d x %d] (%d levels) at %d depth\n", rows[i].megabytes,
                             TARGET_NAMES[index], m_TargetWidths[index], m_TargetHeights[index], 1,
                             BYTES_PER_TEXEL * 8);
            total += rows[i].megabytes;
        }
        KVAR_DEBUG_PRINT(u"----------------------------------\n");
        KVAR_DEBUG_PRINT(u"Total MB: %.2f\n", total);
    }

    // Lays the thumbnails out in one row along the top with a gap before each: slot 0 starts at x
    // = 10, slot 2 at 30 plus two thumbnail widths.
    Point PostProcess::GetThumbnailCorner(int slot)
    {
        return Point(THUMBNAIL_GAP + slot * (THUMBNAIL_WIDTH + THUMBNAIL_GAP), THUMBNAIL_GAP);
    }

    void PostProcess::DebugRenderTextures() const
    {
        struct Step
        {
            Target target;
            const char16_t* label;
        };
        // Listed in the order the bloom passes fill them, so the row on screen reads from left to
        // right like the chain. The loop below counts to 4 and must change along with this list.
        constexpr Step STEPS[] = {{BloomSceneSrc, u"Bloom:SceneSrc"},
                                  {BloomDownSample, u"Bloom:DownSample"},
                                  {BloomBlurH, u"Bloom:HBlur"},
                                  {BloomBlurV, u"Bloom:VBlur"}};
        for (int slot = 0; slot < 4; ++slot)
        {
            const Step& step = STEPS[slot];
            const Point corner = GetThumbnailCorner(slot);
            const Rectangle area(corner.x, corner.y, corner.x + THUMBNAIL_WIDTH, corner.y + THUMBNAIL_HEIGHT);
            DeviceTexture* target = m_Targets[step.target];
            TargetView view(target, m_TargetWidths[step.target], m_TargetHeights[step.target]);
            g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
            // Gives the thumbnail a black ground before the target is drawn over it.
            g_Prim2D.DrawRectangle(area, Color::GetNamedColor(NAMED_BLACK));
            g_Prim2D.SetTexture(&view);
            g_Prim2D.DrawTexturedRectangle(area, 0.0f, Color::GetNamedColor(NAMED_WHITE), TextureQuad());
            // Takes the view off again so that the border is drawn in plain colour.
            g_Prim2D.SetTexture(nullptr);
            g_Prim2D.DrawRectangleBorder(area, 1, Color::GetNamedColor(NAMED_RED));
            // The batch names the view: it must be drawn before the view goes.
            g_Prim2D.Stop();
            // The label is left out for a target that was not made; its frame is still drawn, so
            // the other thumbnails keep their places.
            if (target != nullptr)
            {
                DebugTextRender::StringList lines;
                DebugTextRender::PrintWithColors(lines, u"%s [%d x %d]", step.label, m_TargetWidths[step.target],
                                                 m_TargetHeights[step.target]);
                DebugTextRender::RenderStrings(lines, corner, DebugTextRender::Placement::TopLeft, false, u':');
            }
        }
    }
}
