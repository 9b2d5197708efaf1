#pragma once
// The glows around stars and planets and the flash over a newly colonised
// planet: their textures, size factors and timings, from "Corona.coronadata"
// (GameInfo). The game object owns one; it is built without opening a file,
// loaded at the game's start, released at its end, and released and loaded
// again by the hot reload. The mesh renderer reads it while drawing.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class FileTexture;

    class CoronaSystem
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"Corona.coronadata";

        class CoronaInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<256> textureName;
            // The billboard's side is 2 x the mesh's bounding radius x this.
            float radiusMultiplier = 0.0f;
        };

        class ColonizePlanetInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            float fadeInDuration = 0.0f;
            float fadeOutDuration = 0.0f;
            float solidDuration = 0.0f;
            float size = 0.0f;
            float distanceOffset = 0.0f;
        };

        CoronaSystem() = default;
        ~CoronaSystem();
        CoronaSystem(const CoronaSystem&) = delete;
        CoronaSystem& operator=(const CoronaSystem&) = delete;

        // A missing file leaves everything as it was; the textures are taken
        // by the names read. The path read, empty when there was none.
        FixedString<260> Load();
        // The three records from an open archive, without textures; false
        // when the read failed.
        bool ReadData(Archive& archive);
        // The textures go back, the star's first.
        void Release();

        CoronaInfo starInfo;
        CoronaInfo planetInfo;
        ColonizePlanetInfo colonizePlanetInfo;

        FileTexture* GetStarCoronaTexture() const { return m_starCoronaTexture; }
        FileTexture* GetPlanetCoronaTexture() const { return m_planetCoronaTexture; }

    private:
        FileTexture* m_starCoronaTexture = nullptr;
        FileTexture* m_planetCoronaTexture = nullptr;
    };
}
