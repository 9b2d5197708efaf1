#pragma once
// The galaxy view's glow. When enabled, the game draws the scene through it:
// the scene is drawn and copied into a texture, drawn again in the glow-only
// pass into a second one, which is down-sampled, blurred across and down
// with a Gaussian kernel and laid over the scene by the final effect.
//
// "PostProcessData.postprocessdata" (GameInfo) gives the kernel's values
// and the colour multipliers of the renderers' kinds; a missing file leaves
// them as they were. The game object owns one, built without opening a
// file; it loads it at start-up and joins the device's change callbacks.
// The render targets exist between a device reset and its loss; without a
// device (the tool, the headless player) there are none, so the glow is
// never enabled.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;
    class DeviceTexture;
    class DeviceVertexBuffer;
    class DeviceSurface;
    class Rectangle;

    // Draws the scene for the post-process: normally, or the glow-only pass.
    class PostProcessRenderSceneCallback
    {
    public:
        virtual void RenderScene(bool glowOnly) = 0;

    protected:
        ~PostProcessRenderSceneCallback() = default;
    };

    class PostProcess final : public D3D9DeviceChangeCallback
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"PostProcessData.postprocessdata";
        static constexpr int DOWN_SAMPLE_TAP_COUNT = 13;
        static constexpr int BLUR_TAP_COUNT = 15;
        static constexpr int TARGET_COUNT = 6;

        struct Tap
        {
            float offsetX = 0.0f;
            float offsetY = 0.0f;
            float weight = 0.0f;
        };
        using DownSampleKernel = FixedArray<Tap, DOWN_SAMPLE_TAP_COUNT>;
        using BlurKernel = FixedArray<Tap, BLUR_TAP_COUNT>;

        PostProcess() = default;
        ~PostProcess();
        PostProcess(const PostProcess&) = delete;
        PostProcess& operator=(const PostProcess&) = delete;

        // The path read, empty when there was none.
        FixedString<260> Load();

        // The ten values from an open archive; false when the read failed.
        bool ReadData(Archive& archive);

        // "IsPostProcessSceneEnabled", a usable final effect and both source
        // targets.
        bool IsEnabled() const;
        // Reports "IsEnabled()" when it is not, and goes on.
        void Render(PostProcessRenderSceneCallback& scene);
        // IsEnabled and a usable band-box effect.
        bool IsBandBoxEnabled() const;
        // The scene's copy through the band-box effect inside the box, then
        // its outline in "fancyBandBoxOutlineColor". Reports
        // "IsBandBoxEnabled()" when it is not, and goes on.
        void RenderBandBox(const Rectangle& box);
        // The render targets, smallest first, with the total, to the debug
        // output (once per run: the caller asks the first time).
        void DumpTextures() const;
        // The glow's four steps (its source, the down-sample and the two
        // blurs) as labelled thumbnails along the top left of the screen.
        void DebugRenderTextures() const;
        static constexpr int THUMBNAIL_WIDTH = 240;
        static constexpr int THUMBNAIL_HEIGHT = 200;
        // The top-left corner of thumbnail 0 to 3.
        static Point GetThumbnailCorner(int slot);

        // G(x, y, s).
        static float Gaussian(float x, float y, float s);
        // 13 taps with |x| + |y| <= 2, rows from the top, s = 1.
        static DownSampleKernel ComputeDownSampleKernel();
        // The centre, then i / size and -i / size for i = 1 .. 7.
        static BlurKernel ComputeBlurKernel(int size, float standardDeviation);

        void OnDeviceCreated() override;
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override;
        void OnDeviceLost() override;

        int GetDeviceState() const { return m_DeviceState; }
        DeviceTexture* GetTarget(int index) const { return m_Targets[index]; }
        static const char16_t* GetTargetName(int index);

        // The file's values; they keep what they had when it is missing.
        float gaussianMultiplier = 0.0f;
        float gaussianStdDev = 0.0f;
        float particleColorMultiplier = 0.0f;
        float beamColorMultiplier = 0.0f;
        float shipColorMultiplier = 0.0f;
        float asteroidColorMultiplier = 0.0f;
        float planetCoronaColorMultiplier = 0.0f;
        float starCoronaColorMultiplier = 0.0f;
        float skyboxColorMultiplier = 0.0f;
        float skyboxIntensityThreshold = 0.0f;

    private:
        enum Target
        {
            SceneSrc,
            SceneDst,
            BloomSceneSrc,
            BloomDownSample,
            BloomBlurH,
            BloomBlurV
        };

        void CreateTargets();
        void ReleaseTargets();
        void RenderBloom(PostProcessRenderSceneCallback& scene);
        void RenderFinal();

        int m_DeviceState = 0;
        FixedArray<DeviceTexture*, TARGET_COUNT> m_Targets{};
        FixedArray<int, TARGET_COUNT> m_TargetWidths{};
        FixedArray<int, TARGET_COUNT> m_TargetHeights{};
    };
}
