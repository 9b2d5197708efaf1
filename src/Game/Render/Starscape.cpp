/*
 * Reads the star settings, scatters the stars over a sphere, steps their blinking and draws them
 * as additive billboards. Load drives the setup, and the settings come first because both the
 * placement and the texture fetches use them. Update changes only the blink clock and the blink
 * state in the star array, which Render turns into each star's opacity. Release gives back what
 * Load fetched and also runs from the destructor.
 */
#include "Game/Render/Starscape.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileName.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Billboard.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Game/Render/GameInfoDataFile.h"

namespace Kvar
{
    namespace
    {
        // Index 3 gives "starTextureName:3". ReadValues reads the name under this key, and Load
        // hands the same key to DataFileName::Clean.
        FixedString<32> TextureKey(int index)
        {
            FixedString<32> key;
            String::Format(key, u"starTextureName:%d", index);
            return key;
        }
    }

    Starscape::~Starscape()
    {
        Release();
    }

    bool Starscape::ReadValues(Archive& archive)
    {
        // Everything is read into locals and copied to the members only after the failure check,
        // so a failed read can't leave half of the old values mixed with half of the new.
        float values[5] = {starWidth, starHeight, starDistance, starBlinksPerSecond, starFadeDuration};
        archive.ReadFloat(u"starWidth", values[0]);
        archive.ReadFloat(u"starHeight", values[1]);
        archive.ReadFloat(u"starDistance", values[2]);
        archive.ReadFloat(u"starBlinksPerSecond", values[3]);
        archive.ReadFloat(u"starFadeDuration", values[4]);
        FixedArray<FixedString<256>, TEXTURE_COUNT> names;
        for (int i = 0; i < TEXTURE_COUNT; ++i)
        {
            archive.ReadString(TextureKey(i).Get(), names[i].GetData(), 256);
        }
        if (archive.HasReadFailed())
        {
            return false;
        }
        starWidth = values[0];
        starHeight = values[1];
        starDistance = values[2];
        starBlinksPerSecond = values[3];
        starFadeDuration = values[4];
        textureNames = names;
        return true;
    }

    bool Starscape::Load(RandomStream& stream)
    {
        const bool isRead = GameInfoDataFile::Read(FILE_NAME, *this, &Starscape::ReadValues, &m_FilePath);
        // Placement has to follow the read because it copies the sizes and the distance into the
        // stars. A failed read doesn't stop the load; it only shows in the return value, which
        // says nothing about the textures.
        PlaceStars(stream);
        VerifyText(m_StarTextures.Size() == 0, u"m_starTextures.Size() == 0");
        Release();
        FileTexture::LoadParams params;
        params.isPreload = true;
        params.qualitySettingId = -1;
        params.fixedQuality = 3;
        for (int i = 0; i < TEXTURE_COUNT; ++i)
        {
            FixedString<260> name;
            // A skipped slot leaves no gap: if only names 0 and 4 are usable, m_StarTextures holds
            // two entries, at 0 and 1, and Render divides the stars between those two.
            if (textureNames[i].IsEmpty() ||
                !DataFileName::Clean(textureNames[i].Get(), name, FILE_NAME, TextureKey(i).Get()) || name.IsEmpty())
            {
                continue;
            }
            m_StarTextures.Add(g_TextureSystem.GetFileTexture(name.Get(), params));
        }
        return isRead;
    }

    void Starscape::PlaceStars(RandomStream& stream)
    {
        for (int i = 0; i < STAR_COUNT; ++i)
        {
            Vector3 direction;
            direction.RandomDirection(stream);
            Star& star = m_Stars[i];
            star.x = direction.x * starDistance;
            star.y = direction.y * starDistance;
            star.z = direction.z * starDistance;
            // The size is copied into the star, so a later change of starWidth or starHeight shows
            // only once the stars are placed again.
            star.width = starWidth;
            star.height = starHeight;
        }
    }

    void Starscape::Release()
    {
        for (FileTexture* texture : m_StarTextures)
        {
            g_TextureSystem.ReleaseTexture(texture);
        }
        // Emptying the list keeps a second Release from giving the same textures back twice.
        m_StarTextures.Clear();
    }

    void Starscape::Update(RandomStream& stream, float dt)
    {
        m_BlinkClock += dt;
        if (starBlinksPerSecond > 0.0f)
        {
            const float interval = 1.0f / starBlinksPerSecond;
            // Each start uses up one interval and the remainder carries over: at 4 blinks per
            // second the interval is 0.25, so a clock of 0.6 starts two and keeps 0.1.
            for (int started = 0; interval < m_BlinkClock && started < MAX_BLINK_STARTS_PER_UPDATE; ++started)
            {
                int i = int(stream.NextUnit() * float(STAR_COUNT));
                // The clamp keeps the index within 0 to 49; a product of exactly 50 would
                // otherwise read past the array.
                i = i < 0 ? 0 : (i > STAR_COUNT - 1 ? STAR_COUNT - 1 : i);
                Star& star = m_Stars[i];
                // A star already blinking is not restarted, which would make it jump back to
                // opaque, but the pick still uses up its interval.
                if (!star.blinking)
                {
                    star.blinking = true;
                    star.blinkTime = 0.0f;
                    star.blinkAlpha = 0.0f;
                }
                m_BlinkClock -= interval;
            }
        }
        const float fade = starFadeDuration;
        for (int i = 0; i < STAR_COUNT; ++i)
        {
            Star& star = m_Stars[i];
            if (!star.blinking)
            {
                continue;
            }
            star.blinkTime += dt;
            // With a fade of 0 both this test and the next one fail, so the blink ends at once and
            // nothing is divided by zero.
            if (star.blinkTime < fade)
            {
                star.blinkAlpha = star.blinkTime / fade;
                continue;
            }
            // The second half mirrors the first. With a fade of 0.5, blinkAlpha is 0.5 at 0.25 s,
            // 0.5 again at 0.75 s, and the blink ends at 1.0 s.
            const float t2 = star.blinkTime - fade;
            if (t2 < fade)
            {
                star.blinkAlpha = 1.0f - t2 / fade;
            }
            else
            {
                star.blinking = false;
            }
        }
    }

    void Starscape::Render(const Matrix33& cameraAxes) const
    {
        const int n = m_StarTextures.Size();
        if (n == 0)
        {
            return;
        }
        // The early return above keeps n from being 0 here. Three textures give 16 stars each:
        // texture 1 draws stars 16 to 31, and stars 48 and 49 are left out.
        const int perTexture = STAR_COUNT / n;
        BillboardOrientation orientation;
        orientation.right = cameraAxes.GetRow(0);
        orientation.up = cameraAxes.GetRow(1);
        const BillboardAnchorRect centre = Billboard::GetAnchorRect(BillboardAnchor::Center);
        for (int k = 0; k < n; ++k)
        {
            g_Prim3D.Start(Primative::TRIANGLE_LIST, PipelineEffectID::PARTICLE_ADDITIVE, m_StarTextures[k]);
            for (int i = k * perTexture; i < (k + 1) * perTexture; ++i)
            {
                const Star& star = m_Stars[i];
                const Color opaque(1.0f, 1.0f, 1.0f, 1.0f);
                // blinkAlpha measures how far the star has faded, not its opacity: 0 is opaque and
                // 1 fully transparent.
                const Color color =
                    star.blinking ? Color::Lerp(opaque, Color(1.0f, 1.0f, 1.0f, 0.0f), star.blinkAlpha) : opaque;
                Billboard::Draw(Vector3(star.x, star.y, star.z),
                                Billboard::ComputeCornerOffsets(orientation, centre, star.width, star.height), color);
            }
            g_Prim3D.Stop();
        }
    }
}
