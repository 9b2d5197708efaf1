/*
 * Holds reads and writes through a constexpr field table to the behaviour of the same record moved
 * through its own virtual Read and Write. ArchivablePlain and FIELDS describe the same five values
 * in the same order, and a bool picks which of the two handles an item. The record's path serves
 * as the reference: writes are compared byte for byte, reads by values, reports, failed state,
 * finish result and checksum. Because two paths that fail alike would also compare equal, the
 * tests add a few absolute checks on sound input. A change to the record therefore has to be made
 * in Plain, Transfer and FIELDS together.
 */
#include "Engine/Archive/ArchiveFixedField.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/BinaryFileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Kvar;

namespace
{
    // A plain record with a value of every kind, a dropped colour among them,
    // and a key longer than eight characters.
    struct Plain
    {
        // The offsets in FIELDS are taken within this struct, and the tests compare it with memcmp
        // over its whole size. A member that brings padding would put unspecified bytes into that
        // comparison.
        Vector3 m_Position;
        float m_Scale = 0.0f;
        // The two defaults are non-zero and differ, so an index left unread can be told from one
        // read as 0, and the two from each other.
        unsigned int m_Index = 7;
        unsigned int m_LongerIndex = 9;
    };

    // Plain is a base here, not a member, so a test can assign the values in and out as a Plain
    // without touching the Archivable part.
    class ArchivablePlain final : public Plain, public Archivable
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

    private:
        // One body serves both directions because the reader and the writer are called by the same
        // method names. The calls must keep the order of the entries in FIELDS, or the two paths
        // would no longer describe the same item.
        template <class IO>
        void Transfer(IO& io)
        {
            io.Vector3(u"Position", m_Position);
            // A read puts the colour in this local and loses it on return; a write sends a default
            // Color. The table's entry marked DROPPED has to consume and produce the same bytes
            // without a member behind it.
            Color dropped;
            io.Color(u"Color", dropped);
            io.Float(u"Scale", m_Scale);
            io.UnsignedInt(u"i", m_Index);
            // This key is exactly sixteen characters, the greatest length for which Make still
            // gives a non-zero length, as the test of key lengths below shows.
            io.UnsignedInt(u"iLongerThanEight", m_LongerIndex);
        }
    };

    using Field = ArchiveFixedField;
    // The offsets count from the start of a Plain, so the pointer passed along with this table
    // must be a Plain's address. That of an ArchivablePlain would not do, since its Plain part
    // need not lie at its start.
    constexpr Field FIELDS[] = {
        Field::Make(Field::Kind::Vector3, u"Position", offsetof(Plain, m_Position)),
        Field::Make(Field::Kind::Color, u"Color", Field::DROPPED),
        Field::Make(Field::Kind::Float, u"Scale", offsetof(Plain, m_Scale)),
        Field::Make(Field::Kind::UnsignedInt, u"i", offsetof(Plain, m_Index)),
        Field::Make(Field::Kind::UnsignedInt, u"iLongerThanEight", offsetof(Plain, m_LongerIndex)),
    };

    // Offset 0, as the item is the record itself and not a member inside a larger one.
    constexpr Field ITEM = Field::Make(Field::Kind::Object, u"Item", 0);

    // Gathers what a caller can observe of one run, so that two runs can be compared as a whole.
    // If the archive does not open, it is returned with its defaults and no items.
    struct Outcome
    {
        std::vector<std::u16string> reports;
        // Carried from one item to the next: what a read leaves alone still holds the previous
        // item's value.
        Plain plain;
        bool failed = false;
        bool finished = false;
        uint32_t checkSum = 0;
        // Every item's record as it was after its read.
        std::vector<Plain> items;
    };

    // Items read from the text (two unless told), through the record or
    // through the table (in one folder, whose name the reports give).
    Outcome ReadItems(Kvar::Test::TempFolder& folder, const std::string& text, bool fixed, bool exactFloats = false,
                      int itemCount = 2)
    {
        // The capture is set up before the archive opens and emptied after it closes, so reports
        // made at either end count as well as those made while reading.
        Outcome outcome;
        Kvar::Test::ReportCapture capture;
        // The bytes EF BB BF are the UTF-8 byte order mark, followed by the line that starts a
        // text archive. Callers pass only what comes after it, so a text with a header of its own
        // would carry two.
        folder.WriteBytes("items", "\xEF\xBB\xBFTXT\r\n" + text);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("items").c_str(), exactFloats);
        // An ASSERT macro returns void and cannot stand in a function that returns an Outcome,
        // hence the EXPECT followed by an explicit return.
        EXPECT_NE(nullptr, archive);
        if (archive == nullptr)
        {
            return outcome;
        }
        for (int item = 0; item < itemCount; ++item)
        {
            if (fixed)
            {
                // ReadFixedItem is called on the concrete archive classes, so the archive's kind
                // is found by a cast. The expectation below catches an archive that is neither,
                // which would otherwise read nothing.
                auto* textArchive = dynamic_cast<TextFileArchive*>(archive);
                auto* binaryArchive = dynamic_cast<BinaryFileArchive*>(archive);
                EXPECT_TRUE(textArchive != nullptr || binaryArchive != nullptr);
                if (textArchive != nullptr)
                {
                    textArchive->ReadFixedItem(ITEM, FIELDS, int(std::size(FIELDS)), &outcome.plain);
                }
                else if (binaryArchive != nullptr)
                {
                    binaryArchive->ReadFixedItem(ITEM, FIELDS, int(std::size(FIELDS)), &outcome.plain);
                }
            }
            else
            {
                ArchivablePlain record;
                // The record starts from the previous item's values, just as the table's path
                // reads over outcome.plain. Without this, a missing key could leave a default on
                // one side and an older value on the other, a difference made by the test alone.
                static_cast<Plain&>(record) = outcome.plain;
                archive->ReadObject(u"Item", record);
                outcome.plain = record;
            }
            outcome.items.push_back(outcome.plain);
        }
        // Asked before FinishRead, so it tells the state the item reads themselves left behind.
        // The checksum is taken before closing, after which the archive is not used again.
        outcome.failed = archive->HasReadFailed();
        outcome.finished = archive->FinishRead();
        outcome.checkSum = archive->GetCheckSum();
        archives.CloseArchive(archive);
        outcome.reports = capture.TakeTexts();
        return outcome;
    }

    void ExpectSameOutcome(const Outcome& general, const Outcome& fixed)
    {
        // The vectors must agree in number, wording and order of the reports.
        EXPECT_EQ(general.reports, fixed.reports);
        // The sizes must match before the loop indexes both vectors. A failed ASSERT leaves only
        // this helper, so the test that called it goes on.
        ASSERT_EQ(general.items.size(), fixed.items.size());
        for (size_t i = 0; i < general.items.size(); ++i)
        {
            // Comparing bytes is stricter than comparing floats: -0.0f and 0.0f are equal by ==
            // but differ here, while two NaNs with the same bits count as equal.
            EXPECT_EQ(0, std::memcmp(&general.items[i], &fixed.items[i], sizeof(Plain))) << "item " << i;
        }
        EXPECT_EQ(general.failed, fixed.failed);
        EXPECT_EQ(general.finished, fixed.finished);
        EXPECT_EQ(general.checkSum, fixed.checkSum);
    }

    // The bytes of two items written through the record or through the table.
    std::string WriteItems(Kvar::Test::TempFolder& folder, const Plain& plain, ArchiveForm form, bool exactFloats,
                           bool fixed)
    {
        Kvar::Test::ReportCapture capture;
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForWrite(folder.Path("written").c_str(), form, exactFloats);
        EXPECT_NE(nullptr, archive);
        if (archive == nullptr)
        {
            return {};
        }
        ArchivablePlain record;
        static_cast<Plain&>(record) = plain;
        // The second item one level deeper, inside an object.
        const auto writeItem = [&] {
            if (!fixed)
            {
                archive->WriteObject(u"Item", record);
            }
            else if (auto* textArchive = dynamic_cast<TextFileArchive*>(archive))
            {
                textArchive->WriteFixedItem(ITEM, FIELDS, int(std::size(FIELDS)), &plain);
            }
            else if (auto* binaryArchive = dynamic_cast<BinaryFileArchive*>(archive))
            {
                binaryArchive->WriteFixedItem(ITEM, FIELDS, int(std::size(FIELDS)), &plain);
            }
        };
        writeItem();
        // Runs a callback as the body of an object. The callback writes to the archive it captured
        // and ignores the one passed in; Read stays empty because a Holder is only written here.
        struct Holder final : Archivable
        {
            std::function<void()> write;
            void Read(Archive&) override {}
            void Write(Archive&) override { write(); }
        } holder;
        holder.write = writeItem;
        archive->WriteObject(u"Holder", holder);
        EXPECT_FALSE(archive->HasWriteFailed());
        // Closed before the file is read back, so that the bytes returned are those of the
        // finished file.
        EXPECT_TRUE(archives.CloseArchive(archive));
        EXPECT_TRUE(capture.TakeTexts().empty());
        return folder.ReadBytes("written");
    }
}

TEST(ArchiveFixedField, ATableWritesTheBytesOfItsRecord)
{
    // Values at the edges of number formatting: -0.0f must keep its sign, 1.0e20 is beyond a
    // 64-bit integer (about 1.8e19), and 4294967295 is the largest 32-bit unsigned value.
    Plain plain;
    plain.m_Position = Vector3(1.0f, -2.5f, 1.0e20f);
    plain.m_Scale = -0.0f;
    plain.m_Index = 4294967295u;
    plain.m_LongerIndex = 12;
    const struct
    {
        ArchiveForm form;
        bool exactFloats;
    } forms[] = {{ArchiveForm::Text, false}, {ArchiveForm::Text, true}, {ArchiveForm::Binary, false}};
    for (const auto& form : forms)
    {
        // Doubling the form leaves the lowest bit for exactFloats, so a failure names its
        // combination by a number no other combination shares.
        SCOPED_TRACE(int(form.form) * 2 + int(form.exactFloats));
        Kvar::Test::TempFolder folder;
        const std::string general = WriteItems(folder, plain, form.form, form.exactFloats, false);
        const std::string fixed = WriteItems(folder, plain, form.form, form.exactFloats, true);
        // WriteItems returns an empty string when the archive does not open, and two empty strings
        // would pass the comparison below.
        EXPECT_FALSE(general.empty());
        EXPECT_EQ(general, fixed);
    }
}

TEST(ArchiveFixedField, ABinaryTableReadsAsItsRecordDoesWhereverTheFileEnds)
{
    // Two items of 40 bytes: the file cut at every byte (values cut short,
    // items missing) and one byte too long.
    Kvar::Test::TempFolder folder;
    Plain plain;
    plain.m_Position = Vector3(1.0f, -2.5f, 3.0f);
    plain.m_Scale = 0.25f;
    plain.m_Index = 4;
    plain.m_LongerIndex = 12;
    const std::string whole = WriteItems(folder, plain, ArchiveForm::Binary, false, false);
    ASSERT_FALSE(whole.empty());
    // What remains besides the two items, 2 * 40 = 80 bytes, is the header. The cuts start right
    // after it, so the shortest file has a complete header and no item at all.
    const size_t header = whole.size() - 80;
    // Runs over 82 lengths: 0 to 80 bytes of items, then the whole file with one extra byte. For
    // example, header + 50 leaves the first item whole and 10 bytes of the second.
    for (size_t length = header; length <= whole.size() + 1; ++length)
    {
        SCOPED_TRACE(length);
        const std::string bytes = length <= whole.size() ? whole.substr(0, length) : whole + "x";
        folder.WriteBytes("cut", bytes);
        // Does the work of ReadItems for a file already on disk, since ReadItems would put a text
        // header in front. Only the record as it stands after both items is kept, not a copy per
        // item.
        const auto read = [&](bool fixed) {
            Outcome outcome;
            Kvar::Test::ReportCapture capture;
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForRead(folder.Path("cut").c_str(), false);
            EXPECT_NE(nullptr, archive);
            if (archive == nullptr)
            {
                return outcome;
            }
            for (int item = 0; item < 2; ++item)
            {
                // A null pointer leads to the record's own read in the else branch, which is how
                // fixed == false selects it.
                if (auto* binaryArchive = fixed ? dynamic_cast<BinaryFileArchive*>(archive) : nullptr)
                {
                    binaryArchive->ReadFixedItem(ITEM, FIELDS, int(std::size(FIELDS)), &outcome.plain);
                }
                else
                {
                    ArchivablePlain record;
                    static_cast<Plain&>(record) = outcome.plain;
                    archive->ReadObject(u"Item", record);
                    outcome.plain = record;
                }
            }
            outcome.failed = archive->HasReadFailed();
            outcome.finished = archive->FinishRead();
            outcome.checkSum = archive->GetCheckSum();
            archives.CloseArchive(archive);
            outcome.reports = capture.TakeTexts();
            return outcome;
        };
        const Outcome general = read(false);
        const Outcome fixed = read(true);
        EXPECT_EQ(general.reports, fixed.reports);
        EXPECT_EQ(0, std::memcmp(&general.plain, &fixed.plain, sizeof(Plain)));
        EXPECT_EQ(general.failed, fixed.failed);
        EXPECT_EQ(general.finished, fixed.finished);
        EXPECT_EQ(general.checkSum, fixed.checkSum);
        // For the cut and overlong files only agreement between the paths is required. The
        // untouched file must also read without a report and give the values that were written.
        if (length == whole.size())
        {
            EXPECT_TRUE(fixed.reports.empty());
            EXPECT_TRUE(fixed.finished);
            EXPECT_EQ(12u, fixed.plain.m_LongerIndex);
        }
    }
}

TEST(ArchiveFixedField, KeysLongerThanSixteenOrNotPrintableAsciiAreMatchedAsAnyKey)
{
    // Length 0 marks a key that is left to the general comparison. That covers 17 characters,
    // U+00E9 outside ASCII, and a key with a space in it, however short.
    EXPECT_EQ(8, Field::Make(Field::Kind::Float, u"Position", 0).length);
    EXPECT_EQ(16, Field::Make(Field::Kind::Float, u"SixteenCharacter", 0).length);
    EXPECT_EQ(0, Field::Make(Field::Kind::Float, u"SeventeenCharacte", 0).length);
    EXPECT_EQ(0, Field::Make(Field::Kind::Float, u"Caf\u00E9", 0).length);
    EXPECT_EQ(0, Field::Make(Field::Kind::Float, u"Two words", 0).length);
}

TEST(ArchiveFixedField, ATableReadsAsItsRecordDoesWhateverTheText)
{
    // Every read through the table must give the values, the reports (with
    // their places), the failed state and the checksum of the record's own
    // read: the fast key comparison only saves time.
    const std::string item = "Item\r\n"
                             "\tPosition [ 1.000000 -2.500000 3.000000 ]\r\n"
                             "\tColor ff336699\r\n"
                             "\tScale 0.250000\r\n"
                             "\ti 4\r\n"
                             "\tiLongerThanEight 12\r\n";
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = item + item;
        // rfind picks the last occurrence, so the damage falls in the second item and the first
        // one stays sound. The text to replace must occur in the item: on npos,
        // std::string::replace throws.
        text.replace(text.rfind(from), from.size(), to);
        return text;
    };
    std::string lineFeedsAlone = item + item;
    for (size_t at = lineFeedsAlone.find("\r\n"); at != std::string::npos; at = lineFeedsAlone.find("\r\n", at))
    {
        // Removes only the CR. The LF moves to this position, and the search goes on from there.
        lineFeedsAlone.erase(at, 1);
    }
    // Some of the numbers sit on limits. 4294967296 is 2^32, one past the largest unsigned value.
    // 8388608.5 lies halfway between two floats, as their spacing is 1 from 2^23 on, and rounding
    // to even gives 8388608. 123456789.0 is not a float either; the nearest is 123456792. 1e-45
    // rounds to the smallest subnormal. No outcome is written down for a case, since the record's
    // own read supplies it.
    const std::string cases[] = {
        item + item,
        replaced("\tScale", "Scale"),                               // no indentation
        replaced("\tScale", "\t  Scale"),                           // spaces after the tabs
        replaced("\tScale 0.250000", "\tScale\t0.250000"),          // a tab before the value
        replaced("\tScale 0.250000", "\tScale 0.250000 x"),         // text after the value
        replaced("\tScale 0.250000", "\tScales 0.250000"),          // a longer key
        replaced("\tScale 0.250000", "\tScal 0.250000"),            // a shorter key
        replaced("\tScale 0.250000\r\n", ""),                       // a missing key
        replaced("\tScale 0.250000", "\tScale"),                    // no value
        replaced("\tScale 0.250000", "\tScale\xC3\xA9 1"),          // a key going on in UTF-8
        replaced("\ti 4", "\ti 4294967296"),                        // out of range
        replaced("\ti 4", "\ti -1"),                                // the signed form
        replaced("\ti 4", "\tI 4"),                                 // case differs
        replaced("\ti 4", "\ti"),                                   // the key alone, no space
        replaced("\tiLongerThanEight 12", "\tiLongerThanEigh 12"),  // one short, past eight
        replaced("\tiLongerThanEight 12", "\tiLongerThanEightt 12"),
        replaced("\tiLongerThanEight 12", "\tiLongerThanEight"),
        replaced("\tColor ff336699", "\tColor zz"),
        replaced("\tPosition [ 1.000000 -2.500000 3.000000 ]", "\tPosition [ 1.0 2.0 ]"),
        replaced("Item\r\n", "Itemz\r\n"),                          // the item's own key
        lineFeedsAlone,
        item + item.substr(0, item.find("\tScale")),                // the file ends in an item
        item + "\r\n\r\n" + item,                                   // blank lines between items
        // Lines next to the exact shape the writer gives, which is read in
        // one step: other spacing, numbers of other shapes, other endings.
        replaced("\tPosition [", "\tPosition  ["),
        replaced("\tPosition [ 1.000000", "\tPosition [1.000000"),
        replaced("1.000000 -2.500000", "1.000000  -2.500000"),
        replaced("3.000000 ]", "3.000000 ] "),
        replaced("3.000000 ]", "3.000000 ]x"),
        replaced("3.000000 ]", "3.000000 ] ]"),
        replaced("3.000000 ]", "3.000000]"),
        replaced("[ 1.000000", "[ 1.5e3"),
        replaced("[ 1.000000", "[ 8388608.5"),          // a float midpoint
        replaced("[ 1.000000", "[ +1.000000"),
        replaced("[ 1.000000", "[ 123456789.0"),
        replaced("[ 1.000000", "[ .5"),
        replaced("[ 1.000000", "[ 1."),
        replaced("[ 1.000000", "[ 1.0000000001"),
        replaced("[ 1.000000", "[ inf"),
        replaced("\tScale 0.250000", "\tScale 0.250000 "),
        replaced("\tScale 0.250000", "\tScale -0.000000"),
        replaced("\tScale 0.250000", "\tScale 5"),
        replaced("\tScale 0.250000", "\tScale 1e-45"),      // below the normal range
        replaced("\tScale 0.250000", "\tScale 0.250000\r\r"),
        replaced("\ti 4", "\ti 12345678"),
        replaced("\ti 4", "\ti 99999999999"),
        replaced("\ti 4", "\ti 0004"),
        replaced("\ti 4", "\ti +4"),
        replaced("\ti 4", "\ti 4 "),
        replaced("\tColor ff336699", "\tColor 0x10"),
        replaced("\tColor ff336699", "\tColor FFFFFFFFF"),
        replaced("\tColor ff336699", "\tColor -1"),
        replaced("\tColor ff336699", "\tColor 0"),
        replaced("\tColor ff336699", "\tColor ff336699g"),
        (item + item).substr(0, (item + item).size() - 2),      // no line break at the end
    };
    // Each text as it is (its items read line by line: too little text
    // follows them to parse an item whole), and followed by sound items,
    // which puts the damage where whole items are parsed in place first.
    std::string soundItems;
    for (int i = 0; i < 10; ++i)
    {
        soundItems += item;
    }
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        for (int followed = 0; followed < 2; ++followed)
        {
            for (bool exactFloats : {false, true})
            {
                Kvar::Test::TempFolder folder;
                // Where the text stops short, the first sound item joins on directly: without its
                // final line break, the last line becomes "iLongerThanEight 12Item".
                const std::string whole = followed == 0 ? text : text + soundItems;
                // Two items from the text and the ten sound ones make 12 reads. Reading past the
                // damage also shows whether both paths pick up again at the same place.
                const int itemCount = followed == 0 ? 2 : 12;
                // Both runs use one folder and file name, because the reports contain the path and
                // would differ otherwise.
                const Outcome general = ReadItems(folder, whole, false, exactFloats, itemCount);
                const Outcome fixed = ReadItems(folder, whole, true, exactFloats, itemCount);
                ExpectSameOutcome(general, fixed);
            }
        }
    }
    // The sound file reads whole, without a report.
    Kvar::Test::TempFolder folder;
    // An absolute check, which a fault shared by both paths would not pass.
    const Outcome sound = ReadItems(folder, item + item, true);
    EXPECT_TRUE(sound.reports.empty());
    EXPECT_TRUE(sound.finished);
    EXPECT_EQ(12u, sound.plain.m_LongerIndex);
    EXPECT_EQ(-2.5f, sound.plain.m_Position.y);
}

TEST(ArchiveFixedField, ManyItemsReadAsTheirRecordsDoAcrossTheFileBuffers)
{
    // Items of many shapes of numbers, far more than one file buffer holds,
    // so that items lie across the buffers' ends: written through the
    // record, read back both ways, with CR LF and with line feeds alone.
    Kvar::Test::TempFolder folder;
    std::string text;
    std::string binary;
    {
        // The scope ends the writing system before the files are opened again by others.
        FileArchiveSystem archives;
        FileArchive* textArchive = archives.OpenForWrite(folder.Path("many.txt").c_str(), ArchiveForm::Text, false);
        FileArchive* binaryArchive = archives.OpenForWrite(folder.Path("many.bin").c_str(), ArchiveForm::Binary, false);
        ASSERT_NE(nullptr, textArchive);
        ASSERT_NE(nullptr, binaryArchive);
        for (int i = 0; i < 3000; ++i)
        {
            ArchivablePlain record;
            // Every third item is negative, starting with item 0, whose x becomes -0.0f because -1
            // * 0 keeps the sign.
            const float sign = i % 3 == 0 ? -1.0f : 1.0f;
            record.m_Position = Vector3(sign * float(i) * 0.37f, float(i % 97) / 7.0f, sign * 123456.78f / float(i + 1));
            record.m_Scale = i % 5 == 0 ? -0.0f : float(i) * 1.0e-6f;
            // Unsigned arithmetic wraps modulo 2^32, which spreads the values over small and large
            // numbers. For i = 2 the product 5308871522 becomes 1013904226.
            record.m_Index = uint32_t(i) * 2654435761u;
            // Numbers the items, so the last one read must show 2999; the checks further down rely
            // on it.
            record.m_LongerIndex = uint32_t(i);
            textArchive->WriteObject(u"Item", record);
            binaryArchive->WriteObject(u"Item", record);
        }
        EXPECT_TRUE(archives.CloseArchive(textArchive));
        EXPECT_TRUE(archives.CloseArchive(binaryArchive));
        text = folder.ReadBytes("many.txt");
        binary = folder.ReadBytes("many.bin");
    }
    // Makes sure the text is long enough for its purpose: over 300000 bytes for 3000 items is more
    // than 100 bytes an item. Fewer or shorter items would need another look at this bound.
    ASSERT_GT(text.size(), size_t(300000));
    // Drops the header the writer gave, because ReadItems puts its own in front.
    const std::string body = text.substr(text.find("Item"));
    std::string lineFeedsAlone = body;
    for (size_t at = lineFeedsAlone.find("\r\n"); at != std::string::npos; at = lineFeedsAlone.find("\r\n", at))
    {
        lineFeedsAlone.erase(at, 1);
    }
    for (const std::string& variant : {body, lineFeedsAlone})
    {
        const Outcome general = ReadItems(folder, variant, false, false, 3000);
        const Outcome fixed = ReadItems(folder, variant, true, false, 3000);
        ExpectSameOutcome(general, fixed);
        // Agreement is not enough here: sound text must read without a report with either kind of
        // line ending.
        EXPECT_TRUE(fixed.reports.empty());
        EXPECT_TRUE(fixed.finished);
        EXPECT_EQ(2999u, fixed.plain.m_LongerIndex);
    }
    // The binary form, each item a copy from its buffer where it holds it.
    const auto readBinary = [&](bool fixed) {
        Outcome outcome;
        Kvar::Test::ReportCapture capture;
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("many.bin").c_str(), false);
        EXPECT_NE(nullptr, archive);
        if (archive == nullptr)
        {
            return outcome;
        }
        for (int i = 0; i < 3000; ++i)
        {
            if (auto* binaryArchive = fixed ? dynamic_cast<BinaryFileArchive*>(archive) : nullptr)
            {
                binaryArchive->ReadFixedItem(ITEM, FIELDS, int(std::size(FIELDS)), &outcome.plain);
            }
            else
            {
                // A new record for each item, unlike in ReadItems. The file holds all the values,
                // so nothing should carry over; a field left unread would show a default here but
                // the previous item's value on the table's side.
                ArchivablePlain record;
                archive->ReadObject(u"Item", record);
                outcome.plain = record;
            }
            // Keeps a copy per item, so a slip in the middle of the file is found even if later
            // items read correctly.
            outcome.items.push_back(outcome.plain);
        }
        outcome.failed = archive->HasReadFailed();
        outcome.finished = archive->FinishRead();
        outcome.checkSum = archive->GetCheckSum();
        archives.CloseArchive(archive);
        outcome.reports = capture.TakeTexts();
        return outcome;
    };
    const Outcome general = readBinary(false);
    const Outcome fixed = readBinary(true);
    ExpectSameOutcome(general, fixed);
    EXPECT_TRUE(fixed.finished);
    EXPECT_EQ(2999u, fixed.plain.m_LongerIndex);
}
