/*
 * Fills one table of sounds from three kinds of archive record and answers lookups by name. Each
 * load takes the same path: read the file's count, read each record through its Transfer, append a
 * blank entry and let the matching Build overload fill it. Loads append in call order, and that
 * order decides which of two equal names Find returns. LinkAlternateGroups works over the whole
 * table, so it belongs after the last load. Whatever changes the size of the table also marks the
 * name index stale, and Find rebuilds it when next needed.
 */
#include "Engine/Sound/SoundDataPool.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Math/Math.h"
#include "Engine/String/String.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The fewest bytes a record takes in the binary form (a string is at
        // least its count), which bounds the count the rest of a file can hold.
        constexpr int MUSIC_RECORD_BYTES = 4 + 4 + 1 + 4 * 4;
        // The terms follow EffectData::Transfer field by field and come to 47 bytes with all three
        // strings empty. Too large a sum would bound the count below what a valid file can hold,
        // so keep it in step with Transfer.
        constexpr int EFFECT_RECORD_BYTES = 4 + 4 + 4 + 1 + 4 + 4 + 4 + 4 + 1 + 1 + 4 + 4 + 4 + 4;
        constexpr int DIALOGUE_RECORD_BYTES = 4 + 4;

        // Lets ReadFile pick the bound from its record type. The general value 0 is no record's
        // size, so a new record type needs its own specialization.
        template <class Record>
        constexpr int RECORD_BYTES = 0;
        template <>
        constexpr int RECORD_BYTES<SoundDataPool::MusicData> = MUSIC_RECORD_BYTES;
        template <>
        constexpr int RECORD_BYTES<SoundDataPool::EffectData> = EFFECT_RECORD_BYTES;
        template <>
        constexpr int RECORD_BYTES<SoundDataPool::DialogueData> = DIALOGUE_RECORD_BYTES;

        // Music records carry few settings, so the rest is fixed here: streamed, not 3D, at most 3
        // at once. The alternate group stays as Append's reset left it.
        void Build(SoundData& entry, const SoundDataPool::MusicData& record)
        {
            entry.name = record.name;
            entry.fileName = record.fileName;
            entry.is3D = false;
            entry.isStreaming = true;
            entry.isLooping = record.isLooping;
            entry.isResident = false;
            entry.priority = 0;
            entry.threshold = 0.0f;
            entry.minAttenuationDist = 0.0f;
            entry.maxNumPlayingSimultaneously = 3;
            entry.minRespawnTime = 0.0f;
            entry.fadeInTime = 0.0f;
            entry.fadeOutTime = 0.0f;
            entry.type = SoundType::Music;
            entry.actionLevel = record.actionLevel;
            entry.emotionLevel = record.emotionLevel;
            entry.actionRange = record.actionRange;
            entry.emotionRange = record.emotionRange;
        }

        void Build(SoundData& entry, const SoundDataPool::EffectData& record)
        {
            entry.name = record.name;
            entry.fileName = record.fileName;
            entry.is3D = record.is3D;
            entry.isStreaming = false;
            entry.isLooping = record.isLooping;
            entry.isResident = record.isResident;
            entry.priority = record.priority;
            entry.threshold = record.threshold;
            entry.minAttenuationDist = record.minAttenuationDist;
            // The file holds this unsigned but the entry keeps it signed, so a value above
            // 2147483647 turns negative: 4294967295 becomes -1.
            entry.maxNumPlayingSimultaneously = int(record.maxNumPlayingSimultaneously);
            entry.minRespawnTime = record.minRespawnTime;
            entry.fadeInTime = record.fadeInTime;
            entry.fadeOutTime = record.fadeOutTime;
            entry.type = record.type;
            entry.alternateGroup = record.alternateGroup;
        }

        void Build(SoundData& entry, const SoundDataPool::DialogueData& record)
        {
            entry.name = record.name;
            entry.fileName = record.fileName;
            entry.is3D = false;
            entry.isStreaming = false;
            entry.isLooping = false;
            entry.isResident = false;
            entry.priority = 255;
            entry.threshold = 0.0f;
            entry.minAttenuationDist = 0.0f;
            entry.maxNumPlayingSimultaneously = 1;
            // With 0.1, a line started at 10.0 seconds may not start again before 10.1.
            entry.minRespawnTime = 0.1f;
            entry.fadeInTime = 0.0f;
            entry.fadeOutTime = 0.0f;
            entry.type = SoundType::Dialogue;
        }
    }

    // One field list serves both directions: Read passes an ArchiveReader and Write an
    // ArchiveWriter, so the two always agree on keys and order. Moving a line here changes the
    // layout for both.
    template <class IO>
    void SoundDataPool::MusicData::Transfer(IO& io)
    {
        io.String(u"name", name);
        io.String(u"fileName", fileName);
        io.Bool(u"isLooping", isLooping);
        io.Float(u"actionLevel", actionLevel);
        io.Float(u"actionRange", actionRange);
        io.Float(u"emotionLevel", emotionLevel);
        io.Float(u"emotionRange", emotionRange);
    }

    void SoundDataPool::MusicData::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SoundDataPool::MusicData::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void SoundDataPool::EffectData::Transfer(IO& io)
    {
        io.String(u"name", name);
        io.String(u"fileName", fileName);
        io.Enum(u"type", type);
        io.Bool(u"is3D", is3D);
        io.UnsignedInt(u"priority", priority);
        io.Float(u"threshold", threshold);
        io.Float(u"minAttenuationDist", minAttenuationDist);
        io.UnsignedInt(u"maxNumPlayingSimultaneously", maxNumPlayingSimultaneously);
        io.Bool(u"isLooping", isLooping);
        io.Bool(u"isResident", isResident);
        io.Float(u"minRespawnTime", minRespawnTime);
        io.Float(u"fadeInTime", fadeInTime);
        io.Float(u"fadeOutTime", fadeOutTime);
        io.String(u"alternateGroup", alternateGroup);
    }

    void SoundDataPool::EffectData::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SoundDataPool::EffectData::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void SoundDataPool::DialogueData::Transfer(IO& io)
    {
        io.String(u"name", name);
        io.String(u"fileName", fileName);
    }

    void SoundDataPool::DialogueData::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SoundDataPool::DialogueData::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    SoundDataPool::~SoundDataPool()
    {
        // Checked before ReleaseAll, which sets the size to 0 and would make the test pass every
        // time.
        VerifyText(m_Size == 0, u"m_SoundDataVector.Size() == 0");
        // Entries still loaded are released all the same, so no handle is
        // left behind the destroyed entries.
        ReleaseAll();
    }

    void SoundDataPool::LoadMusic()
    {
        LoadFile<MusicData>(u"SoundMusic.sounddata", u"numMusic", u"music");
    }

    void SoundDataPool::LoadEffects()
    {
        LoadFile<EffectData>(u"SoundEffects.sounddata", u"numEffects", u"effect");
    }

    void SoundDataPool::LoadDialogue()
    {
        // The keys are those of the effects file, so only the record type decides which fields are
        // read.
        LoadFile<DialogueData>(u"SoundDialogue.sounddata", u"numEffects", u"effect");
    }

    bool SoundDataPool::ReadMusic(Archive& archive)
    {
        return ReadFile<MusicData>(archive, u"numMusic", u"music");
    }

    bool SoundDataPool::ReadEffects(Archive& archive)
    {
        return ReadFile<EffectData>(archive, u"numEffects", u"effect");
    }

    bool SoundDataPool::ReadDialogue(Archive& archive)
    {
        return ReadFile<DialogueData>(archive, u"numEffects", u"effect");
    }

    template <class Record>
    void SoundDataPool::LoadFile(const char16_t* fileName, const char16_t* countKey, const char16_t* itemKey)
    {
        // Set before anything can fail, so the pool counts as loaded even when the file is missing
        // or cannot be opened.
        m_IsLoaded = true;
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (dataFiles == NULL || archives == NULL)
        {
            return;
        }
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        FixedString<260> path;
        if (!dataFiles->FindDataFile(folder.Get(), path, fileName, true))
        {
            return;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == NULL)
        {
            return;
        }
        // The result can be dropped: a failed read has already been undone inside ReadFile, and
        // the archive must be closed either way.
        ReadFile<Record>(*archive, countKey, itemKey);
        archives->CloseArchive(archive);
    }

    // Appends one entry per record, then checks once at the end whether the archive failed. On
    // failure the table is cut back to its size on entry: with 40 entries before the call and 10
    // appended by it, entries 40 to 49 are reset and the first 40 stay untouched.
    template <class Record>
    bool SoundDataPool::ReadFile(Archive& archive, const char16_t* countKey, const char16_t* itemKey)
    {
        m_IsLoaded = true;
        const int sizeBefore = m_Size;
        const int count = ArchiveCountedField::ReadCount(archive, countKey, RECORD_BYTES<Record>, 1, itemKey);
        for (int i = 0; i < count; ++i)
        {
            Record record;
            archive.ReadObject(itemKey, record);
            // A full table gives NULL, but the loop goes on, so the archive is still read past the
            // records that found no room.
            if (SoundData* entry = Append())
            {
                Build(*entry, record);
            }
        }
        // The damage was reported where it was found; none of what the file
        // gave is kept, so the entries never mix good and misread values.
        if (archive.HasReadFailed())
        {
            for (int i = sizeBefore; i < m_Size; ++i)
            {
                m_Entries[i].Reset();
            }
            m_Size = sizeBefore;
            m_IsNameIndexValid = false;
            return false;
        }
        return true;
    }

    SoundData* SoundDataPool::Append()
    {
        if (!VerifyText(m_Size < MAX_SIZE, u"m_CurrentSize < MAX_SIZE"))
        {
            return NULL;
        }
        if (m_Entries.Size() == 0)
        {
            // The whole block is made at once. Growing it later could move the entries and break
            // the pointers held in alternates and handed out by Find and At.
            m_Entries.SetSize(MAX_SIZE);
        }
        SoundData& entry = m_Entries[m_Size++];
        // The slot may hold values from before a ReleaseAll, which empties the table without
        // resetting its entries. The Build overloads rely on this reset for the fields they leave
        // alone.
        entry.Reset();
        m_IsNameIndexValid = false;
        return &entry;
    }

    template <class Key>
    void SoundDataPool::SortIndexes(DynamicArray<int>& indexes, int count, Key key) const
    {
        const SoundData* entries = m_Entries.GetData();
        // Only the first count indexes are sorted. The sort must be stable: callers pass indexes
        // in ascending order, and equal keys keep that order, which is what makes the first entry
        // of a name win.
        std::stable_sort(indexes.begin(), indexes.begin() + count, [entries, key](int a, int b) {
            return String::Compare(key(entries[a]), key(entries[b])) < 0;
        });
    }

    // Links are added to whatever the alternates already hold, so call this once for a set of
    // loaded entries; a second call would add every link again.
    void SoundDataPool::LinkAlternateGroups()
    {
        // Sorted by group, each group is a run of members in table order, so
        // linking costs a sort rather than a comparison of every pair.
        DynamicArray<int> grouped;
        grouped.SetSize(m_Size);
        int count = 0;
        for (int i = 0; i < m_Size; ++i)
        {
            if (!m_Entries[i].alternateGroup.IsEmpty())
            {
                grouped[count++] = i;
            }
        }
        const auto group = [](const SoundData& entry) { return entry.alternateGroup.Get(); };
        SortIndexes(grouped, count, group);
        constexpr int MAX_MEMBERS = SoundData::MAX_ALTERNATES + 1;
        for (int runStart = 0; runStart < count;)
        {
            int runEnd = runStart + 1;
            while (runEnd < count && String::Compare(group(m_Entries[grouped[runStart]]),
                                                     group(m_Entries[grouped[runEnd]])) == 0)
            {
                ++runEnd;
            }
            // Four members fill each other's three places. If entries 3, 7, 9, 12 and 20 share a
            // group, the run is 5 long, the first four are linked and 20 is reported below.
            const int linked = Math::Min(runEnd - runStart, MAX_MEMBERS);
            for (int i = runStart; i < runStart + linked; ++i)
            {
                for (int j = i + 1; j < runStart + linked; ++j)
                {
                    // Adding both directions in this loop order keeps each list in table order:
                    // for 3, 7, 9 and 12, entry 9 receives 3, then 7, then 12.
                    m_Entries[grouped[i]].alternates.Add(&m_Entries[grouped[j]]);
                    m_Entries[grouped[j]].alternates.Add(&m_Entries[grouped[i]]);
                }
            }
            for (int i = runStart + linked; i < runEnd; ++i)
            {
                VerifyText(false, u"m_CurrentSize < MAX_SIZE");
            }
            runStart = runEnd;
        }
    }

    // A binary search over the name index. A null name or an empty table skips the search and
    // counts as a miss.
    SoundData* SoundDataPool::Find(const char16_t* name, bool reportIfMissing)
    {
        if (name != NULL && m_Size > 0)
        {
            // The index follows the table's size, not later edits, so an entry's name must not be
            // changed through a returned pointer once the index is built.
            if (!m_IsNameIndexValid)
            {
                m_NameIndex.SetSize(m_Size);
                for (int i = 0; i < m_Size; ++i)
                {
                    m_NameIndex[i] = i;
                }
                SortIndexes(m_NameIndex, m_Size, [](const SoundData& entry) { return entry.name.Get(); });
                m_IsNameIndexValid = true;
            }
            const SoundData* entries = m_Entries.GetData();
            const int* found = std::lower_bound(m_NameIndex.begin(), m_NameIndex.end(), name,
                                                [entries](int index, const char16_t* wanted) {
                                                    return String::Compare(entries[index].name.Get(), wanted) < 0;
                                                });
            // The search gives the first name not less than the wanted one, which may be a
            // different name, so equality is tested too. Among duplicates it lands on the lowest
            // table index.
            if (found != m_NameIndex.end() && entries[*found].name == name)
            {
                return &m_Entries[*found];
            }
        }
        // A miss looked up without reportIfMissing does not use up the single report. ReleaseAll
        // does not renew it either.
        if (reportIfMissing && !m_HasReportedMiss)
        {
            m_HasReportedMiss = true;
            ReportFormattedError(u"Sound not found: %s", name != NULL ? name : u"");
        }
        return NULL;
    }

    void SoundDataPool::ReleaseAll()
    {
        // Handles go first, while the size still says which entries are in use. The block stays
        // allocated for the next load, whose entries take over the same addresses, so pointers
        // from before must not be used.
        for (int i = 0; i < m_Size; ++i)
        {
            m_Entries[i].ReleaseHandle();
        }
        m_Size = 0;
        m_IsLoaded = false;
        m_IsNameIndexValid = false;
    }

    SoundData* SoundDataPool::At(int index)
    {
        const bool isAboveZero = VerifyText(index >= 0, u"i >= 0");
        const bool isBelowSize = VerifyText(index < m_Size, u"i < m_CurrentSize");
        // At most one of the two checks fails for a given index: -1 fails only the first, and 0 in
        // an empty table fails only the second.
        return isAboveZero && isBelowSize ? &m_Entries[index] : NULL;
    }
}
