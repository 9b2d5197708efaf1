#pragma once
// The text form: one labelled value per line, nested records indented with
// one TAB per level, UTF-8 with a byte-order mark and CR LF on disk:
//
//     MeshData
//     	MaxHullPoints 1500
//     	Scale 2.500000
//     	Position [ 1.000000 2.000000 3.000000 ]
//
// Writing formats each line straight into the archive's output buffer as
// UTF-8 (integers as "%d" gives them; a float or double as "%f" gives it
// where those six decimals read back as the same value, otherwise with the
// fewest decimals that do, so that no value is lost: see NumberText.h's
// FormatFloat). Reading takes one
// line per value and matches its label: a line whose label differs keeps the
// value at its default and is offered to the next read, so a missing key
// costs only itself. Its report waits until a later key reads the line; a
// line that no later key reads means the reading lost step with the file (a
// misspelt key, a broken line), which FinishRead reports once, as a failure,
// naming the line and the first key that missed it, rather than once per key.
// Past the end of the file the last line is served again; for FinishRead a
// second key that finds nothing there means the file was cut, which fails the
// read (one missing last key is one missing key). Indentation is never
// checked. A value followed by anything but white space fails the read.
//
// Exact-float mode (saved games) writes each float rounded for the reader
// and its bits for the program (" %.2f Bits=%d") and reads the bits back, so
// every float, -0.0, subnormals and NaN payloads included, survives bit for
// bit.

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/TextLineBuilder.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/FixedString.h"

#include <string>
#include <vector>

namespace Kvar
{
    class TextLineScanner;
    struct ArchiveFixedField;

    class TextFileArchive : public FileArchive
    {
    public:
        // Lines hold at most this many UTF-16 units, line break included.
        static constexpr int LINE_CAPACITY = 1024;
        // Decimals of a float or double written as text ("%f"), where they
        // read back as the same value (more where they do not); with exact
        // floats the bits follow two decimals.
        static constexpr int FLOAT_DECIMALS = 6;
        static constexpr int EXACT_FLOAT_DECIMALS = 2;

        TextFileArchive(bool useExactFloats, File* file);
        ~TextFileArchive() override;

        // String writes so far, in this process, that failed because the
        // value holds what a text file cannot (a double quote, a line
        // break): a writer's caller tells a failure for the content it was
        // given from one of its file by the count before and after.
        static int GetNotStorableCount() { return s_NotStorableCount; }

        KVAR_ARCHIVE_VALUE_OVERRIDES

        bool HasUnreadInput() override;
        bool FinishRead() override;
        // Whether any key of the read found no line of its own (each miss
        // reported as it is found out); sticky. A reader of a form that must
        // be whole (a saved game) refuses such a file.
        bool HasMissedLabel() const { return m_HasMissedLabel; }
        void DeliverHeldReports() override;
        // From the bytes not read yet, without reading ahead: an item's first
        // line holds firstLineBytes and a line break, and each further line at
        // least a one-character label and a line break (a blank line is read
        // by no key, so a file that spends it inside its items fails
        // anyway). A file of blank lines holds one line per byte at most,
        // no more than its line count allowed.
        int64_t GetMaxItemsLeft(int smallestItemBytes, int smallestItemLines, int firstLineBytes) override;
        bool HoldsLaterValue(const char16_t* label) override;

        int GetLineNumber() const { return m_LineNumber; }

        // A report on a value read (see ArchiveValueReport.h): the text, then
        // the file, the label, the line number and the line as read, held
        // until the file closes and given only if the read did not fail.
        void HoldValueReport(const char16_t* label, const char16_t* text);

        // Without a virtual call per value; each key matched eight bytes at a
        // time and written with one store, and a line in the writer's own
        // shape read in one step.
        void ReadFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                           void* record) override;
        void WriteFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                            const void* record) override;
        void WriteFixedFields(const ArchiveFixedField* fields, int count, const void* record) override;
        void WriteUnsignedInts(const char16_t* key, const int* values, int count) override;

    protected:
        // The text, then the file, the label, the line number and the line
        // as read, as the missing-label report gives them.
        void ReportReadFailure(const char16_t* label, const char16_t* text) override;

    private:
        // Reading.
        // Takes the next line (or the one put back) without looking at a
        // label; the label is the one being read, for reports.
        void NextLine(const char16_t* label);
        // NextLine for a line the file cannot hand out where it stands.
        void ReadLineFromFile(const char16_t* label);
        // A label that did not match the line (see ReadLabel): held back
        // until it shows whether the reading is in step with the file.
        void MissLabel(const char16_t* label);
        // The held missing-label reports, once the line was read by a later key.
        void DeliverMissedLabels();
        // False (failed, reported) when anything but white space follows p
        // on the line.
        bool CheckValueEnd(const char* p, const char16_t* label);
        bool IsBlankLine() const;
        // Takes the next line and matches its label: the value text after it,
        // or NULL (reported, the line put back) when the label differs.
        const char* ReadLabel(const char16_t* label);
        // A label that must stand alone on its line (an object's, a matrix's):
        // false, after the read failed, when anything follows it.
        bool ReadLabelAlone(const char16_t* label);
        // ReadLabel from the first byte after the line's tabs.
        const char* MatchLabel(const char16_t* label, const char* p);
        // ReadLabel for a key of a fixed item, and its matching from the
        // first byte after the line's tabs.
        const char* ReadKnownLabel(const ArchiveFixedField& field);
        const char* MatchKnownLabel(const ArchiveFixedField& field, const char* p);
        // The key's bytes compared as words (false for a key kept without them).
        bool IsKnownKeyAt(const ArchiveFixedField& field, const char* p) const;
        // A fixed item's line from p (after its tabs) exactly as the writer
        // gives it, read in one step: false, nothing changed, for any other
        // line, which is then read as usual.
        bool ReadWrittenValue(const ArchiveFixedField& field, const char* p, char* base);
        // A whole fixed item exactly as the writer gives it, parsed where it
        // stands in the file's buffer and taken in one step: the values,
        // checksum, line number and current line of the line-by-line read.
        // False, nothing read or changed, for anything else (the item is then
        // read line by line): another shape anywhere in it, a line put back,
        // a missed key waiting for its report, exact floats, or too few plain
        // bytes buffered to parse it without bounds checks.
        bool ReadWrittenItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count, char* base);
        // The typed reads after their label matched: text is the value text.
        void ReadVector3Value(const char* text, const char16_t* label, Vector3& value);
        void ReadColorValue(const char* text, const char16_t* label, Color& value);
        void ReadFloatValue(const char* text, const char16_t* label, float& value);
        void ReadUnsignedIntValue(const char* text, const char16_t* label, unsigned int& value);
        // ReadLabel from the first unit the tight loop did not match (l, at p in the line).
        const char* MatchLabelRest(const char16_t* label, const char16_t* l, const char* p);
        // The value text from p, just after a label.
        const char* ValueStart(const char* p) const;
        void UnreadLine();
        // Makes the line a copy in m_Line, before the file may move what it handed out.
        void KeepLineCopy();
        const char* LineEnd() const { return m_pLine + m_LineBytes; }
        // Where numbers stop: before the line feed, so that the scanner's
        // eight-byte steps never count a digit past the line.
        const char* ScanEnd() const
        {
            return m_LineBytes > 0 && m_pLine[m_LineBytes - 1] == '\n' ? LineEnd() - 1 : LineEnd();
        }
        // The UTF-16 form of the line from `from` on, for reports only.
        void ToLineText(FixedString<LINE_CAPACITY>& out, const char* from) const;
        // Fails a value text the scanner did not convert fully ("result == n"),
        // one with a number out of range and one followed by other text.
        bool CheckFields(const TextLineScanner& scan, int expected, const char16_t* label);
        // The float row formats " [ %f %f %f ]" and their exact forms; n is 3 or 4.
        void ScanFloatRow(const char* text, float* const* components, int n, const char16_t* label);
        void AddFloatsToCheckSum(float* const* components, int n);

        // Writing.
        // Starts an indented line; the builder writes into the output buffer.
        TextLineBuilder BeginLine();
        TextLineBuilder BeginDeepLine();
        void EndLine(TextLineBuilder& line, const char16_t* label);
        TextLineBuilder BeginValueLine(const char16_t* label);
        void WriteFloatRow(TextLineBuilder& line, const float* components, int n);
        // A row's line: started in the output buffer where its key is plain
        // (BeginPlainLine), through a builder otherwise; the same bytes.
        void WriteFloatRowLine(const char16_t* label, const float* components, int n);
        // The most a row of n floats writes after its key, and its text
        // there (with its leading space); returns the position after it.
        int GetFloatRowRoom(int n) const;
        char* FormatFloatRow(char* out, const float* components, int n) const;
        void WriteLabelLine(const char16_t* label);
        // BeginValueLine for a key of a fixed item.
        TextLineBuilder BeginKeyLine(const ArchiveFixedField& key);
        // WriteFixedItem's lines straight into the output buffer, without a
        // builder per line, where they cannot come near a line's limit: the
        // usual depth, keys kept as bytes, no exact floats. False, nothing
        // written, otherwise.
        bool WriteItemInPlace(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                              const char* base);
        // A line started straight in the output buffer, without a builder:
        // its tabs and key, as BeginValueLine writes them, and room for
        // valueRoom bytes after the key; returns where the value goes.
        // Only at the usual depth and for a key of plain units (no more than
        // the builder copies as they are, and short); NULL, nothing
        // written, otherwise. EndPlainLine ends the line at end.
        char* BeginPlainLine(const char16_t* label, int valueRoom);
        void EndPlainLine(char* end);
        // An integer's line through BeginPlainLine: the bytes BeginValueLine,
        // Int and EndLine give. False, nothing written, for any other key.
        bool WriteIntLineInPlace(const char16_t* label, int32_t value);
        // A key of up to sixteen units of plain ASCII as its bytes (as the
        // builder's Text writes it) and its length; false for any other.
        static bool GetShortKeyBytes(const char16_t* label, uint64_t (&key)[2], int& length);
        void WriteIntLine(const uint64_t (&key)[2], int length, int32_t value);
        // The same for a float: the bytes BeginValueLine, WriteFloatValue and
        // EndLine give.
        void WriteFloatLine(const uint64_t (&key)[2], int length, float value);
        // A float's text after its key, with its leading space, from out
        // (FLOAT_VALUE_ROOM bytes there); returns the position after it.
        char* FormatFloatValue(char* out, float value) const;
        // The typed writes' text after the label (with its leading space).
        void WriteVector3Value(TextLineBuilder& line, const Vector3& value);
        void WriteColorValue(TextLineBuilder& line, const Color& value);
        void WriteFloatValue(TextLineBuilder& line, float value);
        void WriteUnsignedIntValue(TextLineBuilder& line, unsigned int value);
        void EndBlock();

        // Whether every value of a fixed table has its key kept as bytes and
        // is no object (the whole-item steps take no other): the table last
        // looked at, and the answer.
        bool IsWholeItemTable(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count);
        const ArchiveFixedField* m_WholeItemFields = nullptr;
        int m_WholeItemCount = -1;
        bool m_IsWholeItemTable = false;
        // The start of each value line of that table in the writer's shape,
        // one tab deeper than its item's line (m_WrittenLineTabs tabs): the
        // tabs, the key and a space, compared as two masked words; length
        // 0 where that is longer than sixteen bytes. Other lines are taken
        // apart tab by tab and key by key.
        struct WrittenLineStart
        {
            uint64_t bytes[2];
            uint64_t mask[2];
            int length;
        };
        void MakeWrittenLineStarts(const ArchiveFixedField* fields, int count, int tabs);
        static constexpr int MOST_WRITTEN_LINE_STARTS = 32;
        WrittenLineStart m_WrittenLineStarts[MOST_WRITTEN_LINE_STARTS];
        int m_WrittenLineTabs = -1;

        int m_TabDepth = 0;
        // The number of the line last read as an editor counts it: the
        // header, read before the archive starts, is line 1.
        int m_LineNumber = 1;
        bool m_CurrentLineUnread = false;
        // The file had no line left when one was last asked for: the last
        // line is being served again.
        bool m_AtEnd = false;
        // The labels that missed the line put back, in order (copies: some
        // labels are built for the read). A key missing from a file costs a
        // report; a line that no later key reads means the reading lost step
        // with the file, and is reported once, as the failure it is, instead
        // of once per key. Only keys missing together are held, so this
        // stays as short as a record's key list.
        static constexpr size_t HELD_LABELS = 4096;
        static int s_NotStorableCount;
        std::vector<std::u16string> m_MissedLabels;
        int m_MissedLabelCount = 0;
        // A key of this file was missed: later reports on odd values stay quiet.
        bool m_HasMissedLabel = false;
        // The reports on odd or repaired values and on missed keys, finished,
        // in order (at most HELD_LABELS), delivered as the file closes: a
        // file that fails is said by its failure alone.
        std::vector<std::u16string> m_HeldValueReports;
        // The text, then where the read stands.
        void FormatWhere(ReportText& out, const char16_t* label, const char16_t* text) const;
        // The line last read, UTF-8, line feed included. Most lines are read
        // where they stand in the file's buffer, which saves a copy per line;
        // the others (and a line that must outlive a refill of that buffer)
        // are copied to m_Line. Either way the line ends in its line feed or
        // is followed by m_Line's terminator.
        const char* m_pLine;
        int m_LineBytes = 0;
        // Terminated: File::GetStringUtf8 needs three bytes per unit of
        // capacity, and the number scanner reads up to eight bytes past the
        // terminator.
        char m_Line[LINE_CAPACITY * 3 + 8];
    };
}
