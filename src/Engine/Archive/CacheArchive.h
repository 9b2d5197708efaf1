#pragma once
// A write-only archive that records every write (operation, label, value)
// into a cache file, so that the same writes can be replayed later into an
// archive of any form without the object that made them: the game record
// system captures the game state once and copies it into a record file.
//
//     CacheArchive cache;
//     cache.Open(path);
//     cache.WriteObject(u"GameState", state);
//     cache.Close();
//     ...
//     CacheArchive::Replay(path, textArchive);   // = textArchive.WriteObject(u"GameState", state)
//
// The cache file (binary, little-endian, no header) is a sequence of entries:
// a 32-bit tag, then (every tag but 1) the label, then the value. A label or
// string is a 32-bit unit count n and n + 1 UTF-16 units, the terminator
// included. Tag 0 opens a sub-object, whose entries follow up to its tag 1;
// Close ends the file with a last tag 1. Values are their components in the
// archive's order (see Tag). A string value or label is kept to 255 units;
// a longer one is reported, cut, and sets the write-failed state.
//
// Replay takes the file as damaged input: a file that ends early, an unknown
// tag or nesting deeper than MAX_DEPTH ends the replay with one report, every
// label and string stays inside its buffer, and Replay returns false. What
// was replayed before that has reached the destination.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"

#include <cstddef>
#include <cstdint>

namespace Kvar
{
    class File;

    class CacheArchive : public Archive
    {
    public:
        enum class Tag : uint32_t
        {
            ObjectBegin = 0,
            ObjectEnd = 1, // also the end of the file
            UnsignedInt = 2, // WriteBits too: its bit count is not kept
            Int = 3,
            Float = 4,
            Double = 5,
            Bool = 6, // one byte
            String = 7,
            Vector3 = 8,
            Matrix33 = 9,
            Matrix44 = 10,
            Vector4 = 11,
            IntPoint = 12,
            IntVector2 = 13,
            IntRect = 14, // left, top, right, bottom
            Color = 15,
        };

        // Labels and strings longer than this are cut (reported).
        static constexpr int MAX_TEXT_LENGTH = 255;
        // Sub-objects nested deeper than this end a replay (reported): each
        // level is a recursion through the destination's WriteObject.
        static constexpr int MAX_DEPTH = 256;

        // One recorded sub-object during a replay: the destination's
        // WriteObject calls its Write, which replays the object's entries.
        class ArchivableNode : public Archivable
        {
        public:
            struct ReplayState;

            explicit ArchivableNode(ReplayState& state) : m_pState(&state) {}

            // A node is only written: "false".
            void Read(Archive& archive) override;
            // Replays the entries up to the object's end, once.
            void Write(Archive& archive) override;

            bool WasWritten() const { return m_WasWritten; }

        private:
            ReplayState* m_pState;
            bool m_WasWritten = false;
        };

        CacheArchive() = default;
        // Reports "writeFile == NULL" when a file is still open, and closes it.
        ~CacheArchive() override;
        CacheArchive(const CacheArchive&) = delete;
        CacheArchive& operator=(const CacheArchive&) = delete;

        // Creates (or empties) the cache file for writing; false when a file
        // is already open (reported) or the file cannot be opened.
        bool Open(const char16_t* fileName);
        // Ends the file and closes it; false when none was open (reported) or
        // a write failed.
        bool Close();
        bool IsOpen() const { return writeFile != nullptr; }

        // Replays the whole file into the destination; false (reported) when
        // the file is missing or damaged.
        static bool Replay(const char16_t* fileName, Archive& destination);

        void WriteBits(const char16_t* label, const unsigned int& value, int bitCount) override;
        // A cache is never read: the reads leave the variable as it was; the
        // ones that would mislead a caller most are reported ("false"), every
        // one sets the read-failed state.
        KVAR_ARCHIVE_VALUE_OVERRIDES

    private:
        // The tag and the label of an entry; false when no file is open.
        bool BeginEntry(Tag tag, const char16_t* label);
        // One entry whose value is the payload's bytes.
        template <class T>
        void WriteEntry(Tag tag, const char16_t* label, const T& payload);
        void WriteText(const char16_t* text);
        void WriteRaw(const void* bytes, size_t count);
        void ReportWriteError();

        File* writeFile = nullptr;
        bool m_WriteErrorReported = false;
    };
}
