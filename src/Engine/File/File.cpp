#include "Engine/File/File.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Platform/NativePath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>


namespace Kvar
{
    namespace
    {
        // Large enough that a file of tens of megabytes costs few system
        // calls, small enough to keep a few files open at once.
        constexpr size_t BUFFER_SIZE = 128 * 1024;
        // A file written holds less: the archives hand it their bytes in
        // blocks that go straight to the system, so its buffer takes only
        // the header and text written line by line. A block as large as the
        // reading's would be mapped and unmapped by the allocator on every
        // open of a file for writing.
        constexpr size_t WRITE_BUFFER_SIZE = 16 * 1024;

        // Bytes past the buffer's end that are never filled but can be read,
        // so that a line handed out by TakeBufferedLine can be scanned in
        // eight-byte steps up to its end. Those steps may look past the bytes
        // read, so the slack after the last byte read is kept zero; the rest
        // of the buffer is never zeroed (a file that is opened and closed at
        // once should not pay for writing 128 KiB).
        constexpr size_t READ_SLACK = 8;

        // The largest text a WriteText call may produce.
        constexpr size_t MAX_FORMATTED_UNITS = size_t(1) << 26;

        constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

        constexpr char16_t MISSING_LINE_BREAK[] =
            u"Missing \\n in %s\n\n"
            u"This is a mostly harmless error message usually caused by forgetting to hit enter at the end of an "
            u"archive file.\n"
            u"It is only here to verify that the buffer given to read the string is big enough to hold the string "
            u"read from the file.\n"
            u"If there is no \\n character then this particular bug can't be properly detected.\n\n"
            u"to fix - put a newline at the end of this file.\n";

        bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
        bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

        char32_t CombineSurrogates(char16_t high, char16_t low)
        {
            return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
        }

        // The line feeds in [p, p + n). Line counts scan whole files, so this
        // compares sixteen bytes at a time into byte-wide tallies, which are
        // added up before any of them can overflow.
        long long CountLineFeeds(const unsigned char* p, size_t n)
        {
            typedef unsigned char Bytes __attribute__((vector_size(16)));
            typedef unsigned long long Words __attribute__((vector_size(16)));
            long long total = 0;
            size_t i = 0;
            while (n - i >= 16)
            {
                const size_t blocks = std::min<size_t>((n - i) / 16, 255);
                Bytes tally = {};
                for (size_t b = 0; b < blocks; ++b, i += 16)
                {
                    Bytes chunk;
                    std::memcpy(&chunk, p + i, 16);
                    // A match is all ones, -1: taking it away adds one.
                    tally -= reinterpret_cast<Bytes>(chunk == '\n');
                }
                // Bytes to words: each byte at most 255, so eight of them in
                // a word sum without carries once spread by the multiply.
                const Words words = reinterpret_cast<Words>(tally);
                for (int w = 0; w < 2; ++w)
                {
                    const unsigned long long v = words[w];
                    const unsigned long long pairs = (v & 0x00FF00FF00FF00FFull) + ((v >> 8) & 0x00FF00FF00FF00FFull);
                    total += static_cast<long long>((pairs * 0x0001000100010001ull) >> 48);
                }
            }
            for (; i < n; ++i)
            {
                total += p[i] == '\n' ? 1 : 0;
            }
            return total;
        }
    }

    File::File(const char16_t* fileName, FileAccess access, FileTranslation translation)
        : m_Access(access), m_Translation(translation), m_FileName(fileName)
    {
    }

    File::~File() = default;

    bool File::Open(const char16_t* fileName)
    {
        // A new file (FileSystem::CreateNewFile) comes with its handle made.
        const bool opened = m_Handle.IsOpen() || (m_Access == FileAccess::Read ? m_Handle.OpenForRead(fileName)
                                                                                : m_Handle.OpenForWrite(fileName));
        if (!opened)
        {
            return false;
        }
        m_BufferSize = m_Access == FileAccess::Read ? BUFFER_SIZE : WRITE_BUFFER_SIZE;
        // Most files read are small (a definition file is a few kilobytes):
        // their buffer holds the whole file and one byte more, so the read
        // after the last sees the end without first growing the buffer. A
        // size of 0 may be a pipe, which gets the full buffer.
        const long long size = m_Access == FileAccess::Read ? m_Handle.GetSize() : 0;
        if (size > 0 && static_cast<unsigned long long>(size) < BUFFER_SIZE)
        {
            m_BufferSize = size_t(size) + 1;
        }
        m_pBuffer.reset(new unsigned char[m_BufferSize + READ_SLACK]);
        std::memset(m_pBuffer.get(), 0, READ_SLACK);
        if (m_Access == FileAccess::Write && m_Translation == FileTranslation::Text)
        {
            PutByte(0xEF);
            PutByte(0xBB);
            PutByte(0xBF);
        }
        return true;
    }

    int File::Close()
    {
        int result = 0;
        if (m_Access == FileAccess::Write)
        {
            FlushPendingSurrogate();
            if (!Flush())
            {
                result = -1;
            }
        }
        if (!m_Handle.Close())
        {
            result = -1;
        }
        return result;
    }

    // Reading

    bool File::Fill()
    {
        if (m_EndOfFile || !m_Handle.IsOpen())
        {
            return false;
        }
        // The bytes move: the plain region is looked for again.
        m_PlainEnd = 0;
        // Only the unread tail of the buffer (a part of a line) moves.
        if (m_Begin > 0)
        {
            std::memmove(m_pBuffer.get(), m_pBuffer.get() + m_Begin, m_End - m_Begin);
            m_End -= m_Begin;
            m_Begin = 0;
        }
        if (m_End == m_BufferSize)
        {
            // One line longer than the buffer, asked for whole: grow once.
            std::unique_ptr<unsigned char[]> larger(new unsigned char[m_BufferSize * 2 + READ_SLACK]);
            std::memcpy(larger.get(), m_pBuffer.get(), m_End);
            m_pBuffer = std::move(larger);
            m_BufferSize *= 2;
        }
        const long count = m_Handle.Read(m_pBuffer.get() + m_End, m_BufferSize - m_End);
        if (count < 0)
        {
            m_Error = true;
            return false;
        }
        if (count == 0)
        {
            m_EndOfFile = true;
            return false;
        }
        m_End += size_t(count);
        std::memset(m_pBuffer.get() + m_End, 0, READ_SLACK);
        return true;
    }

    bool File::MakeAvailable(size_t count)
    {
        while (m_End - m_Begin < count)
        {
            if (!Fill())
            {
                return false;
            }
        }
        return true;
    }

    void File::SkipByteOrderMark()
    {
        if (MakeAvailable(3) && m_pBuffer[m_Begin] == 0xEF && m_pBuffer[m_Begin + 1] == 0xBB &&
            m_pBuffer[m_Begin + 2] == 0xBF)
        {
            m_Begin += 3;
        }
    }

    void File::DiscardLine()
    {
        m_PendingUnit = 0;
        for (;;)
        {
            const unsigned char* start = m_pBuffer.get() + m_Begin;
            const void* lineFeed = std::memchr(start, '\n', m_End - m_Begin);
            if (lineFeed != nullptr)
            {
                m_Begin += size_t(static_cast<const unsigned char*>(lineFeed) - start) + 1;
                return;
            }
            m_Begin = m_End;
            if (!Fill())
            {
                return;
            }
        }
    }

    // The end of the run of ASCII bytes other than line feed and CR from i,
    // at most up to end. Lines are mostly plain ASCII ending in CR LF, so the
    // bytes are checked a block at a time, in a pass the compiler can
    // vectorise, and only the block holding the run's end byte by byte. A
    // call reads no further than that block: a line of many non-ASCII
    // characters, each of which ends a call, is read once over all its calls
    // (a check to the line feed at every call read such a line's rest again
    // for each character).
    size_t File::SkipPlainAscii(const unsigned char* line, size_t i, size_t end)
    {
        constexpr size_t BLOCK = 32;
        while (end - i >= BLOCK)
        {
            unsigned char high = 0;
            unsigned char breaks = 0;
            for (size_t k = i; k < i + BLOCK; ++k)
            {
                high |= line[k];
                breaks |= static_cast<unsigned char>((line[k] == '\n') | (line[k] == '\r'));
            }
            if ((high & 0x80) != 0 || breaks != 0)
            {
                break;
            }
            i += BLOCK;
        }
        while (i < end && line[i] < 0x80 && line[i] != '\n' && line[i] != '\r')
        {
            ++i;
        }
        return i;
    }

    bool File::StartLineRead()
    {
        if (m_Access != FileAccess::Read || !m_Handle.IsOpen())
        {
            m_Error = true;
            return false;
        }
        if (m_AtStart)
        {
            m_AtStart = false;
            if (m_Translation == FileTranslation::Text)
            {
                SkipByteOrderMark();
            }
        }
        return true;
    }

    File::LineResult File::ScanLine(size_t maxUnits, size_t units, size_t& scanned, bool& lineBreak)
    {
        // First find where the line ends and check its bytes; only then copy
        // them to the caller's buffer, which must stay untouched when they are bad.
        const bool translate = m_Translation == FileTranslation::Text;
        scanned = 0;
        lineBreak = false;
        while (units < maxUnits)
        {
            if (m_Begin + scanned == m_End && !Fill())
            {
                break;
            }
            const unsigned char* line = m_pBuffer.get() + m_Begin;
            const size_t asciiEnd = std::min(m_End - m_Begin, scanned + (maxUnits - units));
            size_t i = SkipPlainAscii(line, scanned, asciiEnd);
            units += i - scanned;
            scanned = i;
            if (i == asciiEnd)
            {
                continue;
            }
            const unsigned char lead = line[i];
            if (lead == '\n')
            {
                ++scanned;
                ++units;
                lineBreak = true;
                break;
            }
            if (lead == '\r')
            {
                if (translate && MakeAvailable(scanned + 2) && m_pBuffer[m_Begin + scanned + 1] == '\n')
                {
                    scanned += 2;
                    ++units;
                    lineBreak = true;
                    break;
                }
                ++scanned;
                ++units;
                continue;
            }
            MakeAvailable(scanned + 4);
            char32_t codePoint;
            bool valid;
            const int count = Platform::DecodeUtf8(m_pBuffer.get() + m_Begin + scanned, m_pBuffer.get() + m_End,
                                                   codePoint, valid);
            if (!valid)
            {
                DiscardLine();
                return LineResult::Error;
            }
            scanned += size_t(count);
            units += codePoint >= 0x10000 ? 2 : 1;
        }
        if (units == 0)
        {
            return m_Error ? LineResult::Error : LineResult::Nothing;
        }
        return lineBreak ? LineResult::Complete : LineResult::NoLineBreak;
    }

    File::LineResult File::ReadLine(char16_t* buffer, int capacity, int& length)
    {
        length = 0;
        if (!Verify(buffer != NULL) || !Verify(capacity > 1))
        {
            return LineResult::Nothing;
        }
        if (!StartLineRead())
        {
            return LineResult::Error;
        }
        const bool translate = m_Translation == FileTranslation::Text;
        const size_t maxUnits = size_t(capacity - 1);
        size_t scanned = 0;
        bool lineBreak = false;
        const LineResult found = ScanLine(maxUnits, m_PendingUnit != 0 ? 1 : 0, scanned, lineBreak);
        if (found == LineResult::Nothing || found == LineResult::Error)
        {
            return found;
        }

        size_t out = 0;
        if (m_PendingUnit != 0)
        {
            buffer[out++] = m_PendingUnit;
            m_PendingUnit = 0;
        }
        const unsigned char* p = m_pBuffer.get() + m_Begin;
        const unsigned char* const end = p + scanned;
        while (p < end)
        {
            while (p < end && *p < 0x80 && *p != '\r')
            {
                buffer[out++] = *p++;
            }
            if (p == end)
            {
                break;
            }
            if (*p == '\r')
            {
                // A CR that the scan took together with a line feed is part of the line end.
                if (!(translate && p + 1 < end && p[1] == '\n'))
                {
                    buffer[out++] = u'\r';
                }
                ++p;
                continue;
            }
            char32_t codePoint;
            bool valid;
            p += Platform::DecodeUtf8(p, end, codePoint, valid);
            if (codePoint >= 0x10000)
            {
                codePoint -= 0x10000;
                buffer[out++] = char16_t(0xD800 + (codePoint >> 10));
                const char16_t low = char16_t(0xDC00 + (codePoint & 0x3FF));
                if (out < maxUnits)
                {
                    buffer[out++] = low;
                }
                else
                {
                    m_PendingUnit = low;
                }
            }
            else
            {
                buffer[out++] = char16_t(codePoint);
            }
        }
        buffer[out] = 0;
        length = int(out);
        m_Begin += scanned;
        return lineBreak ? LineResult::Complete : LineResult::NoLineBreak;
    }

    bool File::ReportLineResult(LineResult result)
    {
        switch (result)
        {
        case LineResult::Complete:
            return false;
        case LineResult::NoLineBreak:
        {
            ReportText shown;
            Platform::ShowPath(m_FileName.Get(), shown);
            ReportFormattedError(MISSING_LINE_BREAK, shown.Get());
            return false;
        }
        case LineResult::Error:
        {
            ReportText shown;
            Platform::ShowPath(m_FileName.Get(), shown);
            ReportError(u"File GetString - Error Encountered. [ File = %s ]\n", shown.Get());
            return true;
        }
        case LineResult::Nothing:
            break;
        }
        return true;
    }

    bool File::GetString(char16_t* buffer, int capacity)
    {
        int length;
        return ReportLineResult(ReadLine(buffer, capacity, length));
    }

    File::LineResult File::ReadLineUtf8(char* buffer, int capacity, int& bytes)
    {
        bytes = 0;
        if (!Verify(buffer != NULL) || !Verify(capacity > 1))
        {
            return LineResult::Nothing;
        }
        if (!StartLineRead())
        {
            return LineResult::Error;
        }
        // A surrogate half that a UTF-16 read had no room for has no UTF-8
        // form on its own; the bytes of its pair were already taken.
        m_PendingUnit = 0;
        const bool translate = m_Translation == FileTranslation::Text;

        const char* plain = nullptr;
        if (TakeBufferedLine(capacity, plain, bytes))
        {
            std::memcpy(buffer, plain, size_t(bytes));
            buffer[bytes] = 0;
            return LineResult::Complete;
        }

        const size_t maxUnits = size_t(capacity - 1);
        size_t scanned = 0;
        bool lineBreak = false;
        const LineResult found = ScanLine(maxUnits, 0, scanned, lineBreak);
        if (found == LineResult::Nothing || found == LineResult::Error)
        {
            return found;
        }
        // The bytes were checked by the scan; only a CR LF that ends the line
        // becomes a line feed.
        size_t length = scanned;
        std::memcpy(buffer, m_pBuffer.get() + m_Begin, length);
        if (lineBreak && length >= 2 && buffer[length - 2] == '\r' && translate)
        {
            buffer[length - 2] = '\n';
            --length;
        }
        buffer[length] = 0;
        bytes = int(length);
        m_Begin += scanned;
        return found;
    }

    bool File::FindPlainBytes()
    {
        if (m_AtStart || m_Access != FileAccess::Read || !m_Handle.IsOpen())
        {
            return false;
        }
        // Thirty-two bytes a step: a buffer is looked at once, not once per line.
        const unsigned char* p = m_pBuffer.get();
        size_t i = m_Begin;
#if defined(__SSE2__)
        for (; m_End - i >= 32; i += 32)
        {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
            if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0)
            {
                break;
            }
        }
#endif
        for (uint64_t words[2]; m_End - i >= 16; i += 16)
        {
            std::memcpy(words, p + i, 16);
            if (((words[0] | words[1]) & 0x8080808080808080u) != 0)
            {
                break;
            }
        }
        while (i < m_End && p[i] < 0x80)
        {
            ++i;
        }
        m_PlainEnd = i;
        return m_PlainEnd > m_Begin;
    }

    File::LineResult File::GetStringUtf8(char* buffer, int capacity, int& bytes)
    {
        const LineResult result = ReadLineUtf8(buffer, capacity, bytes);
        ReportLineResult(result);
        return result;
    }

    long long File::GetRemainingBytes() const
    {
        if (m_Access != FileAccess::Read || !m_Handle.IsOpen())
        {
            return 0;
        }
        const long long size = m_Handle.GetSize();
        const long long position = m_Handle.GetPosition();
        const long long unbuffered = size >= 0 && position >= 0 && size > position ? size - position : 0;
        return static_cast<long long>(m_End - m_Begin) + unbuffered;
    }

    long long File::GetReadOffset() const
    {
        if (m_Access != FileAccess::Read || !m_Handle.IsOpen())
        {
            return 0;
        }
        const long long position = m_Handle.GetPosition();
        return position >= 0 ? position - static_cast<long long>(m_End - m_Begin) : 0;
    }

    long long File::CountRemainingLines() const
    {
        if (m_Access != FileAccess::Read || !m_Handle.IsOpen())
        {
            return 0;
        }
        const unsigned char* buffered = m_pBuffer.get() + m_Begin;
        const size_t bufferedBytes = m_End - m_Begin;
        long long lines = CountLineFeeds(buffered, bufferedBytes);
        unsigned char last = bufferedBytes > 0 ? buffered[bufferedBytes - 1] : '\n';
        long long position = m_Handle.GetPosition();
        if (position >= 0 && !m_EndOfFile)
        {
            unsigned char chunk[64 * 1024];
            for (;;)
            {
                const long count = m_Handle.ReadAt(chunk, sizeof(chunk), position);
                if (count <= 0)
                {
                    break;
                }
                lines += CountLineFeeds(chunk, size_t(count));
                last = chunk[count - 1];
                position += count;
            }
        }
        return lines + (last != '\n' ? 1 : 0);
    }

    size_t File::PeekFirstBytes(void* destination, size_t bytes)
    {
        if (!m_AtStart || m_Access != FileAccess::Read || !m_Handle.IsOpen())
        {
            return 0;
        }
        MakeAvailable(bytes);
        const size_t count = std::min(bytes, m_End - m_Begin);
        std::memcpy(destination, m_pBuffer.get() + m_Begin, count);
        return count;
    }

    bool File::SetTranslation(FileTranslation translation)
    {
        if (!m_AtStart || m_Access != FileAccess::Read)
        {
            return false;
        }
        m_Translation = translation;
        return true;
    }

    size_t File::Read(void* destination, size_t bytes)
    {
        if (m_Access != FileAccess::Read || !m_Handle.IsOpen())
        {
            m_Error = true;
            return 0;
        }
        m_AtStart = false;
        auto* out = static_cast<unsigned char*>(destination);
        size_t done = 0;
        while (done < bytes)
        {
            if (m_Begin == m_End)
            {
                if (bytes - done >= m_BufferSize)
                {
                    // A large block goes straight to the caller.
                    if (m_EndOfFile)
                    {
                        break;
                    }
                    const long count = m_Handle.Read(out + done, bytes - done);
                    if (count <= 0)
                    {
                        m_Error = m_Error || count < 0;
                        m_EndOfFile = count == 0;
                        break;
                    }
                    done += size_t(count);
                    continue;
                }
                if (!Fill())
                {
                    break;
                }
            }
            const size_t take = std::min(m_End - m_Begin, bytes - done);
            std::memcpy(out + done, m_pBuffer.get() + m_Begin, take);
            m_Begin += take;
            done += take;
        }
        return done;
    }

    // Writing

    bool File::Flush()
    {
        if (m_Access != FileAccess::Write || m_End == 0)
        {
            return true;
        }
        const bool written = m_Handle.IsOpen() && m_Handle.Write(m_pBuffer.get(), m_End);
        // What could not be written is dropped; keeping it would only fail again.
        m_End = 0;
        if (!written)
        {
            if (m_WriteErrorCode == 0)
            {
                m_WriteErrorCode = m_Handle.GetErrorCode();
            }
            m_Error = true;
        }
        return written;
    }

    bool File::MakeRoom(size_t count)
    {
        return m_BufferSize - m_End >= count || Flush();
    }

    bool File::PutCodePoint(char32_t codePoint)
    {
        if (!MakeRoom(4))
        {
            return false;
        }
        m_End += size_t(Platform::EncodeUtf8(codePoint, reinterpret_cast<char*>(m_pBuffer.get() + m_End)));
        return true;
    }

    bool File::FlushPendingSurrogate()
    {
        if (m_PendingUnit == 0)
        {
            return true;
        }
        m_PendingUnit = 0;
        m_Error = true;
        PutCodePoint(REPLACEMENT_CHARACTER);
        return false;
    }

    int File::PutText(const char16_t* text)
    {
        return PutText(text, text != nullptr ? String::GetLength(text) : 0);
    }

    int File::PutText(const char16_t* text, int length)
    {
        if (m_Access != FileAccess::Write || !m_Handle.IsOpen() || text == nullptr)
        {
            m_Error = true;
            return -1;
        }
        const bool translate = m_Translation == FileTranslation::Text;
        bool failed = false;
        int i = 0;
        while (i < length)
        {
            // 8 bytes hold the most one step below can put: a replaced
            // half pair and the code point after it.
            if (!MakeRoom(8))
            {
                return -1;
            }
            size_t room = m_BufferSize - m_End;
            if (m_PendingUnit == 0)
            {
                while (i < length && room >= 2 && text[i] < 0x80)
                {
                    const char16_t unit = text[i++];
                    if (unit == u'\n' && translate)
                    {
                        PutByte('\r');
                        --room;
                    }
                    PutByte(static_cast<unsigned char>(unit));
                    --room;
                }
                if (i == length || room < 8)
                {
                    continue;
                }
            }
            const char16_t unit = text[i++];
            if (m_PendingUnit != 0)
            {
                const char16_t high = m_PendingUnit;
                m_PendingUnit = 0;
                if (IsLowSurrogate(unit))
                {
                    PutCodePoint(CombineSurrogates(high, unit));
                    continue;
                }
                PutCodePoint(REPLACEMENT_CHARACTER);
                failed = true;
                --i;
                continue;
            }
            if (IsHighSurrogate(unit))
            {
                if (i == length)
                {
                    // The second half may come with the next write.
                    m_PendingUnit = unit;
                }
                else if (IsLowSurrogate(text[i]))
                {
                    PutCodePoint(CombineSurrogates(unit, text[i++]));
                }
                else
                {
                    PutCodePoint(REPLACEMENT_CHARACTER);
                    failed = true;
                }
                continue;
            }
            if (IsLowSurrogate(unit))
            {
                PutCodePoint(REPLACEMENT_CHARACTER);
                failed = true;
                continue;
            }
            PutCodePoint(unit);
        }
        if (failed)
        {
            m_Error = true;
            return -1;
        }
        return length;
    }

    size_t File::Write(const void* source, size_t bytes)
    {
        if (m_Access != FileAccess::Write || !m_Handle.IsOpen())
        {
            m_Error = true;
            return 0;
        }
        FlushPendingSurrogate();
        if (bytes >= m_BufferSize)
        {
            if (!Flush())
            {
                return 0;
            }
            if (!m_Handle.Write(source, bytes))
            {
                if (m_WriteErrorCode == 0)
                {
                    m_WriteErrorCode = m_Handle.GetErrorCode();
                }
                m_Error = true;
                return 0;
            }
            return bytes;
        }
        if (!MakeRoom(bytes))
        {
            return 0;
        }
        std::memcpy(m_pBuffer.get() + m_End, source, bytes);
        m_End += bytes;
        return bytes;
    }

    int File::WriteFormatted(const char16_t* format, const FormatArgument* arguments, int argumentCount)
    {
        VerifyText(m_Translation == FileTranslation::Text, u"translation == FileTranslation::Text");
        if (!Verify(format != NULL))
        {
            return -1;
        }
        int result;
        const bool isOneText = argumentCount == 1 && arguments[0].kind == FormatArgument::Kind::String &&
                               arguments[0].s != nullptr;
        if (isOneText && (String::IsEqual(format, u"%s") || String::IsEqual(format, u"%s\n")))
        {
            // Every archive line is written this way; it needs no formatting pass.
            result = PutText(arguments[0].s);
            if (result >= 0 && format[2] == u'\n')
            {
                result = PutText(u"\n", 1) < 0 ? -1 : result + 1;
            }
        }
        else
        {
            char16_t local[1024];
            if (FormatArguments(StringBuffer(local, 1024), format, arguments, argumentCount))
            {
                result = PutText(local);
            }
            else
            {
                // Rare: a text longer than a line. Grow until it fits.
                std::vector<char16_t> large;
                size_t size = 16 * 1024;
                bool complete;
                do
                {
                    large.resize(size);
                    complete = FormatArguments(StringBuffer(large.data(), int(size)), format, arguments, argumentCount);
                    size *= 4;
                } while (!complete && size <= MAX_FORMATTED_UNITS);
                result = PutText(large.data());
                if (!complete)
                {
                    result = -1;
                }
            }
        }
        Verify(result >= 0);
        return result;
    }
}
