#pragma once
// The field shapes of particle files that the general archive fields do not
// cover, each a reader/writer pair run from a record's Transfer.
//
// A particle file is converted by reading it whole and writing it back, so a
// read must never keep less than the file held without saying so. Every
// shape here reads what its fixed storage cannot keep into scratch storage
// (a text file stays in step with its keys, a binary file stays aligned),
// reports it once and marks the archive's read as failed; the caller then
// refuses the result. Nothing is ever written past the storage.
//
//   Name          a name kept in fewer units than it is read with
//   NameList      a count, then that many names, into a FixedVector
//   NameArray     a count, then that many names, into a FixedArray (written
//                 with its full size)
//   UnsignedOrAbsent  an unsigned int that reads as -1 when a text file
//                 lacks it, so the absence shows
//   KindList      a count, then per object its kind's name and its contents
//                 (see ParticleKindList below)

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveEnumField.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class ParticleSimulationDefinition;

    // The keys of a list of objects of several kinds, and how to make one
    // object of a kind: NULL for a kind that has no class.
    template <class Base>
    struct ParticleKindList
    {
        const char16_t* countKey;
        const char16_t* typeKey;
        const char16_t* contentsKey;
        Base* (*create)(int kind, ParticleSimulationDefinition* owner);
    };

    namespace ParticleArchiveFields
    {
        // Every name and kind text is read through a buffer of this many units.
        inline constexpr int READ_CAPACITY = 256;
        // The least a listed item takes in the binary form: a string's count.
        inline constexpr int SMALLEST_ITEM_BYTES = 4;

        // More items than the storage keeps: reported once, read failed.
        void ReportExcess(Archive& archive, const char16_t* countKey, int count, int capacity);
        // A name longer than its storage: reported, read failed.
        void ReportNameTooLong(Archive& archive, const char16_t* key, const char16_t* name, int capacity);

        template <int M>
        void ReadName(Archive& archive, const char16_t* key, FixedString<M>& name)
        {
            FixedString<READ_CAPACITY> text;
            archive.ReadString(key, text.GetData(), READ_CAPACITY);
            if constexpr (M < READ_CAPACITY)
            {
                if (text.GetLength() >= M)
                {
                    ReportNameTooLong(archive, key, text.Get(), M - 1);
                    name.SetTruncated(text.Get());
                    return;
                }
            }
            name = text;
        }

        template <class IO, int M>
        void Name(IO& io, const char16_t* key, FixedString<M>& name)
        {
            if constexpr (IO::IS_READING)
            {
                ReadName(io.GetArchive(), key, name);
            }
            else
            {
                io.String(key, name);
            }
        }

        template <class IO, int M, int N>
        void NameList(IO& io, const char16_t* countKey, const char16_t* itemKey, FixedVector<FixedString<M>, N>& names)
        {
            if constexpr (IO::IS_READING)
            {
                Archive& archive = io.GetArchive();
                const int count = ArchiveCountedField::ReadCount(archive, countKey, SMALLEST_ITEM_BYTES);
                names.Clear();
                if (count > N)
                {
                    ReportExcess(archive, countKey, count, N);
                }
                FixedString<M> scratch;
                for (int i = 0; i < count; ++i)
                {
                    ReadName(archive, itemKey, i < N ? names.AddEmpty() : scratch);
                    if (!ArchiveCountedField::CheckItemFound(archive, itemKey))
                    {
                        return;
                    }
                }
            }
            else
            {
                io.Counted(countKey, itemKey, names);
            }
        }

        // A count other than N is reported with where it stands: fewer names
        // leave the later slots as they were, more fail the read.
        template <class IO, int M, int N>
        void NameArray(IO& io, const char16_t* countKey, const char16_t* itemKey, FixedArray<FixedString<M>, N>& names)
        {
            if constexpr (IO::IS_READING)
            {
                Archive& archive = io.GetArchive();
                const int count = ArchiveCountedField::ReadCount(archive, countKey, SMALLEST_ITEM_BYTES);
                if (count < 0)
                {
                    return;
                }
                if (count != N)
                {
                    ReportText text;
                    String::Format(text, u"%d names where the list holds %d: %s", count, N,
                                   count > N ? u"the others would be lost." : u"the others keep their names.");
                    if (count > N)
                    {
                        archive.FailRead(countKey, text.Get());
                    }
                    else
                    {
                        ArchiveValueReport::Report(archive, countKey, text.Get());
                    }
                }
                FixedString<M> scratch;
                for (int i = 0; i < count; ++i)
                {
                    ReadName(archive, itemKey, i < N ? names[i] : scratch);
                    if (!ArchiveCountedField::CheckItemFound(archive, itemKey))
                    {
                        return;
                    }
                }
            }
            else
            {
                io.Counted(countKey, itemKey, names);
            }
        }

        template <class IO>
        void UnsignedOrAbsent(IO& io, const char16_t* key, int& value)
        {
            unsigned int stored = IO::IS_READING ? 0xFFFFFFFFu : static_cast<unsigned int>(value);
            io.UnsignedInt(key, stored);
            if constexpr (IO::IS_READING)
            {
                value = static_cast<int>(stored);
            }
        }

        // Reads the objects after those already in the list. A kind without
        // a class stops the read there, failed: its contents have no object
        // to go into, and the binary form cannot pass over them. Objects past
        // the list's room are read without an owner (so they touch nothing
        // of it) and dropped. False when the read stopped.
        template <class Scope, class Base, int N>
        bool ReadKindList(Archive& archive, const ParticleKindList<Base>& keys, FixedVector<Base*, N>& list,
                          ParticleSimulationDefinition* owner)
        {
            const int count = ArchiveCountedField::ReadCount(archive, keys.countKey, SMALLEST_ITEM_BYTES);
            if (count < 0)
            {
                return false;
            }
            if (count > N - list.Size())
            {
                ReportExcess(archive, keys.countKey, list.Size() + count, N);
            }
            for (int i = 0; i < count; ++i)
            {
                // An unknown name fails the read where it stands; so does a
                // kind without a class, but after the first failure quietly.
                int kind = -1;
                ArchiveEnumField::Read<Scope>(archive, keys.typeKey, kind);
                const bool isKept = !list.IsFull();
                Base* object = keys.create(kind, isKept ? owner : nullptr);
                if (object == nullptr)
                {
                    ReportText text;
                    String::Format(text, u"%s '%s' has no class to read it into; the particle file cannot be read.",
                                   keys.typeKey, kind >= 0 ? Scope::ToName(kind) : u"Invalid");
                    archive.FailRead(keys.typeKey, text.Get());
                    return false;
                }
                if (isKept)
                {
                    list.Add(object);
                }
                archive.ReadObject(keys.contentsKey, *object);
                if (!isKept)
                {
                    delete object;
                }
            }
            return true;
        }

        template <class Scope, class Base, int N>
        void WriteKindList(Archive& archive, const ParticleKindList<Base>& keys, const FixedVector<Base*, N>& list)
        {
            ArchiveCountedField::WriteCount(archive, keys.countKey, list.Size());
            for (Base* object : list)
            {
                ArchiveEnumField::Write<Scope>(archive, keys.typeKey, object->GetKind());
                archive.WriteObject(keys.contentsKey, *object);
            }
        }
    }
}
