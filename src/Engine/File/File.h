#pragma once
// An open file. Only FileSystem makes and deletes them, so that every open
// file is on its list.
//
// Text files (FileTranslation::Text) are UTF-8 on disk and UTF-16 in memory.
// Writing starts the file with a byte-order mark and turns each line feed into
// CR LF; a lone surrogate is written as U+FFFD and fails the write. Reading
// skips a byte-order mark at the start, turns CR LF into a line feed, and also
// takes files without the mark and with bare line feeds, as editors leave them.
// A lone CR stays a CR.
//
// Everything goes through one buffer owned by the file, so a line costs no
// heap allocation and no copy beyond the decoding into the caller's buffer.
// Read and Write move raw bytes: no mark, no decoding, no line-end change;
// binary archives and the detection of a file's form use them.

#include "Engine/File/FileAccess.h"
#include "Engine/File/FileTranslation.h"
#include "Engine/Platform/FileHandle.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/FormatArgument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kvar
{
    class File
    {
    public:
        enum class LineResult
        {
            Complete,    // a line with its line feed
            NoLineBreak, // cut at the capacity (the rest comes next), or the last line has no line feed
            Nothing,     // the end of the file
            Error,       // nothing read: a read error, or a line that is not valid UTF-8 (skipped)
        };

        File(const File&) = delete;
        File& operator=(const File&) = delete;

        // Formatted text (see String::Format); returns the number of 16-bit
        // units written, or -1 when the write failed.
        template <class... Args>
        int WriteText(const char16_t* format, const Args&... args)
        {
            if constexpr (sizeof...(Args) == 0)
            {
                return WriteFormatted(format, nullptr, 0);
            }
            else
            {
                const FormatArgument boxed[] = {Detail::BoxFormatArgument(args)...};
                return WriteFormatted(format, boxed, int(sizeof...(Args)));
            }
        }

        // Reads one line, line feed included, of at most capacity - 1 units.
        // True when nothing could be read; the buffer then keeps its content.
        // Reports a read error and a line without line feed.
        bool GetString(char16_t* buffer, int capacity);

        template <int N>
        bool GetString(FixedString<N>& line)
        {
            return GetString(line.GetData(), N);
        }

        // GetString without the reports, for readers that handle the cases
        // themselves: length receives the units stored (terminator excluded).
        LineResult ReadLine(char16_t* buffer, int capacity, int& length);

        // ReadLine and GetString without the decoding, for readers that parse
        // UTF-8 themselves (the text archive): the line's bytes as they are
        // on disk, except that a CR LF ending the line becomes a line feed.
        // The same checks, limits (capacity counts 16-bit units) and results;
        // buffer needs room for 3 x capacity bytes; bytes receives the bytes
        // stored (terminator excluded). GetStringUtf8 reports as GetString does.
        LineResult ReadLineUtf8(char* buffer, int capacity, int& bytes);
        // GetString's reports of a line's result, for the readers that read
        // without them; true when nothing was read.
        bool ReportLineResult(LineResult result);
        LineResult GetStringUtf8(char* buffer, int capacity, int& bytes);

        // ReadLineUtf8 without the copy, for the usual line: when the next
        // line is plain ASCII, complete (a line feed ends it) and already in
        // the buffer, it is taken and text points at it in the file's buffer,
        // a CR LF ending it turned into a line feed there; bytes receives its
        // length, line feed included. Otherwise nothing is taken or reported
        // and the result is false: ReadLineUtf8 then reads the line. The text
        // stays as it is until the next read other than this one (which may
        // refill the buffer), and the eight bytes after it can be read.
        bool TakeBufferedLine(int capacity, const char*& text, int& bytes)
        {
            // Inline, and only a line feed to look for in a region already
            // known to be ASCII: most lines of a large text file come this way.
            if (m_Begin >= m_PlainEnd && !FindPlainBytes())
            {
                return false;
            }
            unsigned char* start = m_pBuffer.get() + m_Begin;
            const size_t window = std::min(m_PlainEnd - m_Begin, size_t(capacity > 1 ? capacity - 1 : 0));
            unsigned char* lineFeed = FindLineFeed(start, window);
            if (lineFeed == nullptr)
            {
                return false;
            }
            size_t length = size_t(lineFeed - start) + 1;
            m_Begin += length;
            m_PendingUnit = 0;
            // The line is taken, so its bytes may change: a CR LF ending it
            // becomes a line feed where it stands.
            if (length >= 2 && lineFeed[-1] == '\r' && m_Translation == FileTranslation::Text)
            {
                lineFeed[-1] = '\n';
                --length;
            }
            text = reinterpret_cast<const char*>(start);
            bytes = int(length);
            return true;
        }

        // For readers that parse several lines where they stand before taking
        // them: the plain ASCII bytes buffered from the next unread one on, as
        // TakeBufferedLine looks at them (NULL, bytes 0, when it would find
        // none), and the eight bytes after them can be read.
        const char* PeekBufferedPlainBytes(size_t& bytes)
        {
            if (m_Begin >= m_PlainEnd && !FindPlainBytes())
            {
                bytes = 0;
                return nullptr;
            }
            bytes = m_PlainEnd - m_Begin;
            return reinterpret_cast<const char*>(m_pBuffer.get() + m_Begin);
        }

        // Takes the first `bytes` of those, whole lines each ending in a line
        // feed, as that many TakeBufferedLine calls would; only the last line
        // stays in view, so only its CR LF is turned into a line feed there.
        void TakeBufferedLines(size_t bytes)
        {
            unsigned char* lineFeed = m_pBuffer.get() + m_Begin + bytes - 1;
            m_Begin += bytes;
            m_PendingUnit = 0;
            if (bytes >= 2 && lineFeed[-1] == '\r' && m_Translation == FileTranslation::Text)
            {
                lineFeed[-1] = '\n';
            }
        }

        // The first line feed of [start, start + window), or NULL. Most lines
        // are a few dozen bytes: sixteen bytes a step inline, where the
        // window holds them, find them for less than a library call costs.
        static unsigned char* FindLineFeed(unsigned char* start, size_t window)
        {
            size_t i = 0;
#if defined(__SSE2__)
            for (; window - i >= 16 && i < 64; i += 16)
            {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i));
                const unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
                if (found != 0)
                {
                    return start + i + __builtin_ctz(found);
                }
            }
#endif
            return static_cast<unsigned char*>(std::memchr(start + i, '\n', window - i));
        }

        // Unformatted text, translated as WriteText translates it; returns the
        // units written or -1 when the write failed.
        int PutText(const char16_t* text, int length);
        int PutText(const char16_t* text);

        // Raw bytes; the result is the number of bytes moved, fewer than asked
        // at the end of the file or on an error.
        size_t Read(void* destination, size_t bytes);
        // Reading, before anything was taken: up to `bytes` of the file's
        // first bytes, left to be read; the result is the number copied. With
        // SetTranslation, one open serves to find a file's form and to read it.
        size_t PeekFirstBytes(void* destination, size_t bytes);
        // Reading, before anything was taken: the file reads from here on as
        // a file opened in that translation would. False (nothing changed)
        // once something was read.
        bool SetTranslation(FileTranslation translation);
        size_t Write(const void* source, size_t bytes);

        // Reading: the bytes not read yet, whether already buffered or still
        // in the file (0 when that cannot be told).
        long long GetRemainingBytes() const;
        // Reading: the offset in the file of the next byte to be read (0 when
        // that cannot be told).
        long long GetReadOffset() const;
        // Reading: the lines not read yet: every line feed ahead, and one more
        // for a last line without one. Reads the rest of the file to count
        // them (without consuming it), so callers count once and keep the number.
        long long CountRemainingLines() const;

        // Hands the written bytes to the system; false on an error.
        bool Flush();

        // The longest path the system takes (4096 bytes, so at most as many
        // units) and its terminator: a name cut to fit would name another file.
        static constexpr int NAME_CAPACITY = 4096 + 1;
        using Name = FixedString<NAME_CAPACITY>;
        const Name& GetName() const { return m_FileName; }
        FileAccess GetAccess() const { return m_Access; }
        FileTranslation GetTranslation() const { return m_Translation; }
        // Set by a failed read or write and by a lone surrogate written; stays set.
        bool HasError() const { return m_Error; }
        // The system's reason for the first write that failed (see
        // GetSystemErrorString); 0 while none did.
        unsigned GetWriteErrorCode() const { return m_WriteErrorCode; }
        // The system's error code of a failed open or write (0: none).
        unsigned GetErrorCode() const { return m_Handle.GetErrorCode(); }

    private:
        friend class FileSystem;

        File(const char16_t* fileName, FileAccess access, FileTranslation translation);
        ~File();

        bool Open(const char16_t* fileName);
        // 0 when every written byte reached the system and the handle closed cleanly.
        int Close();

        int WriteFormatted(const char16_t* format, const FormatArgument* arguments, int argumentCount);

        // Reading: makes at least count unread bytes available unless the file
        // ends first; false when fewer are there.
        bool MakeAvailable(size_t count);
        // Reading: the checks and the byte-order mark before a line; false
        // when the file cannot be read.
        bool StartLineRead();
        static size_t SkipPlainAscii(const unsigned char* line, size_t i, size_t end);
        // Reading: sets m_PlainEnd from m_Begin on; false when no plain byte
        // is buffered there or lines cannot be read.
        bool FindPlainBytes();
        // Reading: where the next line ends (scanned bytes from m_Begin, line
        // break included) after checking that they are valid UTF-8; units
        // are already taken. A bad line is skipped and gives Error.
        LineResult ScanLine(size_t maxUnits, size_t units, size_t& scanned, bool& lineBreak);
        // Reading: appends more of the file to the buffer; false when nothing came.
        bool Fill();
        void SkipByteOrderMark();
        void DiscardLine();

        // Writing.
        bool MakeRoom(size_t count);
        void PutByte(unsigned char byte) { m_pBuffer[m_End++] = byte; }
        bool PutCodePoint(char32_t codePoint);
        bool FlushPendingSurrogate();

        Platform::FileHandle m_Handle;
        FileAccess m_Access;
        FileTranslation m_Translation;
        Name m_FileName;

        std::unique_ptr<unsigned char[]> m_pBuffer;
        size_t m_BufferSize = 0;
        size_t m_Begin = 0; // reading: the first unread byte
        size_t m_End = 0;   // reading: the end of the bytes read; writing: the end of the bytes held
        // Reading: the bytes from m_Begin up to here are all ASCII (below 0x80).
        size_t m_PlainEnd = 0;
        bool m_AtStart = true;
        bool m_EndOfFile = false;
        bool m_Error = false;
        unsigned m_WriteErrorCode = 0;
        // Reading: the second half of a surrogate pair that the last line had
        // no room for. Writing: a first half that waits for its second.
        char16_t m_PendingUnit = 0;
    };
}
