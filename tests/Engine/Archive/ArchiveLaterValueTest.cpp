// A value a record gained after files of it were written: read where the
// file holds it, and where it does not (a text file without the key, a keyless
// file of an older version) the value keeps its default, nothing is said and
// the keys after it read as before.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

#include "ArchiveTestFiles.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Kvar
{
    namespace
    {
        // A versioned record: version 2 added "later", inside an object too.
        class LaterValueRecord final : public Archivable
        {
        public:
            class Part final : public Archivable
            {
            public:
                void Read(Archive& archive) override
                {
                    ArchiveReader io{archive};
                    Transfer(io);
                }
                void Write(Archive& archive) override
                {
                    ArchiveWriter io{archive};
                    Transfer(io);
                }

                int size = 0;
                float later = -1.0f;

            private:
                template <class IO>
                void Transfer(IO& io)
                {
                    io.Int(u"size", size);
                    if (io.Holds(u"later"))
                    {
                        io.Float(u"later", later);
                    }
                }
            };

            void Read(Archive& archive) override
            {
                ArchiveReader io{archive};
                Transfer(io);
            }
            void Write(Archive& archive) override
            {
                ArchiveWriter io{archive};
                Transfer(io);
            }

            int version = 2;
            int first = 0;
            float later = -1.0f;
            Part part;
            int last = 0;

        private:
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(u"version", version);
                if constexpr (IO::IS_READING)
                {
                    io.GetArchive().SetOmitsLaterValues(version < 2);
                }
                io.Int(u"first", first);
                if (io.Holds(u"later"))
                {
                    io.Float(u"later", later);
                }
                io.Object(u"part", part);
                io.Int(u"last", last);
            }
        };

        std::string LaterInt32(int32_t value)
        {
            std::string bytes(4, '\0');
            std::memcpy(bytes.data(), &value, 4);
            return bytes;
        }

        std::string LaterFloat32(float value)
        {
            std::string bytes(4, '\0');
            std::memcpy(bytes.data(), &value, 4);
            return bytes;
        }

        // The record's lines, each a line of the file one level in.
        std::string LaterText(const std::string& lines)
        {
            std::string text = "\xEF\xBB\xBFTXT\r\nrecord\r\n";
            size_t start = 0;
            while (start < lines.size())
            {
                const size_t end = lines.find("\r\n", start) + 2;
                text += '\t';
                text.append(lines, start, end - start);
                start = end;
            }
            return text;
        }
        const std::string LATER_BINARY("BIN\n", 4);
    }

    TEST(ArchiveLaterValue, ReadWhereTheFileHoldsItAndQuietlyKeptWhereItDoesNot)
    {
        struct LaterRow
        {
            const char* name;
            std::string file;
            float later;
            float partLater;
        };
        const LaterRow rows[] = {
            {"text with the keys",
             LaterText("version 2\r\nfirst 1\r\nlater 2.500000\r\npart\r\n\tsize 3\r\n\tlater 4.000000\r\nlast 5\r\n"), 2.5f,
             4.0f},
            {"text without them",
             LaterText("version 1\r\nfirst 1\r\npart\r\n\tsize 3\r\nlast 5\r\n"), -1.0f, -1.0f},
            // A key of the same name one level up is not the object's.
            {"text with the outer key alone",
             LaterText("version 2\r\nfirst 1\r\nlater 2.500000\r\npart\r\n\tsize 3\r\nlast 5\r\n"), 2.5f, -1.0f},
            // A later key whose name starts another key's is not that key.
            {"text with a longer key after",
             LaterText("version 2\r\nfirst 1\r\npart\r\n\tsize 3\r\n\tlaterOn 7\r\nlast 5\r\n"), -1.0f, -1.0f},
            {"binary of the new version",
             LATER_BINARY + LaterInt32(2) + LaterInt32(1) + LaterFloat32(2.5f) + LaterInt32(3) + LaterFloat32(4.0f) + LaterInt32(5), 2.5f, 4.0f},
            {"binary of the old version",
             LATER_BINARY + LaterInt32(1) + LaterInt32(1) + LaterInt32(3) + LaterInt32(5), -1.0f, -1.0f},
        };
        for (const LaterRow& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(row.file);
            ASSERT_NE(nullptr, archive);
            LaterValueRecord record;
            archive->ReadObject(u"record", record);
            const bool isLonger = std::string(row.name) == "text with a longer key after";
            // Every line read, but the one no key of the record names.
            EXPECT_EQ(!isLonger, archive->FinishRead());
            files.Close(archive);
            EXPECT_EQ(1, record.first);
            EXPECT_EQ(row.later, record.later);
            EXPECT_EQ(3, record.part.size);
            EXPECT_EQ(row.partLater, record.part.later);
            if (isLonger)
            {
                // "last" found the line it stopped at: that key is missing,
                // and the unread line fails the file as ever.
                EXPECT_FALSE(capture.TakeAll().empty());
                continue;
            }
            EXPECT_EQ(5, record.last);
            capture.ExpectNone();
        }
    }

    TEST(ArchiveLaterValue, EveryFormWritesIt)
    {
        Kvar::Test::ReportCapture capture;
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            Kvar::Test::ArchiveTestFiles files;
            LaterValueRecord written;
            written.first = 1;
            written.later = 2.5f;
            written.part.size = 3;
            written.part.later = 4.0f;
            written.last = 5;
            FileArchive* archive = files.Write(form);
            ASSERT_NE(nullptr, archive);
            archive->WriteObject(u"record", written);
            const std::string bytes = files.Finish(archive);
            archive = files.Read(bytes);
            ASSERT_NE(nullptr, archive);
            LaterValueRecord read;
            archive->ReadObject(u"record", read);
            EXPECT_TRUE(archive->FinishRead());
            files.Close(archive);
            EXPECT_EQ(2.5f, read.later);
            EXPECT_EQ(4.0f, read.part.later);
            EXPECT_EQ(5, read.last);
        }
        capture.ExpectNone();
    }
}
