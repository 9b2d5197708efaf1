#pragma once
// Containers stored as counted fields: the number of elements under a count
// key (an unsigned int), then every element under one item key, in container
// order. Records reach them as io.Counted(u"brushCount", u"brush", m_Brushes);
// one routine serves every archive form, since it only calls the archive's
// typed operations.
//
// Element forms: an Archivable is a sub-object, a SingleLineArchivable its
// single line, a FixedString<N> a string, an enumeration its name (see
// ArchiveEnumField.h), int and unsigned int an unsigned int, and float,
// double, bool, Vector3 and Color their own operations.
//
// What a read does with the container:
//   FixedVector   emptied, then filled in place: a slot is not reset before
//                 its item is read. More items than N: the first N are kept
//                 and the report names the key and both numbers; the capped
//                 form (the default) reports "... exceeds the maximum
//                 allowed ...", the plain form "More items than the list
//                 holds." with where the read stands. Both set the
//                 archive's read-failed state, since what they drop would be
//                 lost by writing the record again. The kept-plain form
//                 reports the assertion "m_CurrentSize < MAX_SIZE" instead
//                 and lets the read go on, for a list whose
//                 owner can do without what was dropped (one it rebuilds
//                 from the game, say), so that a whole saved game still
//                 loads.
//   FixedArray    always written with N items; a count other than N is
//                 reported ("... always holds N items, not ...") and fails
//                 the read (a missing count is a missing key).
//   DynamicVector contents discarded, capacity exactly the count.
//   DynamicArray  contents discarded, count default elements made.
//   List          cleared, one default element pushed per item.
// Items beyond what a fixed container holds are still read, into a scratch
// element, so a text file stays in step with its keys and a binary file stays
// aligned.
//
// Hostile counts: a count is checked against what the rest of the input can
// hold (Archive::GetMaxItemsLeft) before anything is reserved. A negative
// count, or one the input cannot hold, is reported (Archive::FailRead), sets
// the archive's read-failed state and reads no item: the container is left empty (a
// FixedArray unchanged). A count key missing from a text file reads as 0; an
// item missing from it (the file holds fewer than its count) fails the read.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnumField.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"

#include <type_traits>

namespace Kvar
{
    template <class T, int N>
    class FixedVector;
    template <class T, int N>
    class FixedArray;
    template <class T, int G>
    class DynamicVector;
    template <class T>
    class DynamicArray;
    template <class T, class F>
    class List;

    // The ways a FixedVector takes more items than it holds (see above).
    enum class FixedVectorForm
    {
        Capped,
        Plain,
        PlainKept,
    };

    namespace ArchiveCountedField
    {
        namespace Detail
        {
            template <class T>
            inline constexpr bool IS_FIXED_STRING = false;
            template <int N>
            inline constexpr bool IS_FIXED_STRING<FixedString<N>> = true;
        }

        // The least an element takes in the binary form (an object or a single
        // line holds at least one value), for bounding counts.
        template <class T>
        inline constexpr int SMALLEST_ITEM_BYTES = std::is_same_v<T, bool>     ? 1
                                                   : std::is_same_v<T, double> ? 8
                                                   : std::is_same_v<T, Vector3> ? 12
                                                   : std::is_same_v<T, Color>   ? 16
                                                   : std::is_base_of_v<Archivable, T> ||
                                                           std::is_base_of_v<SingleLineArchivable, T>
                                                       ? 1
                                                       : 4; // 32-bit numbers; a string's or a name's count

        // The least number of lines an element takes in the text form (a
        // record: its label line and one line per value), for bounding counts
        // there by the bytes left: the label line is at least the item key
        // and a line break, each further line at least a one-character key
        // and a line break. Element types
        // that are large in memory state both figures, so that a hostile count
        // cannot make a small file reserve much more than a genuine file of
        // that size would:
        //
        //     template <> inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<Material> = 88;
        //     template <> inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<Material> = 11;
        template <class T>
        inline constexpr int SMALLEST_ITEM_LINES = 1;

        template <class T>
        void ReadItem(Archive& archive, const char16_t* key, T& item)
        {
            if constexpr (std::is_base_of_v<Archivable, T>)
            {
                archive.ReadObject(key, item);
            }
            else if constexpr (std::is_base_of_v<SingleLineArchivable, T>)
            {
                archive.ReadSingleLine(key, item);
            }
            else if constexpr (Detail::IS_FIXED_STRING<T>)
            {
                archive.ReadString(key, item.GetData(), T::CAPACITY);
            }
            else if constexpr (std::is_enum_v<T>)
            {
                ArchiveEnumField::Read(archive, key, item);
            }
            else if constexpr (std::is_same_v<T, bool>)
            {
                archive.ReadBool(key, item);
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                archive.ReadFloat(key, item);
            }
            else if constexpr (std::is_same_v<T, double>)
            {
                archive.ReadDouble(key, item);
            }
            else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int>)
            {
                unsigned int value = static_cast<unsigned int>(item);
                archive.ReadUnsignedInt(key, value);
                item = static_cast<T>(value);
            }
            else if constexpr (std::is_same_v<T, Vector3>)
            {
                archive.ReadVector3(key, item);
            }
            else
            {
                static_assert(std::is_same_v<T, Color>, "this element type has no archive form");
                archive.ReadColor(key, item);
            }
        }

        template <class T>
        void WriteItem(Archive& archive, const char16_t* key, const T& item)
        {
            if constexpr (std::is_base_of_v<Archivable, T>)
            {
                // Writing leaves the object as it was; the archive's interface
                // predates const.
                archive.WriteObject(key, const_cast<T&>(item));
            }
            else if constexpr (std::is_base_of_v<SingleLineArchivable, T>)
            {
                archive.WriteSingleLine(key, const_cast<T&>(item));
            }
            else if constexpr (Detail::IS_FIXED_STRING<T>)
            {
                archive.WriteString(key, item.Get());
            }
            else if constexpr (std::is_enum_v<T>)
            {
                ArchiveEnumField::Write(archive, key, item);
            }
            else if constexpr (std::is_same_v<T, bool>)
            {
                archive.WriteBool(key, item);
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                archive.WriteFloat(key, item);
            }
            else if constexpr (std::is_same_v<T, double>)
            {
                archive.WriteDouble(key, item);
            }
            else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int>)
            {
                archive.WriteUnsignedInt(key, static_cast<unsigned int>(item));
            }
            else if constexpr (std::is_same_v<T, Vector3>)
            {
                archive.WriteVector3(key, item);
            }
            else
            {
                static_assert(std::is_same_v<T, Color>, "this element type has no archive form");
                archive.WriteColor(key, item);
            }
        }

        // The count under countKey, or -1 for a count that cannot be right
        // (reported, read-failed set). A missing count reads as 0. The item
        // key, when given, tightens the text form's bound: each item's first
        // line holds it, followed by a space and a value at least unless the
        // item is an object (whose line holds its key alone). Without it a
        // key of one character is assumed.
        int ReadCount(Archive& archive, const char16_t* countKey, int smallestItemBytes, int smallestItemLines = 1,
                      const char16_t* itemKey = nullptr, bool itemLineHoldsValue = false);
        // The check ReadCount makes, for containers that read their count
        // themselves: false (reported, read-failed set) for a negative count
        // or one the rest of the input cannot hold.
        bool CheckCount(Archive& archive, const char16_t* countKey, int count, int smallestItemBytes,
                        int smallestItemLines = 1, const char16_t* itemKey = nullptr,
                        bool itemLineHoldsValue = false);
        void WriteCount(Archive& archive, const char16_t* countKey, int count);
        // After an item's read: false when a text file held no item where
        // its count says one stands (the file holds fewer items than its
        // count). The item made up for it would be written back as if the
        // file held it, so the read fails there (reported once).
        bool CheckItemFound(Archive& archive, const char16_t* itemKey);
        // A count other than the fixed number of items a list always holds:
        // reported with where the read stands, read failed.
        void ReportFixedCount(Archive& archive, const char16_t* countKey, int count, int fixedCount);
        // More items under countKey than the storage keeps ("... exceeds the
        // maximum allowed ..."): reported with where the read stands, read
        // failed. For the lists that keep their items themselves.
        void ReportExcess(Archive& archive, const char16_t* countKey, int count, int capacity);

        // Reads items the container has no room for, so that what follows is
        // read from its own place.
        template <class T>
        void SkipItems(Archive& archive, const char16_t* itemKey, int count)
        {
            if (count <= 0)
            {
                return;
            }
            T scratch{};
            for (int i = 0; i < count; ++i)
            {
                ReadItem(archive, itemKey, scratch);
            }
        }

        template <class T, int N>
        void Read(Archive& archive, const char16_t* countKey, const char16_t* itemKey, FixedVector<T, N>& data,
                  FixedVectorForm form = FixedVectorForm::Capped)
        {
            const int count = ReadCount(archive, countKey, SMALLEST_ITEM_BYTES<T>, SMALLEST_ITEM_LINES<T>, itemKey,
                                        !std::is_base_of_v<Archivable, T>);
            if (count > N)
            {
                // The surplus is dropped: a file written from this read would
                // lose it, so the read counts as failed.
                if (form == FixedVectorForm::Capped)
                {
                    ReportExcess(archive, countKey, count, N);
                }
                else if (form == FixedVectorForm::Plain)
                {
                    // A refusal is its worded report alone.
                    archive.FailRead(countKey, u"More items than the list holds.");
                }
                else if (!archive.HasReadFailed())
                {
                    VerifyText(false, u"m_CurrentSize < MAX_SIZE");
                }
            }
            data.Clear();
            const int kept = count < N ? count : N;
            for (int i = 0; i < kept; ++i)
            {
                ReadItem(archive, itemKey, data.AddEmpty());
                if (!CheckItemFound(archive, itemKey))
                {
                    return;
                }
            }
            SkipItems<T>(archive, itemKey, count - kept);
        }

        template <class T, int N>
        void Read(Archive& archive, const char16_t* countKey, const char16_t* itemKey, FixedArray<T, N>& data)
        {
            const int count = ReadCount(archive, countKey, SMALLEST_ITEM_BYTES<T>, SMALLEST_ITEM_LINES<T>, itemKey,
                                        !std::is_base_of_v<Archivable, T>);
            if (count < 0)
            {
                return;
            }
            // More items would be dropped, which fails the read as for a
            // FixedVector; fewer would leave the others as they were, and
            // the list is always written with N. Those there are still read,
            // so that the read stays in step with the file. A count missing
            // from a text file is one missing key: the list keeps its items.
            if (count != N && !(count == 0 && archive.WasValueMissing()))
            {
                ReportFixedCount(archive, countKey, count, N);
            }
            const int kept = count < N ? count : N;
            for (int i = 0; i < kept; ++i)
            {
                ReadItem(archive, itemKey, data[i]);
                if (!CheckItemFound(archive, itemKey))
                {
                    return;
                }
            }
            SkipItems<T>(archive, itemKey, count - kept);
        }

        template <class T, int G>
        void Read(Archive& archive, const char16_t* countKey, const char16_t* itemKey, DynamicVector<T, G>& data)
        {
            const int count = ReadCount(archive, countKey, SMALLEST_ITEM_BYTES<T>, SMALLEST_ITEM_LINES<T>, itemKey,
                                        !std::is_base_of_v<Archivable, T>);
            data.SetMaxSize(count > 0 ? count : 0, false);
            for (int i = 0; i < count; ++i)
            {
                ReadItem(archive, itemKey, data.AddNew());
                if (!CheckItemFound(archive, itemKey))
                {
                    return;
                }
            }
        }

        template <class T>
        void Read(Archive& archive, const char16_t* countKey, const char16_t* itemKey, DynamicArray<T>& data)
        {
            const int count = ReadCount(archive, countKey, SMALLEST_ITEM_BYTES<T>, SMALLEST_ITEM_LINES<T>, itemKey,
                                        !std::is_base_of_v<Archivable, T>);
            data.SetSize(count > 0 ? count : 0);
            for (int i = 0; i < count; ++i)
            {
                ReadItem(archive, itemKey, data[i]);
                if (!CheckItemFound(archive, itemKey))
                {
                    return;
                }
            }
        }

        template <class T, class F>
        void Read(Archive& archive, const char16_t* countKey, const char16_t* itemKey, List<T, F>& data)
        {
            const int count = ReadCount(archive, countKey, SMALLEST_ITEM_BYTES<T>, SMALLEST_ITEM_LINES<T>, itemKey,
                                        !std::is_base_of_v<Archivable, T>);
            data.Clear();
            for (int i = 0; i < count; ++i)
            {
                ReadItem(archive, itemKey, data.PushBack());
                if (!CheckItemFound(archive, itemKey))
                {
                    return;
                }
            }
        }

        // Every container kind: its size (N for a FixedArray), then its
        // elements in order. The form of a FixedVector matters to reading only.
        template <class Container>
        void Write(Archive& archive, const char16_t* countKey, const char16_t* itemKey, const Container& data,
                   FixedVectorForm = FixedVectorForm::Capped)
        {
            WriteCount(archive, countKey, data.Size());
            for (const auto& item : data)
            {
                WriteItem(archive, itemKey, item);
            }
        }
    }
}
