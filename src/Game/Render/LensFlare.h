#pragma once
// The lens flare: when the star nearest to the camera is on screen, a row of
// textured halos on the line from the star's screen point through the
// screen's centre. Its target brightness is the centre factor (1 within half
// the half-diagonal of the centre, 0 from 1.1 of it) times the occlusion
// factor (each mesh covering the star's screen rectangle takes away its
// covered fraction times its kind's weight), or 0 when nothing is drawn as a
// mesh; the brightness moves towards it by at most 3 per real second, timed
// from the previous update. "LensFlare.lensflaredata" (GameInfo, keys at the
// top level) gives the five kind weights and the halos; every halo holds a
// reference to its texture between Load and Release, and the destructor
// expects them released. "numHalos" is bounded by what the file can hold.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/Timer.h"

#include <span>

namespace Kvar
{
    class Entity;
    class FileTexture;

    class LensFlare
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"LensFlare.lensflaredata";
        static constexpr float FADE_PER_SECOND = 3.0f;

        class Halo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
            void LoadTexture();

            FixedString<256> textureName;
            float lengthScale = 0.0f;
            float imageScale = 0.0f;
            Color imageColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
            FileTexture* m_texture = nullptr;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // One mesh of the frame that may cover the star: its screen rectangle
        // and its kind's weight (GetSizeScale).
        struct Occluder
        {
            Rectangle rect;
            float weight = 1.0f;
        };

        LensFlare();
        ~LensFlare();
        LensFlare(const LensFlare&) = delete;
        LensFlare& operator=(const LensFlare&) = delete;

        bool Load();
        // The weights and halos from an open archive (the fuzz target's
        // entry); no texture is loaded. Kept only when the read did not fail.
        bool ReadData(Archive& archive);
        void Release();

        // The fraction of the star's span [a0, a1] that the span [b0, b1] covers.
        static float GetOverlap(int a0, int b1, int a1, int b0);
        // 1 near the centre of a screen of width x height, falling to 0.
        static float GetCenterFactor(Point starPoint, int width, int height);
        float GetOcclusionFactor(const Rectangle& starRect, std::span<const Occluder> occluders) const;
        // The weight of the entity's kind: capital ship, planet module,
        // frigate, planet, fighter, else 1.
        float GetSizeScale(const Entity& entity) const;
        // Moves the intensity towards the frame's target and restarts the fade timer.
        float UpdateIntensity(bool hasMeshes, Point starPoint, const Rectangle& starRect,
                              std::span<const Occluder> occluders, int width, int height, float overrideAlpha);
        // The halos with Prim2D, for a screen of width x height.
        void RenderHalos(Point starPoint, int width, int height, float intensity) const;

        float GetIntensity() const { return m_Intensity; }
        const DynamicVector<Halo, 0>& GetHalos() const { return m_halos; }
        const FixedString<260>& GetFilePath() const { return m_FilePath; }

        float planetModuleSizeScale = 1.0f;
        float capitalShipSizeScale = 1.0f;
        float frigateSizeScale = 1.0f;
        float planetSizeScale = 1.0f;
        float fighterSizeScale = 1.0f;

    private:
        DynamicVector<Halo, 0> m_halos;
        Timer<0> m_FadeTimer;
        float m_Intensity = 0.0f;
        FixedString<260> m_FilePath;
    };
}
