/*
 * Checks the raw byte calls of a File, Read and Write, and then the count that CountRemainingLines
 * gives. Content is made in memory, written through the File or put on disk by TempFolder, and
 * compared with what comes back the other way. Sizes are mixed so that calls fall inside and
 * beyond the File's own buffer. A File is handed back to the FileSystem that opened it, and only
 * then are written bytes looked at on disk.
 */
#include "Engine/File/FileSystem.h"

#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Byte i is 7i plus i / 251, cut to eight bits. Multiples of 7 alone would repeat after
        // 256 bytes and hide a block that was moved by that much; the second term shifts the
        // pattern, so byte 0 is 0 but byte 256 is (1792 + 1) & 0xFF = 1.
        std::string Pattern(size_t size)
        {
            std::string bytes(size, '\0');
            for (size_t i = 0; i < size; ++i)
            {
                bytes[i] = char((i * 7 + i / 251) & 0xFF);
            }
            return bytes;
        }
    }

    TEST(FileRawTest, BinaryBytesRoundTripInSmallAndLargePieces)
    {
        TempFolder folder;
        FileSystem fileSystem;
        const std::string bytes = Pattern(700000);

        File* file = fileSystem.Open(folder.Path("data.bin").c_str(), FileAccess::Write, FileTranslation::Binary);
        ASSERT_NE(file, nullptr);
        // Single bytes, a block larger than the buffer, then middle-sized ones.
        size_t written = 0;
        for (; written < 10; ++written)
        {
            ASSERT_EQ(file->Write(&bytes[written], 1), 1u);
        }
        ASSERT_EQ(file->Write(&bytes[written], 300000), 300000u);
        written += 300000;
        while (written < bytes.size())
        {
            // After 10 single bytes and the block of 300000, 399990 are left: 97 pieces of 4099
            // and a last one of 2387, which is why the piece is clamped.
            const size_t piece = std::min<size_t>(4099, bytes.size() - written);
            ASSERT_EQ(file->Write(&bytes[written], piece), piece);
            written += piece;
        }
        fileSystem.Close(file);
        ASSERT_EQ(folder.ReadBytes("data.bin"), bytes);

        file = fileSystem.Open(folder.Path("data.bin").c_str(), FileAccess::Read, FileTranslation::Binary);
        ASSERT_NE(file, nullptr);
        std::string read(bytes.size() + 16, '\0');
        size_t done = 0;
        for (; done < 4; ++done)
        {
            ASSERT_EQ(file->Read(&read[done], 1), 1u);
        }
        ASSERT_EQ(file->Read(&read[done], 500000), 500000u);
        done += 500000;
        while (done < bytes.size())
        {
            // 199996 bytes are left at the start of this loop, 66 full reads and one that asks for
            // 3000 and gets 1996, so done must grow by got and not by the size asked for.
            const size_t got = file->Read(&read[done], 3000);
            ASSERT_GT(got, 0u);
            done += got;
        }
        EXPECT_EQ(done, bytes.size());
        read.resize(done);
        EXPECT_EQ(read, bytes);
        char extra;
        // Reading at the end gives 0 and does not count as an error.
        EXPECT_EQ(file->Read(&extra, 1), 0u);
        EXPECT_FALSE(file->HasError());
        fileSystem.Close(file);
    }

    TEST(FileRawTest, ShortReadAtTheEndGivesTheBytesThatAreLeft)
    {
        TempFolder folder;
        FileSystem fileSystem;
        folder.WriteBytes("short.bin", "\x01\x02\x03");
        File* file = fileSystem.Open(folder.Path("short.bin").c_str(), FileAccess::Read, FileTranslation::Binary);
        ASSERT_NE(file, nullptr);
        unsigned char value[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(file->Read(value, 4), 3u);
        EXPECT_EQ(value[0], 1);
        EXPECT_EQ(value[2], 3);
        // The fourth byte keeps its fill value: a short read touches only what it delivers.
        EXPECT_EQ(value[3], 0xAA);
        EXPECT_EQ(file->Read(value, 4), 0u);
        fileSystem.Close(file);
    }

    // Form detection reads the first bytes raw, then the file is read again as text.
    TEST(FileRawTest, RawReadOfATextFileSeesTheMark)
    {
        TempFolder folder;
        FileSystem fileSystem;
        folder.WriteBytes("t.txt", "\xEF\xBB\xBF" "TXT\r\n");
        File* file = fileSystem.Open(folder.Path("t.txt").c_str(), FileAccess::Read, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        char first[4];
        ASSERT_EQ(file->Read(first, 4), 4u);
        EXPECT_EQ(std::string(first, 4), "\xEF\xBB\xBF" "T");
        fileSystem.Close(file);
    }

    TEST(FileRawTest, TextWriterSeesRawBytesInOrder)
    {
        TempFolder folder;
        FileSystem fileSystem;
        File* file = fileSystem.Open(folder.Path("mix.txt").c_str(), FileAccess::Write, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        file->WriteText(u"a\n");
        file->Write("BIN", 3);
        file->WriteText(u"b");
        fileSystem.Close(file);
        // The raw bytes must land between the two texts, without any line end translation. The
        // literal is split after the mark because a following a would be taken as part of the hex
        // escape.
        EXPECT_EQ(folder.ReadBytes("mix.txt"), "\xEF\xBB\xBF" "a\r\nBINb");
    }
}

namespace Kvar::Test
{
    // The line count bounds how much a reader may reserve, so it must be
    // exact wherever the reader stands: part of the rest buffered, part still
    // in the file; line feeds dense enough to overflow any byte-wide tally
    // (every byte one), sparse, and at every offset of a block.
    TEST(FileRawTest, RemainingLinesAreCountedExactlyWhereverTheReaderStands)
    {
        TempFolder folder;
        FileSystem fileSystem;
        std::string text;
        text.append(70000, '\n');
        for (size_t i = 0; i < 300000; ++i)
        {
            // Five in 97 positions become line feeds; 97 shares no factor with a block size that
            // is a power of two, so they drift over all its offsets.
            text.push_back((i * 2654435761u) % 97 < 5 ? '\n' : char('a' + i % 26));
        }
        text.append(5000, '\n');
        text.append("last line without a line feed");

        for (const bool finalLineFeed : {false, true})
        {
            const std::string bytes = finalLineFeed ? text + "\n" : text;
            folder.WriteBytes("lines.txt", bytes);
            File* file = fileSystem.Open(folder.Path("lines.txt").c_str(), FileAccess::Read, FileTranslation::Binary);
            ASSERT_NE(file, nullptr);
            size_t done = 0;
            for (const size_t step : {size_t(0), size_t(1), size_t(15), size_t(4081), size_t(69999), size_t(3),
                                      size_t(131072), size_t(65536 + 17), size_t(100000)})
            {
                std::string sink(step, '\0');
                ASSERT_EQ(file->Read(sink.data(), step), std::min(step, bytes.size() - done));
                done = std::min(done + step, bytes.size());
                const long long feeds =
                    static_cast<long long>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(done), bytes.end(), '\n'));
                // A last line without a line feed still counts as a line. After the last step
                // 370724 bytes are read, leaving 4276 line feeds before that line: both variants
                // give 4277, once through this extra 1 and once through the final line feed.
                const bool openLastLine = done < bytes.size() && bytes.back() != '\n';
                EXPECT_EQ(file->CountRemainingLines(), feeds + (openLastLine ? 1 : 0))
                    << "after " << done << " bytes, final line feed " << finalLineFeed;
            }
            fileSystem.Close(file);
        }
    }
}
