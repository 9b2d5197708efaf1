/*
 * Writes variants to text and binary archives, reads them back, and then provokes the reports for
 * misuse. The record gives each of its variants a kind on construction, because reading parses a
 * value as the kind already held and does not take the kind from the file. A variant without a
 * kind can therefore be neither read nor written.
 */
#include "Engine/DataStructures/Variant.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // One variant of each kind, made with its kind as a table's defaults are.
        struct Typed : Archivable
        {
            Variant<256> text, number, real, flag, color;

            Typed()
            {
                text.SetString(u"");
                number.SetInt(0);
                real.SetFloat(0.0f);
                flag.SetBool(false);
                color.SetColor(Color());
            }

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

        private:
            // One body serves both directions, so labels and their order cannot differ between
            // reading and writing. The order of the calls is the order of the lines in the file.
            template <class IO>
            void Transfer(IO& io)
            {
                io.SingleLine(u"text", text);
                io.SingleLine(u"number", number);
                io.SingleLine(u"real", real);
                io.SingleLine(u"flag", flag);
                io.SingleLine(u"color", color);
            }
        };
    }

    TEST(Variant, EachKindIsOneLabelledValue)
    {
        Kvar::Test::ReportCapture capture;
        Typed sample;
        sample.text.SetString(u"Pl\u00E4yer");
        sample.number.SetInt(-1);
        sample.real.SetFloat(0.3f);
        sample.flag.SetBool(true);
        sample.color.SetColor(Color::FromPacked(0x80ff0000u));
        // The text form starts with the UTF-8 byte order mark and ends its lines with CR LF. The
        // single UTF-16 unit 00E4 becomes the two bytes C3 A4, and the colour is its packed value
        // in hexadecimal.
        EXPECT_EQ(std::string("\xEF\xBB\xBF"
                              "TXT\r\n"
                              "Typed\r\n"
                              "\ttext \"Pl\xC3\xA4yer\"\r\n"
                              "\tnumber -1\r\n" // the int's bits as an unsigned int
                              "\treal 0.300000\r\n"
                              "\tflag TRUE\r\n"
                              "\tcolor 80ff0000\r\n"),
                  Kvar::Test::WriteArchiveFile(sample, u"Typed", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(sample, u"Typed");

        // The new record's defaults differ from all five sample values, so a value that was not
        // read would fail its comparison.
        Typed read;
        Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(sample, u"Typed", ArchiveForm::Binary, false), read,
                                    u"Typed", false);
        EXPECT_EQ(std::u16string(u"Pl\u00E4yer"), read.text.GetString());
        EXPECT_EQ(-1, read.number.GetInt());
        EXPECT_EQ(0.3f, read.real.GetFloat());
        EXPECT_TRUE(read.flag.GetBool());
        EXPECT_EQ(Color::FromPacked(0x80ff0000u), read.color.GetColor());
        capture.ExpectNone();
    }

    TEST(Variant, AValueIsReadAsTheKindTheVariantHolds)
    {
        Kvar::Test::ReportCapture capture;
        // An int written where the record holds a float, and the reverse.
        Typed read;
        // This input has no byte order mark and bare line feeds, and is still read. The quoted 7
        // stays a string, 5 without a decimal point becomes 5.0f, and the short colour ff fills
        // only the low byte.
        Kvar::Test::ReadArchiveFile("TXT\nTyped\n\ttext \"7\"\n\tnumber 12\n\treal 5\n\tflag FALSE\n\tcolor ff\n",
                                    read, u"Typed", false);
        EXPECT_EQ(DataType::STRING, read.text.GetDataType());
        EXPECT_EQ(std::u16string(u"7"), read.text.GetString());
        EXPECT_EQ(DataType::FLOAT, read.real.GetDataType());
        EXPECT_EQ(5.0f, read.real.GetFloat());
        EXPECT_EQ(12, read.number.GetInt());
        EXPECT_EQ(Color::FromPacked(0xffu), read.color.GetColor());
        capture.ExpectNone();
    }

    TEST(Variant, MisuseIsReportedAndHarmless)
    {
        Kvar::Test::ReportCapture capture;
        Variant<256> unset;
        EXPECT_FALSE(unset.IsSet());
        Kvar::Test::TraceArchive archive;
        // Each of the two calls raises one report and leaves the archive alone, as the empty trace
        // shows.
        unset.Write(u"value", archive);
        unset.Read(u"value", archive);
        capture.Expect({u"false", u"false"});
        EXPECT_TRUE(archive.GetTrace().empty());

        // The wrong kind is reported and answered from the payload.
        Variant<256> number;
        // In little-endian memory these four bytes are the UTF-16 units 0042 and 0041, so the
        // payload taken as a string reads "BA".
        number.SetInt(0x00410042);
        EXPECT_EQ(std::u16string(u"B\u0041"), number.GetString());
        capture.Expect({u"m_DataType == DataType::STRING"});
        // The payload is not zero, so as a bool it reads true.
        EXPECT_TRUE(number.GetBool());
        capture.Expect({u"m_DataType == DataType::BOOL"});

        // A string that does not fit is cut; a shorter one after a longer
        // one and an int over both still read as terminated text.
        Variant<256> text;
        const std::u16string tooLong(300, u'x');
        // Of 300 characters 255 are kept, since the last of the 256 units holds the terminator.
        // The length check and the failed copy each report once.
        text.SetString(tooLong.c_str());
        capture.Expect({u"GetLength( source ) < destination.m_BufferSize", u"! FAILED( hr )"});
        EXPECT_EQ(tooLong.substr(0, 255), text.GetString());
        text.SetString(u"a");
        // The int covers the first two units, the 'a' and its terminator. The text then runs on
        // into the x's left by the long string, up to the old terminator: 2 + 253 = 255 units.
        text.SetInt(-1);
        EXPECT_EQ(255u, std::u16string(text.GetString()).size());
        capture.Expect({u"m_DataType == DataType::STRING"});
    }
}
