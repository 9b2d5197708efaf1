/*
 * Loads a flare's weights and halos, eases its brightness from frame to frame and draws the halos
 * additively. Load reads the data file through ReadData and then requests the textures, which
 * Release must give back before destruction. In a frame, UpdateIntensity combines the centre and
 * occlusion factors and moves the stored intensity towards the result. RenderHalos changes no
 * state: it takes the brightness as an argument, so the update has to come first for the drawing
 * to show the current value.
 */
#include "Game/Render/LensFlare.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileName.h"
#include "Engine/Math/Math.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Render/GameInfoDataFile.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    // Reader and writer share this one field list, so a saved halo has the same keys in the same
    // order as a loaded one. The texture pointer is runtime state and stays out of it.
    template <class IO>
    void LensFlare::Halo::Transfer(IO& io)
    {
        io.String(u"textureName", textureName);
        io.Float(u"lengthScale", lengthScale);
        io.Float(u"imageScale", imageScale);
        io.Color(u"imageColor", imageColor);
    }

    void LensFlare::Halo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void LensFlare::Halo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void LensFlare::Halo::LoadTexture()
    {
        // A halo that already holds a texture is left alone: overwriting the pointer would lose
        // the only record of a reference that Release has to give back.
        if (!VerifyText(m_texture == nullptr, u"m_texture == NULL"))
        {
            return;
        }
        FixedString<260> name;
        // A rejected or empty name leaves the texture null. The halo stays in the list, and
        // RenderHalos and Release both skip it.
        if (!DataFileName::Clean(textureName.Get(), name, FILE_NAME, u"textureName") || name.IsEmpty())
        {
            return;
        }
        FileTexture::LoadParams params;
        params.isPreload = true;
        params.qualitySettingId = -1;
        params.fixedQuality = 3;
        m_texture = g_TextureSystem.GetFileTexture(name.Get(), params);
    }

    // The fade timer starts with the first load: the flare is a member of a
    // global and reads no clock while it is built.
    LensFlare::LensFlare() = default;

    LensFlare::~LensFlare()
    {
        if (!VerifyText(m_halos.Size() == 0, u"m_halos.Size() == 0"))
        {
            // Nothing may keep a texture reference past the flare.
            Release();
        }
    }

    bool LensFlare::ReadData(Archive& archive)
    {
        // Everything is read into locals first, so a failed read leaves both the weights and the
        // halos in use as they were.
        float scales[5] = {planetModuleSizeScale, capitalShipSizeScale, frigateSizeScale, planetSizeScale,
                           fighterSizeScale};
        archive.ReadFloat(u"planetModuleSizeScale", scales[0]);
        archive.ReadFloat(u"capitalShipSizeScale", scales[1]);
        archive.ReadFloat(u"frigateSizeScale", scales[2]);
        archive.ReadFloat(u"planetSizeScale", scales[3]);
        archive.ReadFloat(u"fighterSizeScale", scales[4]);
        DynamicVector<Halo, 0> halos;
        ArchiveCountedField::Read(archive, u"numHalos", u"halo", halos);
        if (archive.HasReadFailed())
        {
            return false;
        }
        planetModuleSizeScale = scales[0];
        capitalShipSizeScale = scales[1];
        frigateSizeScale = scales[2];
        planetSizeScale = scales[3];
        fighterSizeScale = scales[4];
        // This replaces the old halos without giving their textures back, which is why Load calls
        // Release before it reads.
        m_halos = std::move(halos);
        return true;
    }

    bool LensFlare::Load()
    {
        // The check only reports a second Load without a Release; the release below runs either
        // way, so a reload starts with no halos.
        VerifyText(m_halos.Size() == 0, u"m_halos.Size() == 0");
        Release();
        // A reload keeps the running timer, so only the first load sets the moment from which the
        // first fade step is measured.
        if (!m_FadeTimer.IsValid())
        {
            m_FadeTimer.Start();
        }
        if (!GameInfoDataFile::Read(FILE_NAME, *this, &LensFlare::ReadData, &m_FilePath))
        {
            return false;
        }
        // Textures are requested only once the halos sit in m_halos, the list that Release walks,
        // so each reference taken here can be found again.
        for (Halo& halo : m_halos)
        {
            halo.LoadTexture();
        }
        return true;
    }

    // Gives back each texture before the list is cleared, since the halos hold the only pointers
    // to them. A second call finds an empty list and does nothing.
    void LensFlare::Release()
    {
        for (Halo& halo : m_halos)
        {
            if (halo.m_texture != nullptr)
            {
                g_TextureSystem.ReleaseTexture(halo.m_texture);
                halo.m_texture = nullptr;
            }
        }
        m_halos.Clear();
    }

    // Mind the argument order: the star's start, the other span's end, the star's end, the other
    // span's start. For a star at 100 to 200 and a mesh at 150 to 300 the call is (100, 300, 200,
    // 150): nothing sticks out before, 100 sticks out after, 150 - 100 = 50 is common, and the
    // result is 0.5.
    float LensFlare::GetOverlap(int a0, int b1, int a1, int b0)
    {
        const int extent = a1 - a0;
        // An empty or reversed star span counts as uncovered, which also keeps the division below
        // from dividing by zero.
        if (extent <= 0)
        {
            return 0.0f;
        }
        const int before = std::max(a0 - b0, 0);
        const int after = std::max(b1 - a1, 0);
        const int common = (b1 - b0) - before - after;
        // Spans that do not touch give a negative length. A mesh at 250 to 300 against the same
        // star gives 50 - 100 = -50, hence 0.
        return common < 0 ? 0.0f : float(common) / float(extent);
    }

    // Measures the star's distance from the centre in half-diagonals. On an 800 x 600 screen the
    // half-diagonal is 500, so a star at (800, 300) is 400 away, r is 0.8 and the factor is 1 -
    // 0.3 / 0.6 = 0.5.
    float LensFlare::GetCenterFactor(Point starPoint, int width, int height)
    {
        const float vx = float(starPoint.x - width / 2);
        const float vy = float(height / 2 - starPoint.y);
        const float half = Math::Length2D(float(width / 2), float(height / 2));
        // A screen of no size would divide by zero; it counts as having the star at its centre.
        const float r = half > 0.01f ? Math::Length2D(vx, vy) / half : 0.0f;
        return Math::LinearMapClamped(1.0f, 0.5f, 0.0f, 1.1f, r);
    }

    // Starts from a fully visible star and subtracts each mesh on its own, so meshes that overlap
    // each other are counted twice. A mesh of weight 1 over half the width and half the height
    // takes 0.25 and leaves 0.75.
    float LensFlare::GetOcclusionFactor(const Rectangle& starRect, std::span<const Occluder> occluders) const
    {
        float factor = 1.0f;
        for (const Occluder& occluder : occluders)
        {
            const Rectangle& r = occluder.rect;
            const float fx = GetOverlap(starRect.left, r.right, starRect.right, r.left);
            const float fy = GetOverlap(starRect.top, r.bottom, starRect.bottom, r.top);
            factor -= occluder.weight * fy * fx;
            if (factor < 0.0f)
            {
                factor = 0.0f;
            }
        }
        return factor;
    }

    // The first interface found decides, so the order of the tests matters for an entity that
    // offers more than one.
    float LensFlare::GetSizeScale(const Entity& entity) const
    {
        if (entity.GetICapitalShipPtr() != nullptr)
        {
            return capitalShipSizeScale;
        }
        if (entity.GetIPlanetModulePtr() != nullptr)
        {
            return planetModuleSizeScale;
        }
        if (entity.GetIFrigatePtr() != nullptr)
        {
            return frigateSizeScale;
        }
        if (entity.GetIPlanetPtr() != nullptr)
        {
            return planetSizeScale;
        }
        if (entity.GetIFighterPtr() != nullptr)
        {
            return fighterSizeScale;
        }
        return 1.0f;
    }

    float LensFlare::UpdateIntensity(bool hasMeshes, Point starPoint, const Rectangle& starRect,
                                     std::span<const Occluder> occluders, int width, int height, float overrideAlpha)
    {
        const float meshFactor = hasMeshes ? 1.0f : 0.0f;
        float target = GetOcclusionFactor(starRect, occluders) * (meshFactor * GetCenterFactor(starPoint, width, height));
        // A positive override replaces the whole target, even when no mesh is drawn; zero or less
        // leaves the computed one.
        if (overrideAlpha > 0.0f)
        {
            target = overrideAlpha;
        }
        // A timer that was never started gives no elapsed time, so the brightness holds still for
        // that call.
        const float dt = m_FadeTimer.IsValid() ? m_FadeTimer.GetElapsedTime() : 0.0f;
        m_FadeTimer.Start();
        const float step = FADE_PER_SECOND * dt;
        // Clamping to the target stops the step from overshooting and flickering around it. After
        // 0.1 seconds the step is 0.3: from 0.5 towards 1 it reaches 0.8, and the next such step
        // stops at 1.
        if (target > m_Intensity)
        {
            m_Intensity = std::min(m_Intensity + step, target);
        }
        else if (m_Intensity > target)
        {
            m_Intensity = std::max(m_Intensity - step, target);
        }
        return m_Intensity;
    }

    // Places each halo at lengthScale times the star's offset from the centre: 1 lies on the star,
    // 0 on the centre, negative values on the opposite side. On 800 x 600 with the star at (600,
    // 200), a scale of -0.5 gives about (300, 350).
    void LensFlare::RenderHalos(Point starPoint, int width, int height, float intensity) const
    {
        const Point centre(width / 2, height / 2);
        float vx = float(starPoint.x - width / 2);
        // Screen y grows downwards, so y is flipped here and flipped back where py is computed.
        float vy = float(height / 2 - starPoint.y);
        const float length = Math::Length2D(vx, vy);
        // With the star on the centre there is no direction to normalise; length is then close to
        // 0 and the halos gather at the centre.
        if (length > 0.01f)
        {
            vx /= length;
            vy /= length;
        }
        g_Prim2D.Start(PipelineEffectID::PARTICLE_ADDITIVE, nullptr);
        for (const Halo& halo : m_halos)
        {
            if (halo.m_texture == nullptr)
            {
                continue;
            }
            const float s = halo.lengthScale * length;
            const int px = centre.x + int(std::trunc(vx * s));
            const int py = centre.y - int(std::trunc(vy * s));
            const int w = int(std::trunc(float(halo.m_texture->GetWidth()) * halo.imageScale));
            const int h = int(std::trunc(float(halo.m_texture->GetHeight()) * halo.imageScale));
            const int left = px - w / 2;
            const int top = py - h / 2;
            // The halo's own alpha is squared before the intensity is applied: alpha 0.5 at
            // intensity 0.8 draws with 0.25 * 0.8 = 0.2.
            const Color color(halo.imageColor.r, halo.imageColor.g, halo.imageColor.b,
                              halo.imageColor.a * halo.imageColor.a * intensity);
            // Neighbouring halos that share a texture are drawn without setting it again.
            if (g_Prim2D.GetCurrentTexture() != halo.m_texture)
            {
                g_Prim2D.SetTexture(halo.m_texture);
            }
            g_Prim2D.DrawRectangle(Rectangle(left, top, left + w, top + h), color);
        }
        g_Prim2D.Stop();
    }
}
