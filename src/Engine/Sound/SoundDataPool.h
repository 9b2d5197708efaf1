#pragma once
// The table of every sound the system can play, filled from three data files
// in the "GameInfo" data folder, in this order: "SoundMusic.sounddata"
// ("numMusic" "music" items), "SoundEffects.sounddata" ("numEffects" "effect"
// items) and "SoundDialogue.sounddata" (the effect file's keys, "numEffects"
// "effect", with a name and a file name each). Sounds are found by name; the
// first entry of a name wins.
//
// At most MAX_SIZE entries: each further one is reported and dropped, and the
// file is still read to its end. A file whose read fails adds nothing (the
// failure is reported where it is found). Loading again without ReleaseAll
// appends a second copy of every entry, which Find never reaches.
//
// The block of entries is allocated by the first load and kept until the pool
// is destroyed, so constructing a pool costs nothing and entries never move
// while the pool is loaded. The destructor expects an empty pool.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;

    class SoundDataPool
    {
    public:
        static constexpr int MAX_SIZE = 2000;
        static constexpr int STRING_CAPACITY = 256;

        // The records of the three files; each reads and writes its keys in
        // the order listed. Fields a file leaves out keep zero and false.
        class MusicData : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<STRING_CAPACITY> name;
            FixedString<STRING_CAPACITY> fileName;
            bool isLooping = false;
            float actionLevel = 0.0f;
            float actionRange = 0.0f;
            float emotionLevel = 0.0f;
            float emotionRange = 0.0f;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        class EffectData : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<STRING_CAPACITY> name;
            FixedString<STRING_CAPACITY> fileName;
            SoundType::Enum type = SoundType::Invalid;
            bool is3D = false;
            unsigned int priority = 0;
            float threshold = 0.0f;
            float minAttenuationDist = 0.0f;
            unsigned int maxNumPlayingSimultaneously = 0;
            bool isLooping = false;
            bool isResident = false;
            float minRespawnTime = 0.0f;
            float fadeInTime = 0.0f;
            float fadeOutTime = 0.0f;
            FixedString<STRING_CAPACITY> alternateGroup;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        class DialogueData : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<STRING_CAPACITY> name;
            FixedString<STRING_CAPACITY> fileName;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        SoundDataPool() = default;
        ~SoundDataPool();
        SoundDataPool(const SoundDataPool&) = delete;
        SoundDataPool& operator=(const SoundDataPool&) = delete;

        // Each finds its file (reporting a miss), reads it and appends its entries.
        void LoadMusic();
        void LoadEffects();
        void LoadDialogue();
        // The same reads from an open archive positioned after the header;
        // false when the read failed (nothing is then added).
        bool ReadMusic(Archive& archive);
        bool ReadEffects(Archive& archive);
        bool ReadDialogue(Archive& archive);

        // Every pair of entries with the same non-empty alternate group
        // (case-sensitive) becomes each other's alternates, in table order.
        // A group has room for MAX_ALTERNATES + 1 members: each further
        // member is reported once and left without alternates, so every
        // link goes both ways.
        void LinkAlternateGroups();

        // The first entry of that name (exact comparison), or NULL; with
        // reportIfMissing the first miss of the pool's life is reported
        // ("Sound not found: %s"). Looked up in an index of the names, made
        // by the first lookup after a load.
        SoundData* Find(const char16_t* name, bool reportIfMissing);

        // Drops every entry's handle and empties the table.
        void ReleaseAll();

        // NULL, reported, for an index outside the table.
        SoundData* At(int index);
        int Size() const { return m_Size; }
        // True from a load until ReleaseAll: only loaded sound data can say
        // which names it lacks.
        bool IsLoaded() const { return m_IsLoaded; }

    private:
        template <class Record>
        bool ReadFile(Archive& archive, const char16_t* countKey, const char16_t* itemKey);
        template <class Record>
        void LoadFile(const char16_t* fileName, const char16_t* countKey, const char16_t* itemKey);
        // The next free entry, reset; NULL (reported) when the table is full.
        SoundData* Append();
        // Entry indexes sorted by the key, equal keys in table order.
        template <class Key>
        void SortIndexes(DynamicArray<int>& indexes, int count, Key key) const;

        DynamicArray<SoundData> m_Entries;
        int m_Size = 0;
        // The entry indexes sorted by name; valid while m_IsNameIndexValid.
        DynamicArray<int> m_NameIndex;
        bool m_IsNameIndexValid = false;
        bool m_IsLoaded = false;
        bool m_HasReportedMiss = false;
    };
}
