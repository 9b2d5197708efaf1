#include "Engine/Archive/TextFileArchive.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveFixedField.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/NumberText.h"
#include "Engine/Archive/TextLineScanner.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Render/Color.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace Kvar
{
    namespace
    {
        using LineText = FixedString<TextFileArchive::LINE_CAPACITY>;

        // Units of a UTF-8 line: one per code point, two above U+FFFF.
        int CountUnits(const char* text, int bytes)
        {
            int units = 0;
            for (int i = 0; i < bytes; ++i)
            {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                units += (c & 0xC0) != 0x80 ? 1 : 0;
                units += c >= 0xF0 ? 1 : 0;
            }
            return units;
        }

        // The fixed items' keys are compared as little-endian words.
        static_assert(std::endian::native == std::endian::little);

        int32_t FloatBits(float value) { return std::bit_cast<int32_t>(value); }
        int64_t DoubleBits(double value) { return std::bit_cast<int64_t>(value); }

        // The whole fixed items: the most fields an item is read or written
        // with in one step, and the most bytes one of its lines can take in
        // the writer's shape (up to seven tabs, a key of up to 16 bytes, a
        // space, "[ " and three floats of up to 16 characters each followed
        // by a space, "]", CR LF), which bounds what the reading looks at.
        constexpr int MOST_WHOLE_FIELDS = 32;
        constexpr size_t WRITTEN_LINE_BYTES = 80;
        // The writing's bound per line: eight tabs, the 16 bytes of a key,
        // and the longest value (a row of three floats of up to
        // MAX_FLOAT_LENGTH characters each, with their spaces and brackets),
        // CR LF; far below a line's limit.
        constexpr size_t WRITE_LINE_ROOM = 8 + 16 + 3 + 3 * (NumberText::MAX_FLOAT_LENGTH + 1) + 1 + 2 + 16;
        // The longest text of a float after its key: " %.2f Bits=%d" in
        // exact-float mode (the two decimals never longer than the six), else
        // a space and the number.
        constexpr int FLOAT_VALUE_ROOM = 1 + NumberText::MAX_FLOAT_LENGTH + 6 + NumberText::MAX_INT_LENGTH;
        static_assert(TextFileArchive::EXACT_FLOAT_DECIMALS == 2, "the exact floats' text is FormatFixed2's");
        // The longest key a line is started with in place (BeginPlainLine):
        // every key the game writes is far shorter.
        constexpr int PLAIN_KEY_UNITS = 64;
        static_assert(PLAIN_KEY_UNITS % 16 == 0);

        // The tabs that start the line at p (its eight bytes readable): 0 to
        // 7, or 8 for eight or more.
        inline int LeadingTabs(const char* p)
        {
            uint64_t word;
            std::memcpy(&word, p, 8);
            const uint64_t other = word ^ 0x0909090909090909u;
            return other == 0 ? 8 : __builtin_ctzll(other) / 8;
        }

        // Whether the key's bytes (kept by the field) stand at p; eight
        // bytes readable from p, sixteen for a key longer than eight.
        inline bool HasKeyBytes(const ArchiveFixedField& field, const char* p)
        {
            const int length = field.length;
            uint64_t word;
            std::memcpy(&word, p, 8);
            const uint64_t mask = length >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * length)) - 1;
            if (((word ^ field.bytes[0]) & mask) != 0)
            {
                return false;
            }
            if (length <= 8)
            {
                return true;
            }
            std::memcpy(&word, p + 8, 8);
            const uint64_t highMask = length >= 16 ? ~uint64_t(0) : (uint64_t(1) << (8 * (length - 8))) - 1;
            return ((word ^ field.bytes[1]) & highMask) == 0;
        }

        // After the line's tabs and the field's key (kept as bytes), where
        // the line holds them in the writer's shape; NULL otherwise.
        inline const char* AfterWrittenKey(const ArchiveFixedField& field, const char* line)
        {
            const int tabs = LeadingTabs(line);
            if (tabs == 8 || !HasKeyBytes(field, line + tabs))
            {
                return nullptr;
            }
            return line + tabs + field.length;
        }

        // The line feed of a line that ends at p: a line feed, or a CR LF
        // where the file turns it into one; NULL otherwise.
        inline const char* LineFeedAt(const char* p, bool crLf)
        {
            uint16_t pair;
            std::memcpy(&pair, p, 2);
            if (pair == ('\r' | '\n' << 8) && crLf)
            {
                return p + 1;
            }
            return p[0] == '\n' ? p : nullptr;
        }

        // One to eight hexadecimal digits: the value the hexadecimal read
        // gives for them, or NULL (a longer run, none, or "0x").
        inline const char* ParseWrittenHex(const char* p, uint32_t& value)
        {
            uint32_t result = 0;
            int count = 0;
            for (;; ++count)
            {
                const unsigned digit = unsigned(p[count] - '0');
                const unsigned letter = unsigned((p[count] | 0x20) - 'a');
                if (digit >= 10 && letter >= 6)
                {
                    break;
                }
                result = (result << 4) | (digit < 10 ? digit : letter + 10);
                if (count == 8)
                {
                    return nullptr;
                }
            }
            if (count == 0)
            {
                return nullptr;
            }
            value = result;
            return p + count;
        }
    }

    TextFileArchive::TextFileArchive(bool useExactFloats, File* file)
        : FileArchive(useExactFloats, file), m_pLine(m_Line)
    {
        // Zeroed once: the bytes after a line's terminator are always
        // defined, for the scanner's eight-byte reads.
        std::memset(m_Line, 0, sizeof(m_Line));
    }

    TextFileArchive::~TextFileArchive() = default;

    // Reading ---------------------------------------------------------------

    void TextFileArchive::KeepLineCopy()
    {
        if (m_pLine != m_Line)
        {
            std::memcpy(m_Line, m_pLine, size_t(m_LineBytes));
            m_Line[m_LineBytes] = 0;
            m_pLine = m_Line;
        }
    }

    void TextFileArchive::ToLineText(LineText& out, const char* from) const
    {
        char text[sizeof(m_Line)];
        const size_t bytes = size_t(LineEnd() - from);
        std::memcpy(text, from, bytes);
        text[bytes] = 0;
        Platform::NarrowToWide(text, out.GetData(), LineText::CAPACITY);
    }

    // Inlined into the readers: it runs once per line.
    __attribute__((always_inline)) inline void TextFileArchive::NextLine(const char16_t* label)
    {
        if (m_CurrentLineUnread || m_pFile == nullptr)
        {
            m_CurrentLineUnread = false;
            return;
        }
        const char* text = nullptr;
        int bytes = 0;
        if (m_pFile->TakeBufferedLine(LINE_CAPACITY, text, bytes))
        {
            m_pLine = text;
            m_LineBytes = bytes;
            ++m_LineNumber;
            return;
        }
        ReadLineFromFile(label);
    }

    void TextFileArchive::ReadLineFromFile(const char16_t* label)
    {
        // At the end of the file nothing is read and the line stays what it
        // was: the last line is served again, so it must survive the file
        // refilling its buffer.
        KeepLineCopy();
        int bytes = 0;
        const File::LineResult result = m_pFile->ReadLineUtf8(m_Line, LINE_CAPACITY, bytes);
        switch (result)
        {
        case File::LineResult::Complete:
            m_LineBytes = bytes;
            ++m_LineNumber;
            break;
        case File::LineResult::NoLineBreak:
            m_LineBytes = bytes;
            ++m_LineNumber;
            // A full line without its break was cut: the rest comes as the
            // next line and neither reads as intended. The last line of a
            // file without a final break is harmless, and nothing is said.
            if (CountUnits(m_Line, bytes) >= LINE_CAPACITY - 1)
            {
                ReportText text;
                String::Format(text, u"Text FileArchive line longer than %d characters.", LINE_CAPACITY - 1);
                FailRead(label, text.Get());
            }
            break;
        case File::LineResult::Error:
            // The line is skipped by the file; it still counts, so that the
            // lines after it keep their numbers. Nothing of it is shown.
            ++m_LineNumber;
            m_LineBytes = 0;
            m_Line[0] = 0;
            FailRead(label, m_pFile->HasError() ? u"Text FileArchive could not read the file here."
                                                : u"Text FileArchive line is not valid UTF-8 text.");
            break;
        case File::LineResult::Nothing:
            m_AtEnd = true;
            break;
        }
    }

    bool TextFileArchive::IsBlankLine() const
    {
        for (const char* p = m_pLine; p < LineEnd(); ++p)
        {
            if (!NumberText::IsSpace(*p))
            {
                return false;
            }
        }
        return true;
    }

    void TextFileArchive::FormatWhere(ReportText& out, const char16_t* label, const char16_t* text) const
    {
        LineText line;
        ToLineText(line, m_pLine);
        String::Format(out, u"%s\n\nFile: %s\nLabel: %s\nLine Number:%d\nLine Contents:%s\n", text,
                       ShownFileName().Get(), label != nullptr ? label : u"",
                       m_LineNumber, line.Get());
    }

    void TextFileArchive::HoldValueReport(const char16_t* label, const char16_t* text)
    {
        // After a missing key, an odd value is mostly that key's default or
        // what follows from it: the miss is what the file is told.
        if (m_HasMissedLabel)
        {
            return;
        }
        if (m_HeldValueReports.size() < HELD_LABELS)
        {
            ReportText report;
            FormatWhere(report, label, text);
            m_HeldValueReports.emplace_back(report.Get());
        }
    }

    void TextFileArchive::ReportReadFailure(const char16_t* label, const char16_t* text)
    {
        ReportText report;
        FormatWhere(report, label, text);
        ReportErrorText(report.Get());
        // What was held back belongs to the reading that just failed.
        m_MissedLabels.clear();
        m_MissedLabelCount = 0;
    }

    void TextFileArchive::MissLabel(const char16_t* label)
    {
        UnreadLine();
        SetValueMissing(true);
        m_HasMissedLabel = true;
        if (HasReadFailed())
        {
            return;
        }
        if (m_MissedLabels.size() < HELD_LABELS)
        {
            m_MissedLabels.emplace_back(label != nullptr ? label : u"");
        }
        ++m_MissedLabelCount;
    }

    void TextFileArchive::DeliverMissedLabels()
    {
        if (m_MissedLabelCount == 0)
        {
            return;
        }
        m_MissedLabelCount = 0;
        // Held with the reports on odd values: keys that missed here may
        // still turn out to be the reading losing step with the file (a
        // misspelt key that a later key matches), which then fails the file
        // with one report instead of one per key.
        if (!HasReadFailed())
        {
            LineText line;
            ToLineText(line, m_pLine);
            for (const std::u16string& label : m_MissedLabels)
            {
                if (m_HeldValueReports.size() >= HELD_LABELS)
                {
                    break;
                }
                ReportText report;
                String::Format(report,
                               u"Text FileArchive missing Label.\n\nFile: %s\nLabel: %s\nLine Number:%d\nLine Contents:%s\n",
                               ShownFileName().Get(), label.c_str(), m_LineNumber,
                               line.Get());
                m_HeldValueReports.emplace_back(report.Get());
            }
        }
        m_MissedLabels.clear();
    }

    bool TextFileArchive::CheckValueEnd(const char* p, const char16_t* label)
    {
        const char* end = ScanEnd();
        while (p < end && NumberText::IsSpace(*p))
        {
            ++p;
        }
        if (p >= end)
        {
            return true;
        }
        // "1,5" read as 1 and "4.5x" as 4.5 would change the value silently.
        FailRead(label, u"Text FileArchive value followed by other text.");
        return false;
    }

    void TextFileArchive::UnreadLine()
    {
        Verify(!m_CurrentLineUnread);
        m_CurrentLineUnread = true;
    }

    __attribute__((always_inline)) inline const char* TextFileArchive::MatchLabel(const char16_t* label, const char* p)
    {
        // Any white space after the tabs.
        const char* end = LineEnd();
        while (p < end && NumberText::IsSpace(*p))
        {
            ++p;
        }
        // Labels are printable ASCII and match: byte for byte in a tight loop
        // here, which needs no bound, since every line ends in a line feed or
        // a terminator and no printable unit matches either. Any other unit,
        // a mismatch and its report are left to MatchLabelRest, out of this
        // path, which every value line takes.
        const char16_t* l = label != nullptr ? label : u"";
        // A field stored without a key is the value alone after the tabs, its
        // separating space already skipped above.
        const bool isKeyless = *l == 0;
        while (char16_t(*l - u'!') <= u'~' - u'!' && *p == char(*l))
        {
            ++p;
            ++l;
        }
        if (*l == 0 && p < end && (isKeyless || NumberText::IsSpace(*p)))
        {
            if (m_MissedLabelCount != 0)
            {
                DeliverMissedLabels();
            }
            SetValueMissing(false);
            return ValueStart(p);
        }
        return MatchLabelRest(label, l, p);
    }

    const char* TextFileArchive::ReadLabel(const char16_t* label)
    {
        NextLine(label);
        // The indentation: tabs first, which need no bound (a line ends in a
        // line feed or a terminator).
        const char* p = m_pLine;
        while (*p == '\t')
        {
            ++p;
        }
        return MatchLabel(label, p);
    }

    bool TextFileArchive::ReadLabelAlone(const char16_t* label)
    {
        const char* text = ReadLabel(label);
        // An object's or a matrix's label stands alone on its line: anything
        // after it would be lost on the next write.
        return text != nullptr && CheckValueEnd(text, label);
    }

    // The key's bytes at p, where the line holds them and a byte after them;
    // eight-byte reads may look up to seven bytes past the line's end, as
    // the number scanner's do.
    __attribute__((always_inline)) inline bool TextFileArchive::IsKnownKeyAt(const ArchiveFixedField& field,
                                                                           const char* p) const
    {
        const int length = field.length;
        if (length == 0 || LineEnd() - p <= length)
        {
            return false;
        }
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t mask = length >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * length)) - 1;
        bool same = ((word ^ field.bytes[0]) & mask) == 0;
        if (same && length > 8)
        {
            std::memcpy(&word, p + 8, 8);
            const uint64_t highMask = length >= 16 ? ~uint64_t(0) : (uint64_t(1) << (8 * (length - 8))) - 1;
            same = ((word ^ field.bytes[1]) & highMask) == 0;
        }
        return same;
    }

    const char* TextFileArchive::ReadKnownLabel(const ArchiveFixedField& field)
    {
        NextLine(field.label);
        const char* p = m_pLine;
        while (*p == '\t')
        {
            ++p;
        }
        return MatchKnownLabel(field, p);
    }

    const char* TextFileArchive::MatchKnownLabel(const ArchiveFixedField& field, const char* p)
    {
        // Whatever does not match this way is matched as any key is, which
        // gives the same result and reports.
        if (IsKnownKeyAt(field, p) && NumberText::IsSpace(p[field.length]))
        {
            if (m_MissedLabelCount != 0)
            {
                DeliverMissedLabels();
            }
            SetValueMissing(false);
            return ValueStart(p + field.length);
        }
        return MatchLabel(field.label, p);
    }

    __attribute__((always_inline)) inline bool TextFileArchive::ReadWrittenValue(const ArchiveFixedField& field,
                                                                               const char* p, char* base)
    {
        // Only the exact text the writer gives: the key, one space, the value
        // and the line feed. The typed read of such a line matches the key,
        // stores every value, reports nothing and adds the same checksum; so
        // this stores and adds the same, and anything else (a missed key
        // waiting for its report, exact floats, other spacing, a number of
        // another shape, another line end) goes the usual way.
        const char* const lineFeed = LineEnd() - 1;
        if (m_MissedLabelCount != 0 || UsesExactFloats() || *lineFeed != '\n' || !IsKnownKeyAt(field, p) ||
            p[field.length] != ' ')
        {
            return false;
        }
        const char* v = p + field.length + 1;
        switch (field.kind)
        {
        case ArchiveFixedField::Kind::Vector3:
        {
            if (v[0] != '[' || v[1] != ' ')
            {
                return false;
            }
            float c[3];
            v += 2;
            for (float& component : c)
            {
                v = NumberText::ParseFixedFloat(v, component);
                if (v == nullptr || *v != ' ')
                {
                    return false;
                }
                ++v;
            }
            if (v[0] != ']' || v + 1 != lineFeed)
            {
                return false;
            }
            Vector3& value = *reinterpret_cast<Vector3*>(base + field.offset);
            value.x = c[0];
            value.y = c[1];
            value.z = c[2];
            AddToCheckSum(CalculateCheckSum(c[0]) + CalculateCheckSum(c[1]) + CalculateCheckSum(c[2]));
            break;
        }
        case ArchiveFixedField::Kind::Float:
        {
            float value;
            v = NumberText::ParseFixedFloat(v, value);
            if (v != lineFeed)
            {
                return false;
            }
            *reinterpret_cast<float*>(base + field.offset) = value;
            AddToCheckSum(CalculateCheckSum(value));
            break;
        }
        case ArchiveFixedField::Kind::UnsignedInt:
        {
            uint32_t value = 0;
            if (NumberText::ParseFixedUnsigned(v, value) != lineFeed)
            {
                return false;
            }
            *reinterpret_cast<unsigned int*>(base + field.offset) = value;
            AddToCheckSum(value);
            break;
        }
        case ArchiveFixedField::Kind::Color:
        {
            bool negative = false;
            uint64_t magnitude = 0;
            const bool isHexDigit = unsigned(*v - '0') < 10 || unsigned((*v | 0x20) - 'a') < 6;
            if (!isHexDigit || NumberText::ParseHexadecimal(v, lineFeed, negative, magnitude) != lineFeed ||
                magnitude > UINT32_MAX)
            {
                return false;
            }
            if (field.offset != ArchiveFixedField::DROPPED)
            {
                *reinterpret_cast<Color*>(base + field.offset) = Color::FromPacked(uint32_t(magnitude));
            }
            // Colours add nothing to the text form's checksum.
            break;
        }
        case ArchiveFixedField::Kind::Object:
            return false;
        }
        SetValueMissing(false);
        return true;
    }

    const char* TextFileArchive::ValueStart(const char* p) const
    {
        // After the spaces, but never past the line feed.
        const char* valueEnd = ScanEnd();
        while (p < valueEnd && NumberText::IsSpace(*p))
        {
            ++p;
        }
        return p;
    }

    const char* TextFileArchive::MatchLabelRest(const char16_t* label, const char16_t* l, const char* p)
    {
        const char* end = LineEnd();
        bool matched = true;
        while (*l != 0 && matched)
        {
            if (*l < 0x80)
            {
                matched = p < end && *p == char(*l);
                ++p;
                ++l;
                continue;
            }
            char32_t codePoint = *l;
            if (*l >= 0xD800 && *l <= 0xDBFF && l[1] >= 0xDC00 && l[1] <= 0xDFFF)
            {
                codePoint = 0x10000 + ((char32_t(*l) - 0xD800) << 10) + (char32_t(l[1]) - 0xDC00);
                ++l;
            }
            ++l;
            char encoded[4];
            const int length = Platform::EncodeUtf8(codePoint, encoded);
            matched = end - p >= length && std::memcmp(p, encoded, size_t(length)) == 0;
            p += length;
        }
        // A label that is only the start of the line's key does not match.
        if (matched && p < end && NumberText::IsSpace(*p))
        {
            if (m_MissedLabelCount != 0)
            {
                DeliverMissedLabels();
            }
            SetValueMissing(false);
            return ValueStart(p);
        }
        MissLabel(label);
        return nullptr;
    }

    bool TextFileArchive::CheckFields(const TextLineScanner& scan, int expected, const char16_t* label)
    {
        if (scan.Fields() == expected && scan.MissedLiteral() == 0)
        {
            return CheckValueEnd(scan.Position(), label);
        }
        if (scan.Fields() == expected)
        {
            // Every number is there but the value is not closed ("[ 1 2 3"):
            // a line cut short, or what follows it belongs to the value.
            ReportText text;
            String::Format(text, u"Text FileArchive value not closed: '%c' expected after its numbers.",
                           char16_t(scan.MissedLiteral()));
            FailRead(label, text.Get());
            return false;
        }
        if (scan.IsOutOfRange())
        {
            // The C scanner would let it wrap: 4294967296 points would be none.
            FailRead(label, u"Text FileArchive number out of range for its type.");
            return false;
        }
        FailRead(label, u"Text FileArchive could not read the value.");
        return false;
    }

    void TextFileArchive::ScanFloatRow(const char* text, float* const* components, int n, const char16_t* label)
    {
        TextLineScanner scan(text, ScanEnd(), true);
        scan.Space().Literal('[');
        if (!UsesExactFloats())
        {
            for (int i = 0; i < n; ++i)
            {
                scan.Float(*components[i]);
            }
            scan.Space().Literal(']');
            CheckFields(scan, n, label);
            return;
        }
        // The rounded values are for the reader of the file; the bits after
        // "Bits=" are the values.
        float rounded[4];
        int32_t bits[4];
        for (int i = 0; i < n; ++i)
        {
            scan.Float(rounded[i]);
        }
        scan.Space().Literal(']').Space().Literal("Bits=[");
        for (int i = 0; i < n; ++i)
        {
            if (i > 0)
            {
                scan.Space().Literal(',');
            }
            scan.Int(bits[i]);
        }
        scan.Space().Literal(']');
        for (int i = 0; i < scan.Fields() - n; ++i)
        {
            *components[i] = std::bit_cast<float>(bits[i]);
        }
        CheckFields(scan, 2 * n, label);
    }

    void TextFileArchive::AddFloatsToCheckSum(float* const* components, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            AddToCheckSum(CalculateCheckSum(*components[i]));
        }
    }

    void TextFileArchive::ReadColor(const char16_t* label, Color& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        ReadColorValue(text, label, value);
    }

    void TextFileArchive::ReadColorValue(const char* text, const char16_t* label, Color& value)
    {
        uint32_t packed = 0;
        TextLineScanner scan(text, ScanEnd(), true);
        scan.Hex(packed);
        CheckFields(scan, 1, label);
        if (scan.Fields() == 1)
        {
            value = Color::FromPacked(packed);
        }
        // Colours add nothing to the text form's checksum.
    }

    void TextFileArchive::ReadIntRect(const char16_t* label, Rectangle& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        // Stored as position and size; a number that is not there stays -1.
        int32_t n[4] = {-1, -1, -1, -1};
        TextLineScanner scan(text, ScanEnd(), true);
        scan.Literal('[').Int(n[0]).Space().Literal(',').Int(n[1]).Space().Literal(',').Int(n[2]).Space().Literal(',');
        scan.Int(n[3]).Space().Literal(']');
        CheckFields(scan, 4, label);
        value.left = n[0];
        value.top = n[1];
        value.right = int32_t(uint32_t(n[0]) + uint32_t(n[2]));
        value.bottom = int32_t(uint32_t(n[1]) + uint32_t(n[3]));
        AddToCheckSum(uint32_t(value.left) + uint32_t(value.top) + uint32_t(value.right) + uint32_t(value.bottom));
    }

    void TextFileArchive::ReadIntVector2(const char16_t* label, Point& value)
    {
        ReadIntPoint(label, value);
    }

    void TextFileArchive::ReadIntPoint(const char16_t* label, Point& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        TextLineScanner scan(text, ScanEnd(), true);
        scan.Literal('[').Int(value.x).Space().Literal(',').Int(value.y).Space().Literal(']');
        CheckFields(scan, 2, label);
        AddToCheckSum(uint32_t(value.x) + uint32_t(value.y));
    }

    void TextFileArchive::ReadVector4(const char16_t* label, Quaternion& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        float* const components[] = {&value.x, &value.y, &value.z, &value.w};
        ScanFloatRow(text, components, 4, label);
        AddFloatsToCheckSum(components, 4);
    }

    void TextFileArchive::ReadMatrix44(const char16_t* label, Matrix44& value)
    {
        if (!ReadLabelAlone(label))
        {
            return;
        }
        for (int row = 0; row < 4; ++row)
        {
            NextLine(label);
            float* const row4 = value.m_Elements[row];
            float* const components[] = {&row4[0], &row4[1], &row4[2], &row4[3]};
            ScanFloatRow(m_pLine, components, 4, label);
            AddFloatsToCheckSum(components, 4);
        }
    }

    void TextFileArchive::ReadMatrix33(const char16_t* label, Matrix33& value)
    {
        if (!ReadLabelAlone(label))
        {
            return;
        }
        for (int row = 0; row < 3; ++row)
        {
            NextLine(label);
            float* const row3 = value.m_Elements[row];
            float* const components[] = {&row3[0], &row3[1], &row3[2]};
            ScanFloatRow(m_pLine, components, 3, label);
            AddFloatsToCheckSum(components, 3);
        }
    }

    void TextFileArchive::ReadVector3(const char16_t* label, Vector3& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        ReadVector3Value(text, label, value);
    }

    void TextFileArchive::ReadVector3Value(const char* text, const char16_t* label, Vector3& value)
    {
        float* const components[] = {&value.x, &value.y, &value.z};
        ScanFloatRow(text, components, 3, label);
        AddFloatsToCheckSum(components, 3);
    }

    void TextFileArchive::ReadString(const char16_t* label, char16_t* buffer, int bufferSize)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr || !Verify(buffer != nullptr && bufferSize > 0))
        {
            return;
        }
        const char* end = LineEnd();
        const char* quote = static_cast<const char*>(std::memchr(text, '"', size_t(end - text)));
        if (quote == nullptr)
        {
            buffer[0] = 0;
            FailRead(label, u"Text FileArchive string without its opening double quote.");
            return;
        }
        // Characters up to the closing quote, cut to the buffer; a string
        // cannot hold a double quote.
        const char* p = quote + 1;
        int copied = 0;
        bool cut = false;
        bool hasNul = false;
        while (p < end && *p != '"')
        {
            char32_t codePoint;
            bool valid;
            const int length =
                Platform::DecodeUtf8(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end),
                                     codePoint, valid);
            if (codePoint == 0)
            {
                // It would end the string in memory: "a\0b" would be "a".
                hasNul = true;
                p += length;
                continue;
            }
            const int units = codePoint >= 0x10000 ? 2 : 1;
            if (copied + units > bufferSize - 1)
            {
                cut = true;
                break;
            }
            if (units == 2)
            {
                buffer[copied++] = char16_t(0xD800 + ((codePoint - 0x10000) >> 10));
                buffer[copied++] = char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
            }
            else
            {
                buffer[copied++] = char16_t(codePoint);
            }
            p += length;
        }
        buffer[copied] = 0;
        if (cut)
        {
            ReportText what;
            String::Format(what, u"Text FileArchive string longer than its %d characters.", bufferSize - 1);
            FailRead(label, what.Get());
            p = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        }
        if (p == nullptr || p == end || *p != '"')
        {
            FailRead(label, u"Text FileArchive string without its closing double quote.");
            return;
        }
        if (hasNul)
        {
            FailRead(label, u"Text FileArchive string holds a NUL character.");
        }
        else if (quote != text)
        {
            FailRead(label, u"Text FileArchive value has other text before its string.");
        }
        else
        {
            CheckValueEnd(p + 1, label);
        }
        // Strings add nothing to the text form's checksum.
    }

    void TextFileArchive::ReadBool(const char16_t* label, bool& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        const std::string_view rest(text, size_t(LineEnd() - text));
        const size_t isTrue = rest.find("TRUE");
        const size_t isFalse = isTrue == std::string_view::npos ? rest.find("FALSE") : std::string_view::npos;
        if (isTrue != std::string_view::npos)
        {
            value = true;
        }
        else if (isFalse != std::string_view::npos)
        {
            value = false;
        }
        else
        {
            FailRead(label, u"Text FileArchive could not read the value.");
        }
        // The word is the value: "NOT TRUE" or "TRUE?" is no bool.
        if (isTrue == 0)
        {
            CheckValueEnd(text + 4, label);
        }
        else if (isFalse == 0)
        {
            CheckValueEnd(text + 5, label);
        }
        else if (isTrue != std::string_view::npos || isFalse != std::string_view::npos)
        {
            FailRead(label, u"Text FileArchive value has other text before it.");
        }
        AddToCheckSum(value ? 1 : 0);
    }

    void TextFileArchive::ReadDouble(const char16_t* label, double& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        TextLineScanner scan(text, ScanEnd(), true);
        if (UsesExactFloats())
        {
            double rounded;
            int64_t bits = 0;
            scan.Double(rounded).Space().Literal("Bits=").Int64(bits);
            if (scan.Fields() == 2)
            {
                value = std::bit_cast<double>(bits);
            }
            CheckFields(scan, 2, label);
        }
        else
        {
            scan.Double(value);
            CheckFields(scan, 1, label);
        }
        AddToCheckSum(CalculateCheckSum(value));
    }

    void TextFileArchive::ReadFloat(const char16_t* label, float& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        ReadFloatValue(text, label, value);
    }

    void TextFileArchive::ReadFloatValue(const char* text, const char16_t* label, float& value)
    {
        TextLineScanner scan(text, ScanEnd(), true);
        if (UsesExactFloats())
        {
            float rounded;
            int32_t bits = 0;
            scan.Float(rounded).Space().Literal("Bits=").Int(bits);
            if (scan.Fields() == 2)
            {
                value = std::bit_cast<float>(bits);
            }
            CheckFields(scan, 2, label);
        }
        else
        {
            scan.Float(value);
            CheckFields(scan, 1, label);
        }
        AddToCheckSum(CalculateCheckSum(value));
    }

    void TextFileArchive::ReadInt(const char16_t* label, int& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        TextLineScanner scan(text, ScanEnd(), true);
        scan.Int(value);
        CheckFields(scan, 1, label);
        AddToCheckSum(uint32_t(value));
    }

    void TextFileArchive::ReadUnsignedInt(const char16_t* label, unsigned int& value)
    {
        const char* text = ReadLabel(label);
        if (text == nullptr)
        {
            return;
        }
        ReadUnsignedIntValue(text, label, value);
    }

    void TextFileArchive::ReadUnsignedIntValue(const char* text, const char16_t* label, unsigned int& value)
    {
        uint32_t stored = value;
        TextLineScanner scan(text, ScanEnd(), true);
        scan.Unsigned(stored);
        CheckFields(scan, 1, label);
        value = stored;
        AddToCheckSum(value);
    }

    void TextFileArchive::ReadSingleLine(const char16_t* label, SingleLineArchivable& value)
    {
        value.Read(label, *this);
    }

    void TextFileArchive::ReadObject(const char16_t* label, Archivable& value)
    {
        if (!ReadLabelAlone(label))
        {
            return;
        }
        value.Read(*this);
        // The object was found; a missing key inside it is its own report.
        SetValueMissing(false);
    }

    bool TextFileArchive::IsWholeItemTable(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count)
    {
        if (fields != m_WholeItemFields || count != m_WholeItemCount)
        {
            m_WholeItemFields = fields;
            m_WholeItemCount = count;
            m_WrittenLineTabs = -1;
            m_IsWholeItemTable = count <= MOST_WHOLE_FIELDS;
            for (int i = 0; i < count && m_IsWholeItemTable; ++i)
            {
                m_IsWholeItemTable = fields[i].length > 0 && fields[i].kind != ArchiveFixedField::Kind::Object;
            }
        }
        return m_IsWholeItemTable && item.length > 0;
    }

    void TextFileArchive::MakeWrittenLineStarts(const ArchiveFixedField* fields, int count, int tabs)
    {
        static_assert(MOST_WRITTEN_LINE_STARTS >= MOST_WHOLE_FIELDS);
        m_WrittenLineTabs = tabs;
        for (int i = 0; i < count; ++i)
        {
            WrittenLineStart& start = m_WrittenLineStarts[i];
            start = {{0, 0}, {0, 0}, 0};
            const int length = tabs + fields[i].length + 1;
            if (length > 16)
            {
                continue;
            }
            unsigned char text[16] = {};
            std::memset(text, '\t', size_t(tabs));
            std::memcpy(text + tabs, fields[i].bytes, size_t(fields[i].length));
            text[length - 1] = ' ';
            unsigned char mask[16] = {};
            std::memset(mask, 0xFF, size_t(length));
            std::memcpy(start.bytes, text, 16);
            std::memcpy(start.mask, mask, 16);
            start.length = length;
        }
    }

    bool TextFileArchive::ReadWrittenItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                          char* base)
    {
        if (m_CurrentLineUnread || m_pFile == nullptr || m_MissedLabelCount != 0 || UsesExactFloats() ||
            !IsWholeItemTable(item, fields, count))
        {
            return false;
        }
        // Every byte looked at lies in the plain bytes buffered: each line
        // looks at most WRITTEN_LINE_BYTES and a few bytes on from its start
        // before it is refused, and an accepted line is no longer than that.
        size_t available = 0;
        const char* const start = m_pFile->PeekBufferedPlainBytes(available);
        if (available < size_t(count + 1) * WRITTEN_LINE_BYTES + 16)
        {
            return false;
        }
        const bool crLf = m_pFile->GetTranslation() == FileTranslation::Text;
        // The item's key alone on its line.
        const char* after = AfterWrittenKey(item, start);
        const char* lineFeed = after != nullptr ? LineFeedAt(after, crLf) : nullptr;
        if (lineFeed == nullptr)
        {
            return false;
        }
        const int valueTabs = int(after - start) - item.length + 1;
        if (valueTabs != m_WrittenLineTabs)
        {
            MakeWrittenLineStarts(fields, count, valueTabs);
        }
        // Each value is stored as soon as it is read: where a later line
        // refuses this way, the line-by-line read stores the same values
        // again from the same lines before it reaches that line. The floats'
        // bits are kept for their checksums, four lanes at a time at the end.
        uint32_t floatBits[3 * MOST_WHOLE_FIELDS + 3];
        int floats = 0;
        uint32_t checkSum = 0;
        const char* line = lineFeed + 1;
        const char* lastLine = start;
        for (int i = 0; i < count; ++i)
        {
            const ArchiveFixedField& field = fields[i];
            const WrittenLineStart& lineStart = m_WrittenLineStarts[i];
            uint64_t words[2];
            std::memcpy(words, line, 16);
            const char* v;
            if (lineStart.length != 0 && (((words[0] ^ lineStart.bytes[0]) & lineStart.mask[0]) |
                                          ((words[1] ^ lineStart.bytes[1]) & lineStart.mask[1])) == 0)
            {
                v = line + lineStart.length;
            }
            else
            {
                v = AfterWrittenKey(field, line);
                if (v == nullptr || *v != ' ')
                {
                    return false;
                }
                ++v;
            }
            switch (field.kind)
            {
            case ArchiveFixedField::Kind::Vector3:
            {
                if (v[0] != '[' || v[1] != ' ')
                {
                    return false;
                }
                v += 2;
                float components[3];
                for (float& component : components)
                {
                    v = NumberText::ParseFixedFloat(v, component);
                    if (v == nullptr || *v != ' ')
                    {
                        return false;
                    }
                    ++v;
                }
                if (*v != ']')
                {
                    return false;
                }
                ++v;
                std::memcpy(base + field.offset, components, 12);
                std::memcpy(floatBits + floats, components, 12);
                floats += 3;
                break;
            }
            case ArchiveFixedField::Kind::Float:
                v = NumberText::ParseFixedFloat(v, *reinterpret_cast<float*>(base + field.offset));
                if (v == nullptr)
                {
                    return false;
                }
                std::memcpy(floatBits + floats, base + field.offset, 4);
                ++floats;
                break;
            case ArchiveFixedField::Kind::UnsignedInt:
            {
                uint32_t value;
                v = NumberText::ParseFixedUnsigned(v, value);
                if (v == nullptr)
                {
                    return false;
                }
                *reinterpret_cast<unsigned int*>(base + field.offset) = value;
                checkSum += value;
                break;
            }
            case ArchiveFixedField::Kind::Color:
            {
                // Colours add nothing to the text form's checksum.
                uint32_t packed;
                v = ParseWrittenHex(v, packed);
                if (v == nullptr)
                {
                    return false;
                }
                if (field.offset != ArchiveFixedField::DROPPED)
                {
                    *reinterpret_cast<Color*>(base + field.offset) = Color::FromPacked(packed);
                }
                break;
            }
            case ArchiveFixedField::Kind::Object:
                return false;
            }
            lineFeed = LineFeedAt(v, crLf);
            if (lineFeed == nullptr)
            {
                return false;
            }
            lastLine = line;
            line = lineFeed + 1;
        }
        // The lanes past the last float hold the bits of 0.0f: their sums,
        // the same for each, are taken off again once (the checksum is a
        // sum modulo 2^32).
        floatBits[floats] = floatBits[floats + 1] = floatBits[floats + 2] = 0;
        CheckSumLanes floatSums = {0, 0, 0, 0};
        int lanes = 0;
        for (; lanes < floats; lanes += 4)
        {
            CheckSumLanes bits;
            std::memcpy(&bits, floatBits + lanes, 16);
            floatSums += CalculateFloatCheckSums(bits);
        }
        constexpr float ZERO = 0.0f;
        checkSum += floatSums[0] + floatSums[1] + floatSums[2] + floatSums[3] -
                    uint32_t(lanes - floats) * CalculateCheckSum(ZERO);
        AddToCheckSum(checkSum);
        SetValueMissing(false);
        // The last line stays the current one, its CR LF turned into a line
        // feed as the file hands it out.
        m_LineNumber += count + 1;
        m_pLine = lastLine;
        m_LineBytes = int(lineFeed + 1 - lastLine) - (crLf && lineFeed[-1] == '\r' ? 1 : 0);
        m_pFile->TakeBufferedLines(size_t(lineFeed + 1 - start));
        return true;
    }

    void TextFileArchive::ReadFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                        void* record)
    {
        if (ReadWrittenItem(item, fields, count, static_cast<char*>(record)))
        {
            return;
        }
        // As ReadLabelAlone reads it.
        const char* itemText = ReadKnownLabel(item);
        if (itemText == nullptr || !CheckValueEnd(itemText, item.label))
        {
            return;
        }
        char* const base = static_cast<char*>(record);
        for (int i = 0; i < count; ++i)
        {
            const ArchiveFixedField& field = fields[i];
            if (!Verify(field.kind != ArchiveFixedField::Kind::Object))
            {
                continue;
            }
            NextLine(field.label);
            const char* p = m_pLine;
            while (*p == '\t')
            {
                ++p;
            }
            if (ReadWrittenValue(field, p, base))
            {
                continue;
            }
            const char* text = MatchKnownLabel(field, p);
            if (text == nullptr)
            {
                continue;
            }
            switch (field.kind)
            {
            case ArchiveFixedField::Kind::Vector3:
                ReadVector3Value(text, field.label, *reinterpret_cast<Vector3*>(base + field.offset));
                break;
            case ArchiveFixedField::Kind::Color:
                if (field.offset == ArchiveFixedField::DROPPED)
                {
                    Color dropped;
                    ReadColorValue(text, field.label, dropped);
                }
                else
                {
                    ReadColorValue(text, field.label, *reinterpret_cast<Color*>(base + field.offset));
                }
                break;
            case ArchiveFixedField::Kind::Float:
                ReadFloatValue(text, field.label, *reinterpret_cast<float*>(base + field.offset));
                break;
            case ArchiveFixedField::Kind::UnsignedInt:
                ReadUnsignedIntValue(text, field.label, *reinterpret_cast<unsigned int*>(base + field.offset));
                break;
            case ArchiveFixedField::Kind::Object:
                break;
            }
        }
        // The item was found; a missing key inside it is its own report.
        SetValueMissing(false);
    }

    // Writing ---------------------------------------------------------------

    TextLineBuilder TextFileArchive::BeginLine()
    {
        if (m_TabDepth <= 8)
        {
            // The usual depth: one store of eight tabs, not a memset call,
            // and the deeper ones out of this path, which every line takes.
            char* room = WriteRoom(size_t(8 + TextLineBuilder::MAX_BYTES));
            std::memcpy(room, "\t\t\t\t\t\t\t\t", 8);
            CommitWrite(room + m_TabDepth);
            return TextLineBuilder(room + m_TabDepth);
        }
        return BeginDeepLine();
    }

    TextLineBuilder TextFileArchive::BeginDeepLine()
    {
        constexpr int FEW_TABS = 64;
        if (m_TabDepth <= FEW_TABS)
        {
            char* room = WriteRoom(size_t(FEW_TABS + TextLineBuilder::MAX_BYTES));
            std::memset(room, '\t', size_t(m_TabDepth));
            CommitWrite(room + m_TabDepth);
            return TextLineBuilder(room + m_TabDepth);
        }
        for (int tabs = m_TabDepth; tabs > 0;)
        {
            const int chunk = tabs < 4096 ? tabs : 4096;
            char* room = WriteRoom(size_t(chunk));
            std::memset(room, '\t', size_t(chunk));
            CommitWrite(room + chunk);
            tabs -= chunk;
        }
        return TextLineBuilder(WriteRoom(TextLineBuilder::MAX_BYTES));
    }

    TextLineBuilder TextFileArchive::BeginValueLine(const char16_t* label)
    {
        TextLineBuilder line = BeginLine();
        line.Text(label);
        return line;
    }

    void TextFileArchive::EndLine(TextLineBuilder& line, const char16_t* label)
    {
        CommitWrite(line.End());
        if (line.WasCut())
        {
            // The reader's lines hold no more; what was cut is lost.
            ReportError(u"Text FileArchive line too long: more than %d characters; the write fails.\n\n"
                        u"File: %s\nLabel: %s\n",
                        TextLineBuilder::MAX_UNITS, ShownFileName().Get(),
                        label != nullptr ? label : u"");
            SetWriteFailed();
        }
    }

    int TextFileArchive::GetFloatRowRoom(int n) const
    {
        // Its numbers, spaces and brackets, and with exact floats the bits
        // after them (" Bits=[ ", " , " between, " ]").
        return 3 + n * (NumberText::MAX_FLOAT_LENGTH + 1) + 1 +
               (UsesExactFloats() ? 8 + n * (NumberText::MAX_INT_LENGTH + 3) + 2 : 0);
    }

    char* TextFileArchive::FormatFloatRow(char* out, const float* components, int n) const
    {
        const bool exact = UsesExactFloats();
        std::memcpy(out, " [ ", 3);
        out += 3;
        for (int i = 0; i < n; ++i)
        {
            out = exact ? NumberText::FormatFixed2(out, components[i]) : NumberText::FormatFloat(out, components[i]);
            *out++ = ' ';
        }
        *out++ = ']';
        if (exact)
        {
            std::memcpy(out, " Bits=[ ", 8);
            out += 8;
            for (int i = 0; i < n; ++i)
            {
                if (i > 0)
                {
                    std::memcpy(out, " , ", 3);
                    out += 3;
                }
                out = NumberText::FormatInt(out, FloatBits(components[i]));
            }
            std::memcpy(out, " ]", 2);
            out += 2;
        }
        return out;
    }

    void TextFileArchive::WriteFloatRowLine(const char16_t* label, const float* components, int n)
    {
        if (char* out = BeginPlainLine(label, GetFloatRowRoom(n)))
        {
            EndPlainLine(FormatFloatRow(out, components, n));
            return;
        }
        TextLineBuilder line = BeginValueLine(label);
        WriteFloatRow(line, components, n);
        EndLine(line, label);
    }

    void TextFileArchive::WriteFloatRow(TextLineBuilder& line, const float* components, int n)
    {
        const bool exact = UsesExactFloats();
        if (char* out = line.PlainRoom(GetFloatRowRoom(n)))
        {
            line.CommitPlain(FormatFloatRow(out, components, n));
            return;
        }
        // Near the line's limit: piece by piece, cut where it falls.
        line.Ascii(" [ ", 3);
        for (int i = 0; i < n; ++i)
        {
            if (exact)
            {
                line.Fixed(components[i], EXACT_FLOAT_DECIMALS);
            }
            else
            {
                line.Float(components[i]);
            }
            line.Ascii(' ');
        }
        line.Ascii(']');
        if (exact)
        {
            line.Ascii(" Bits=[ ", 8);
            for (int i = 0; i < n; ++i)
            {
                if (i > 0)
                {
                    line.Ascii(" , ", 3);
                }
                line.Int(FloatBits(components[i]));
            }
            line.Ascii(" ]", 2);
        }
    }

    TextLineBuilder TextFileArchive::BeginKeyLine(const ArchiveFixedField& key)
    {
        TextLineBuilder line = BeginLine();
        if (key.length > 0)
        {
            line.ShortKey(key.bytes, key.length);
        }
        else
        {
            line.Text(key.label);
        }
        return line;
    }

    bool TextFileArchive::WriteItemInPlace(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                           const char* base)
    {
        if (m_TabDepth > 6 || UsesExactFloats() || !IsWholeItemTable(item, fields, count))
        {
            return false;
        }
        char* const room = WriteRoom(size_t(count + 1) * WRITE_LINE_ROOM);
        char* out = room;
        // A line's tabs (one store of eight) and key (one of sixteen); what
        // follows overwrites the bytes past them.
        const auto beginLine = [&out](const ArchiveFixedField& key, int tabs) {
            std::memcpy(out, "\t\t\t\t\t\t\t\t", 8);
            out += tabs;
            std::memcpy(out, key.bytes, 16);
            out += key.length;
        };
        const auto endLine = [&out] {
            std::memcpy(out, "\r\n", 2);
            out += 2;
        };
        beginLine(item, m_TabDepth);
        endLine();
        for (int i = 0; i < count; ++i)
        {
            const ArchiveFixedField& field = fields[i];
            beginLine(field, m_TabDepth + 1);
            // Past the record for a dropped value, which is not looked at.
            const char* const value = base + (field.offset == ArchiveFixedField::DROPPED ? 0 : field.offset);
            switch (field.kind)
            {
            case ArchiveFixedField::Kind::Vector3:
            {
                float components[3];
                std::memcpy(components, value, 12);
                std::memcpy(out, " [ ", 3);
                out += 3;
                for (const float component : components)
                {
                    out = NumberText::FormatFloat(out, component);
                    *out++ = ' ';
                }
                *out++ = ']';
                break;
            }
            case ArchiveFixedField::Kind::Color:
            {
                // A dropped colour is written as a fresh one, whose bits are
                // worked out once.
                static const uint32_t s_FreshColor = Color().GetPacked();
                *out++ = ' ';
                out = NumberText::FormatHex(out, field.offset == ArchiveFixedField::DROPPED
                                                     ? s_FreshColor
                                                     : reinterpret_cast<const Color*>(value)->GetPacked());
                break;
            }
            case ArchiveFixedField::Kind::Float:
            {
                float number;
                std::memcpy(&number, value, 4);
                *out++ = ' ';
                out = NumberText::FormatFloat(out, number);
                break;
            }
            case ArchiveFixedField::Kind::UnsignedInt:
            {
                // Written as the signed number with the same bits: 4294967295 is -1.
                int32_t number;
                std::memcpy(&number, value, 4);
                *out++ = ' ';
                out = NumberText::FormatInt(out, number);
                break;
            }
            case ArchiveFixedField::Kind::Object:
                break;
            }
            endLine();
        }
        CommitWrite(out);
        return true;
    }

    void TextFileArchive::WriteFixedItem(const ArchiveFixedField& item, const ArchiveFixedField* fields, int count,
                                         const void* record)
    {
        if (WriteItemInPlace(item, fields, count, static_cast<const char*>(record)))
        {
            return;
        }
        TextLineBuilder itemLine = BeginKeyLine(item);
        EndLine(itemLine, item.label);
        ++m_TabDepth;
        WriteFixedFields(fields, count, record);
        EndBlock();
    }

    void TextFileArchive::WriteFixedFields(const ArchiveFixedField* fields, int count, const void* record)
    {
        const char* const base = static_cast<const char*>(record);
        for (int i = 0; i < count; ++i)
        {
            const ArchiveFixedField& field = fields[i];
            if (!Verify(field.kind != ArchiveFixedField::Kind::Object))
            {
                continue;
            }
            if (field.kind == ArchiveFixedField::Kind::Float)
            {
                const float value = *reinterpret_cast<const float*>(base + field.offset);
                if (field.length > 0 && m_TabDepth <= 8)
                {
                    WriteFloatLine(field.bytes, field.length, value);
                }
                else
                {
                    TextFileArchive::WriteFloat(field.label, value);
                }
                continue;
            }
            TextLineBuilder line = BeginKeyLine(field);
            switch (field.kind)
            {
            case ArchiveFixedField::Kind::Vector3:
                WriteVector3Value(line, *reinterpret_cast<const Vector3*>(base + field.offset));
                break;
            case ArchiveFixedField::Kind::Color:
                // A dropped colour is written as a fresh one.
                WriteColorValue(line, field.offset == ArchiveFixedField::DROPPED
                                          ? Color()
                                          : *reinterpret_cast<const Color*>(base + field.offset));
                break;
            case ArchiveFixedField::Kind::Float:
                WriteFloatValue(line, *reinterpret_cast<const float*>(base + field.offset));
                break;
            case ArchiveFixedField::Kind::UnsignedInt:
                WriteUnsignedIntValue(line, *reinterpret_cast<const unsigned int*>(base + field.offset));
                break;
            case ArchiveFixedField::Kind::Object:
                break;
            }
            EndLine(line, field.label);
        }
    }

    void TextFileArchive::WriteLabelLine(const char16_t* label)
    {
        if (char* end = BeginPlainLine(label, 0))
        {
            EndPlainLine(end);
        }
        else
        {
            TextLineBuilder line = BeginValueLine(label);
            EndLine(line, label);
        }
        ++m_TabDepth;
    }

    void TextFileArchive::EndBlock()
    {
        if (Verify(m_TabDepth > 0))
        {
            --m_TabDepth;
        }
    }

    void TextFileArchive::WriteColor(const char16_t* label, const Color& value)
    {
        if (char* out = BeginPlainLine(label, 1 + 8))
        {
            *out++ = ' ';
            EndPlainLine(NumberText::FormatHex(out, value.GetPacked()));
            return;
        }
        TextLineBuilder line = BeginValueLine(label);
        WriteColorValue(line, value);
        EndLine(line, label);
    }

    void TextFileArchive::WriteColorValue(TextLineBuilder& line, const Color& value)
    {
        line.Ascii(' ');
        line.Hex(value.GetPacked());
    }

    void TextFileArchive::WriteIntRect(const char16_t* label, const Rectangle& value)
    {
        // Position and size, not the right and bottom edges.
        const int32_t width = int32_t(uint32_t(value.right) - uint32_t(value.left));
        const int32_t height = int32_t(uint32_t(value.bottom) - uint32_t(value.top));
        // A mesh's index quadruples are one such line each.
        const auto writeValue = [&](char* out) {
            std::memcpy(out, " [ ", 3);
            out = NumberText::FormatInt(out + 3, value.left);
            std::memcpy(out, " , ", 3);
            out = NumberText::FormatInt(out + 3, value.top);
            std::memcpy(out, " , ", 3);
            out = NumberText::FormatInt(out + 3, width);
            std::memcpy(out, " , ", 3);
            out = NumberText::FormatInt(out + 3, height);
            std::memcpy(out, " ]", 2);
            return out + 2;
        };
        constexpr int VALUE_BYTES = 3 + 4 * NumberText::MAX_INT_LENGTH + 3 * 3 + 2;
        if (char* out = BeginPlainLine(label, VALUE_BYTES))
        {
            EndPlainLine(writeValue(out));
            return;
        }
        TextLineBuilder line = BeginValueLine(label);
        if (char* out = line.PlainRoom(VALUE_BYTES))
        {
            line.CommitPlain(writeValue(out));
            EndLine(line, label);
            return;
        }
        line.Ascii(" [ ", 3);
        line.Int(value.left);
        line.Ascii(" , ", 3);
        line.Int(value.top);
        line.Ascii(" , ", 3);
        line.Int(width);
        line.Ascii(" , ", 3);
        line.Int(height);
        line.Ascii(" ]", 2);
        EndLine(line, label);
    }

    void TextFileArchive::WriteIntVector2(const char16_t* label, const Point& value)
    {
        WriteIntPoint(label, value);
    }

    void TextFileArchive::WriteIntPoint(const char16_t* label, const Point& value)
    {
        TextLineBuilder line = BeginValueLine(label);
        line.Ascii(" [ ", 3);
        line.Int(value.x);
        line.Ascii(" , ", 3);
        line.Int(value.y);
        line.Ascii(" ]", 2);
        EndLine(line, label);
    }

    void TextFileArchive::WriteVector4(const char16_t* label, const Quaternion& value)
    {
        const float components[] = {value.x, value.y, value.z, value.w};
        WriteFloatRowLine(label, components, 4);
    }

    void TextFileArchive::WriteMatrix44(const char16_t* label, const Matrix44& value)
    {
        WriteLabelLine(label);
        for (int row = 0; row < 4; ++row)
        {
            TextLineBuilder line = BeginLine();
            const float* const row4 = value.m_Elements[row];
            const float components[] = {row4[0], row4[1], row4[2], row4[3]};
            WriteFloatRow(line, components, 4);
            EndLine(line, label);
        }
        EndBlock();
    }

    void TextFileArchive::WriteMatrix33(const char16_t* label, const Matrix33& value)
    {
        Verify(label != NULL);
        WriteLabelLine(label);
        for (int row = 0; row < 3; ++row)
        {
            TextLineBuilder line = BeginLine();
            const float* const row3 = value.m_Elements[row];
            const float components[] = {row3[0], row3[1], row3[2]};
            WriteFloatRow(line, components, 3);
            EndLine(line, label);
        }
        EndBlock();
    }

    void TextFileArchive::WriteVector3(const char16_t* label, const Vector3& value)
    {
        const float components[] = {value.x, value.y, value.z};
        WriteFloatRowLine(label, components, 3);
    }

    void TextFileArchive::WriteVector3Value(TextLineBuilder& line, const Vector3& value)
    {
        const float components[] = {value.x, value.y, value.z};
        WriteFloatRow(line, components, 3);
    }

    int TextFileArchive::s_NotStorableCount = 0;

    void TextFileArchive::WriteString(const char16_t* label, const char16_t* value)
    {
        TextLineBuilder line = BeginValueLine(label);
        line.Ascii(' ');
        const bool faithful = line.QuotedText(value != nullptr ? value : u"");
        EndLine(line, label);
        if (!faithful)
        {
            // Written as it stands, the text would end the string early or
            // split the line, and every later value would misread. The fault
            // is the value's, so the report names the value.
            const char16_t* text = value != nullptr ? value : u"";
            FixedString<64> shown;
            const int length = String::GetLength(text);
            String::CopySubString(0, shown, length < shown.CAPACITY - 1 ? length : shown.CAPACITY - 1, text);
            ReportError(u"Text FileArchive cannot store the string value of this label: it holds a double quote, a "
                        u"line break or a broken surrogate pair; the write fails.\n\nLabel: %s\nValue: %s\n"
                        u"Writing: %s\n",
                        label != nullptr ? label : u"", shown.Get(),
                        ShownFileName().Get());
            ++s_NotStorableCount;
            SetWriteFailed();
        }
    }

    void TextFileArchive::WriteBool(const char16_t* label, const bool& value)
    {
        if (char* out = BeginPlainLine(label, 6))
        {
            if (value)
            {
                std::memcpy(out, " TRUE", 5);
                EndPlainLine(out + 5);
            }
            else
            {
                std::memcpy(out, " FALSE", 6);
                EndPlainLine(out + 6);
            }
            return;
        }
        TextLineBuilder line = BeginValueLine(label);
        if (value)
        {
            line.Ascii(" TRUE", 5);
        }
        else
        {
            line.Ascii(" FALSE", 6);
        }
        EndLine(line, label);
    }

    void TextFileArchive::WriteDouble(const char16_t* label, const double& value)
    {
        TextLineBuilder line = BeginValueLine(label);
        line.Ascii(' ');
        if (UsesExactFloats())
        {
            line.Fixed(value, EXACT_FLOAT_DECIMALS);
            line.Ascii(" Bits=", 6);
            line.Int64(DoubleBits(value));
        }
        else
        {
            line.Double(value);
        }
        EndLine(line, label);
    }

    void TextFileArchive::WriteFloat(const char16_t* label, const float& value)
    {
        if (char* out = BeginPlainLine(label, FLOAT_VALUE_ROOM))
        {
            EndPlainLine(FormatFloatValue(out, value));
            return;
        }
        TextLineBuilder line = BeginValueLine(label);
        WriteFloatValue(line, value);
        EndLine(line, label);
    }

    char* TextFileArchive::FormatFloatValue(char* out, float value) const
    {
        if (!UsesExactFloats())
        {
            *out++ = ' ';
            return NumberText::FormatFloat(out, value);
        }
        const int32_t bits = FloatBits(value);
        // Most floats of a saved game are +0 (a player's empty fleet sums):
        // their whole text at once.
        if (bits == 0)
        {
            std::memcpy(out, " 0.00 Bits=0", 12);
            return out + 12;
        }
        *out++ = ' ';
        out = NumberText::FormatFixed2(out, value);
        std::memcpy(out, " Bits=", 6);
        return NumberText::FormatInt(out + 6, bits);
    }

    void TextFileArchive::WriteFloatLine(const uint64_t (&key)[2], int length, float value)
    {
        char* out = WriteRoom(size_t(8 + 16 + FLOAT_VALUE_ROOM + 2));
        std::memcpy(out, "\t\t\t\t\t\t\t\t", 8);
        out += m_TabDepth;
        std::memcpy(out, key, 16);
        out = FormatFloatValue(out + length, value);
        std::memcpy(out, "\r\n", 2);
        CommitWrite(out + 2);
    }

    void TextFileArchive::WriteFloatValue(TextLineBuilder& line, float value)
    {
        if (char* room = line.PlainRoom(FLOAT_VALUE_ROOM))
        {
            line.CommitPlain(FormatFloatValue(room, value));
            return;
        }
        // Near the line's limit: piece by piece, cut where it falls.
        line.Ascii(' ');
        if (UsesExactFloats())
        {
            line.Fixed(value, EXACT_FLOAT_DECIMALS);
            line.Ascii(" Bits=", 6);
            line.Int(FloatBits(value));
        }
        else
        {
            line.Float(value);
        }
    }

    bool TextFileArchive::GetShortKeyBytes(const char16_t* label, uint64_t (&key)[2], int& length)
    {
        if (label == nullptr)
        {
            return false;
        }
        key[0] = key[1] = 0;
        length = 0;
        for (; length < 16; ++length)
        {
            const char16_t unit = label[length];
            if (char16_t(unit - 1) >= 0x7F)
            {
                break;
            }
            key[length / 8] |= uint64_t(unit) << (8 * (length % 8));
        }
        return label[length] == 0;
    }

    void TextFileArchive::WriteIntLine(const uint64_t (&key)[2], int length, int32_t value)
    {
        char* out = WriteRoom(size_t(8 + 16 + 1 + NumberText::MAX_INT_LENGTH + 2));
        std::memcpy(out, "\t\t\t\t\t\t\t\t", 8);
        out += m_TabDepth;
        std::memcpy(out, key, 16);
        out += length;
        *out++ = ' ';
        out = NumberText::FormatInt(out, value);
        std::memcpy(out, "\r\n", 2);
        CommitWrite(out + 2);
    }

    char* TextFileArchive::BeginPlainLine(const char16_t* label, int valueRoom)
    {
        if (m_TabDepth > 8 || label == nullptr)
        {
            return nullptr;
        }
        // Room for the longest plain key whatever this one's length: a key
        // is converted once, straight into the buffer, not measured first.
        char* const room = WriteRoom(size_t(8 + PLAIN_KEY_UNITS + valueRoom + 2));
        std::memcpy(room, "\t\t\t\t\t\t\t\t", 8);
        char* const out = room + m_TabDepth;
        // The units the builder's Text copies as they are; it stops at the
        // terminator too.
        const auto isPlain = [](char16_t unit) { return char16_t(unit - 1) < 0x7F; };
        int n = 0;
        bool stopped = false;
        while (!stopped && n < PLAIN_KEY_UNITS)
        {
            // Sixteen units a round, unrolled, without a bound check per unit.
            int k = 0;
#pragma GCC unroll 16
            for (; k < 16; ++k)
            {
                const char16_t unit = label[n + k];
                if (!isPlain(unit))
                {
                    break;
                }
                out[n + k] = char(unit);
            }
            n += k;
            stopped = k < 16;
        }
        // Nothing is committed: a key that is not plain leaves the buffer as
        // it was.
        return label[n] == 0 ? out + n : nullptr;
    }

    void TextFileArchive::EndPlainLine(char* end)
    {
        std::memcpy(end, "\r\n", 2);
        CommitWrite(end + 2);
    }

    bool TextFileArchive::WriteIntLineInPlace(const char16_t* label, int32_t value)
    {
        char* const out = BeginPlainLine(label, 1 + NumberText::MAX_INT_LENGTH);
        if (out == nullptr)
        {
            return false;
        }
        *out = ' ';
        EndPlainLine(NumberText::FormatInt(out + 1, value));
        return true;
    }

    void TextFileArchive::WriteUnsignedInts(const char16_t* key, const int* values, int count)
    {
        uint64_t keyBytes[2];
        int length;
        if (m_TabDepth > 8 || !GetShortKeyBytes(key, keyBytes, length))
        {
            FileArchive::WriteUnsignedInts(key, values, count);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            WriteIntLine(keyBytes, length, values[i]);
        }
    }

    void TextFileArchive::WriteInt(const char16_t* label, const int& value)
    {
        if (WriteIntLineInPlace(label, value))
        {
            return;
        }
        TextLineBuilder line = BeginValueLine(label);
        line.Ascii(' ');
        line.Int(value);
        EndLine(line, label);
    }

    void TextFileArchive::WriteUnsignedInt(const char16_t* label, const unsigned int& value)
    {
        // Written as the signed number with the same bits, as below.
        if (WriteIntLineInPlace(label, int32_t(value)))
        {
            return;
        }
        TextLineBuilder line = BeginValueLine(label);
        WriteUnsignedIntValue(line, value);
        EndLine(line, label);
    }

    void TextFileArchive::WriteUnsignedIntValue(TextLineBuilder& line, unsigned int value)
    {
        // Written as the signed number with the same bits: 4294967295 is -1.
        line.Ascii(' ');
        line.Int(int32_t(value));
    }

    void TextFileArchive::WriteSingleLine(const char16_t* label, SingleLineArchivable& value)
    {
        value.Write(label, *this);
    }

    void TextFileArchive::WriteObject(const char16_t* label, Archivable& value)
    {
        WriteLabelLine(label);
        value.Write(*this);
        EndBlock();
    }

    bool TextFileArchive::HasUnreadInput()
    {
        // A line put back past the end of the file is the last one, read before.
        if (m_CurrentLineUnread && !m_AtEnd)
        {
            return true;
        }
        m_CurrentLineUnread = false;
        const int lineNumber = m_LineNumber;
        NextLine(nullptr);
        return m_LineNumber != lineNumber;
    }

    bool TextFileArchive::FinishRead()
    {
        if (HasReadFailed())
        {
            m_MissedLabels.clear();
            m_MissedLabelCount = 0;
            return false;
        }
        if (m_MissedLabelCount > 0 && !m_AtEnd)
        {
            // The line that the keys stopped matching at; the first of them
            // is most likely the one it was meant for.
            FailRead(m_MissedLabels[0].c_str(),
                     u"Text FileArchive line never read: the keys stopped matching the file here.");
            return false;
        }
        if (m_MissedLabelCount > 1 && m_AtEnd)
        {
            // Keys went on past the last line: the file was cut.
            FailRead(m_MissedLabels[0].c_str(), u"Text FileArchive file ends before this label.");
            return false;
        }
        // A key missing at the very end is one missing key.
        DeliverMissedLabels();
        m_CurrentLineUnread = false;
        while (!HasReadFailed())
        {
            const int lineNumber = m_LineNumber;
            NextLine(nullptr);
            if (m_LineNumber == lineNumber)
            {
                break;
            }
            if (!IsBlankLine())
            {
                FailRead(nullptr, u"Text FileArchive line never read: it comes after everything that was read.");
            }
        }
        return !HasReadFailed();
    }

    void TextFileArchive::DeliverHeldReports()
    {
        DeliverMissedLabels();
        if (!HasReadFailed())
        {
            for (const std::u16string& report : m_HeldValueReports)
            {
                ReportErrorText(report.c_str());
            }
        }
        m_HeldValueReports.clear();
    }

    bool TextFileArchive::HoldsLaterValue(const char16_t* label)
    {
        // After a failure too: the reads go on in step, quietly.
        if (m_pFile == nullptr)
        {
            return false;
        }
        NextLine(label);
        if (m_AtEnd)
        {
            // The line held is the last one, read already.
            return false;
        }
        // The next line's key, compared without a report: a file written
        // before the value existed simply goes on with the next key.
        const char* p = m_pLine;
        const char* end = LineEnd();
        while (p < end && (*p == '\t' || NumberText::IsSpace(*p)))
        {
            ++p;
        }
        const char16_t* l = label != nullptr ? label : u"";
        const bool hasKey = *l != 0;
        while (*l != 0 && *l < 0x80 && p < end && *p == char(*l))
        {
            ++p;
            ++l;
        }
        UnreadLine();
        return hasKey && *l == 0 && (p >= end || NumberText::IsSpace(*p));
    }

    int64_t TextFileArchive::GetMaxItemsLeft(int, int smallestItemLines, int firstLineBytes)
    {
        if (m_pFile == nullptr)
        {
            return 0;
        }
        // A line put back is still to come (past the end of the file it is
        // the last line, served again, and holds nothing more).
        const int64_t bytes = m_pFile->GetRemainingBytes() + (m_CurrentLineUnread && !m_AtEnd ? m_LineBytes : 0);
        const int64_t lines = smallestItemLines > 1 ? smallestItemLines : 1;
        const int64_t itemBytes = (firstLineBytes > 1 ? firstLineBytes : 1) + 1 + (lines - 1) * 2;
        return bytes / itemBytes;
    }
}
