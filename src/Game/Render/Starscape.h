#pragma once
// A field of 50 small textured stars on a sphere around the camera, drawn
// behind the meshes; at a set rate a star picked at random blinks (fades out
// and back in). "Starscape.starscapedata" (GameInfo, keys at the top level,
// read only) gives the sizes, the sphere's radius, the blink rate and fade,
// and up to ten star textures. A load places every star anew (a missing file
// places them with the values held) and keeps the blink state; Release gives
// the textures back. The blinking steps 0.01 s per simulation tick and, while
// the front end shows a screen, once per frame, with the visual stream.
//
// A "starBlinksPerSecond" of 0 or below starts no blink, and one update
// starts at most MAX_BLINK_STARTS_PER_UPDATE: the interval is what the loop
// subtracts, so a negative one would never end it and a tiny one would spin.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;
    class FileTexture;
    class RandomStream;
    class Matrix33;

    class Starscape
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"Starscape.starscapedata";
        static constexpr int STAR_COUNT = 50;
        static constexpr int TEXTURE_COUNT = 10;
        static constexpr int MAX_BLINK_STARTS_PER_UPDATE = 50;

        struct Star
        {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            float width = 0.0f;
            float height = 0.0f;
            bool blinking = false;
            float blinkTime = 0.0f;
            float blinkAlpha = 0.0f;
        };

        Starscape() = default;
        ~Starscape();
        Starscape(const Starscape&) = delete;
        Starscape& operator=(const Starscape&) = delete;

        // Reads the file, places the stars with the stream, loads the
        // textures. False when the file was not read.
        bool Load(RandomStream& stream);
        // The values from an open archive (the fuzz target's entry); kept only
        // when the read did not fail.
        bool ReadValues(Archive& archive);
        void PlaceStars(RandomStream& stream);
        void Release();
        void Update(RandomStream& stream, float dt);
        // The stars about the camera (their positions are camera-relative), one
        // batch per texture; stars beyond textures x floor(50 / textures) are not drawn.
        void Render(const Matrix33& cameraAxes) const;

        const Star& GetStar(int i) const { return m_Stars[i]; }
        int GetTextureCount() const { return m_StarTextures.Size(); }
        float GetBlinkClock() const { return m_BlinkClock; }
        const FixedString<260>& GetFilePath() const { return m_FilePath; }

        float starWidth = 0.0f;
        float starHeight = 0.0f;
        float starDistance = 0.0f;
        float starBlinksPerSecond = 1.0f;
        float starFadeDuration = 0.0f;
        FixedArray<FixedString<256>, TEXTURE_COUNT> textureNames;

    private:
        FixedArray<Star, STAR_COUNT> m_Stars;
        FixedVector<FileTexture*, TEXTURE_COUNT> m_StarTextures;
        float m_BlinkClock = 0.0f;
        FixedString<260> m_FilePath;
    };
}
