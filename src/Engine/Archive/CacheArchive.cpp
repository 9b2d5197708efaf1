/*
 * Records a tree of labelled values to a binary file and later plays it back into another archive
 * by making the same kind of write calls on it. Each write call appends one entry: a tag, the
 * label, then a payload whose form the tag alone fixes, so writer and replayer must agree byte for
 * byte. Recording runs from Open through the write calls to Close, which ends the top level.
 * Replay reads entries in a loop; for an object it hands the destination a node whose Write
 * continues the same loop one level down, all levels sharing one file position and one failure
 * flag.
 */
#include "Engine/Archive/CacheArchive.h"

#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

#include <bit>

namespace Kvar
{
    // Values are copied as they are in memory; the cache form is little-endian.
    static_assert(std::endian::native == std::endian::little, "the cache archive form is little-endian");

    using CacheText = FixedString<CacheArchive::MAX_TEXT_LENGTH + 1>;

    // Shared by every level of one replay: the first failure ends them all.
    struct CacheArchive::ArchivableNode::ReplayState
    {
        // Opened and closed by Replay; the levels only move its position forward.
        File* file = nullptr;
        // Objects entered and not yet left: 0 while the top level's entries are read.
        int depth = 0;
        // Never cleared once set. ReadRaw then refuses to read and every level's loop stops, so
        // the recursion unwinds without touching the file again.
        bool failed = false;
        // A string value lives only for the one write it is passed to.
        CacheText value;
    };

    namespace
    {
        using ReplayState = CacheArchive::ArchivableNode::ReplayState;
        using Tag = CacheArchive::Tag;

        // The file's next count bytes; false when it ends first (reported once
        // for the whole replay, as the binary form reports a short value).
        bool ReadRaw(ReplayState& state, void* destination, size_t count)
        {
            // After a short read or a bad tag the position no longer marks the start of an entry,
            // so anything read from here on would be taken for something it is not.
            if (state.failed)
            {
                return false;
            }
            if (state.file->Read(destination, count) == count)
            {
                return true;
            }
            ReportText shown;
            Platform::ShowPath(state.file->GetName().Get(), shown);
            ReportError(u"Failed to Read File '%s'. desired read bytes = %d, actual read bytes = %d.\n", shown, 1, 0);
            state.failed = true;
            return false;
        }

        // The size read is the size of T, so T must be as wide as what the recording side wrote
        // for the same tag: 4 bytes for a float, 8 for a double, 1 for a bool's byte.
        template <class T>
        bool ReadValue(ReplayState& state, T& value)
        {
            return ReadRaw(state, &value, sizeof(T));
        }

        // A label or string: its count, then count + 1 units. At most
        // MAX_TEXT_LENGTH units are kept; the others are passed over, so a
        // damaged count never writes past the buffer and never reads further
        // than the file.
        bool ReadText(ReplayState& state, CacheText& text)
        {
            // A count of 0 is still followed by one unit, the terminator, so an empty text takes 4
            // + 2 = 6 bytes.
            uint32_t count = 0;
            if (!ReadValue(state, count))
            {
                return false;
            }
            const uint32_t kept = count <= uint32_t(CacheArchive::MAX_TEXT_LENGTH) ? count : CacheArchive::MAX_TEXT_LENGTH;
            // A count that is too large is reported here but does not end the replay: the text
            // goes on cut, and the position stays right because the surplus is passed over below.
            VerifyText(count == kept, u"length <= MAX_TEXT_LENGTH");
            char16_t* buffer = text.GetData();
            if (!ReadRaw(state, buffer, size_t(kept) * 2))
            {
                return false;
            }
            // The terminator is set here and not taken from the file: in a cut text the unit after
            // the last one kept is more text, not zero.
            buffer[kept] = 0;
            // With a count of 300, 255 units are kept and 45 + 1 = 46 remain to be passed over;
            // with a count of 10, only the terminator remains.
            uint64_t rest = uint64_t(count - kept) + 1; // the terminator too
            char16_t scratch[256];
            while (rest > 0)
            {
                // A very large count is worked off in steps of 256 units, and the first step that
                // meets the end of the file fails the replay and ends the loop.
                const size_t chunk = rest < 256 ? size_t(rest) : 256;
                if (!ReadRaw(state, scratch, chunk * 2))
                {
                    return false;
                }
                rest -= chunk;
            }
            return true;
        }

        // Taking the array by reference keeps its length in the type, so sizeof covers all the
        // elements: float[3] reads 12 bytes. A plain pointer parameter would give the size of the
        // pointer.
        template <size_t N>
        bool ReadFloats(ReplayState& state, float (&values)[N])
        {
            return ReadRaw(state, values, sizeof(values));
        }

        template <size_t N>
        bool ReadInts(ReplayState& state, int (&values)[N])
        {
            return ReadRaw(state, values, sizeof(values));
        }

        // The entries up to the end of the present level into the destination;
        // with no destination they are passed over.
        void ReplayEntries(ReplayState& state, Archive* destination)
        {
            while (!state.failed)
            {
                uint32_t tag = 0;
                // An end tag carries no label, so it has to be recognised before ReadText runs.
                // Both ways out return alike; the caller tells a finished level from a failed one
                // by state.failed.
                if (!ReadValue(state, tag) || tag == uint32_t(Tag::ObjectEnd))
                {
                    return;
                }
                // An unknown tag: what follows cannot be framed any more.
                if (!VerifyText(tag <= uint32_t(Tag::Color), u"false"))
                {
                    state.failed = true;
                    return;
                }
                // Each level has its own label, since the destination may still be using an
                // object's name while the entries inside that object are replayed. A string value
                // is handed on before the next read, so one buffer in the state serves all levels.
                CacheText label;
                if (!ReadText(state, label))
                {
                    return;
                }
                const char16_t* name = label.Get();
                switch (Tag(tag))
                {
                case Tag::ObjectBegin:
                {
                    // Each nested object adds stack frames for this function and the destination's
                    // WriteObject. The limit keeps a damaged file full of begin tags from
                    // exhausting the stack.
                    if (!VerifyText(state.depth < CacheArchive::MAX_DEPTH, u"depth < MAX_DEPTH"))
                    {
                        state.failed = true;
                        return;
                    }
                    ++state.depth;
                    CacheArchive::ArchivableNode node(state);
                    if (destination != nullptr)
                    {
                        // The destination is expected to call node.Write from here, which reads
                        // the object's entries through its end tag. The loop then goes on with the
                        // entry after the object.
                        destination->WriteObject(name, node);
                    }
                    // A destination that did not write the object leaves its
                    // entries unread: pass over them to stay framed.
                    if (!node.WasWritten())
                    {
                        // This call consumes the object's entries and its end tag. Without it the
                        // object's entries would be replayed as if they belonged to the enclosing
                        // level, and its end tag would end that level early.
                        ReplayEntries(state, nullptr);
                    }
                    --state.depth;
                    break;
                }
                case Tag::ObjectEnd:
                    break;
                case Tag::UnsignedInt:
                {
                    unsigned int value = 0;
                    // The read stands first in the condition so that the payload is consumed even
                    // when there is no destination. The other cases keep the same order for the
                    // same reason.
                    if (ReadValue(state, value) && destination != nullptr)
                    {
                        destination->WriteUnsignedInt(name, value);
                    }
                    break;
                }
                case Tag::Int:
                {
                    int value = 0;
                    if (ReadValue(state, value) && destination != nullptr)
                    {
                        destination->WriteInt(name, value);
                    }
                    break;
                }
                case Tag::Float:
                {
                    float value = 0.0f;
                    if (ReadValue(state, value) && destination != nullptr)
                    {
                        destination->WriteFloat(name, value);
                    }
                    break;
                }
                case Tag::Double:
                {
                    double value = 0.0;
                    if (ReadValue(state, value) && destination != nullptr)
                    {
                        destination->WriteDouble(name, value);
                    }
                    break;
                }
                case Tag::Bool:
                {
                    // Read as a byte and then compared, because a stored byte other than 0 or 1
                    // placed directly in a bool would not be a valid bool.
                    unsigned char byte = 0;
                    if (ReadValue(state, byte) && destination != nullptr)
                    {
                        const bool value = byte != 0;
                        destination->WriteBool(name, value);
                    }
                    break;
                }
                case Tag::String:
                    if (ReadText(state, state.value) && destination != nullptr)
                    {
                        destination->WriteString(name, state.value.Get());
                    }
                    break;
                case Tag::Vector3:
                {
                    float c[3];
                    if (ReadFloats(state, c) && destination != nullptr)
                    {
                        destination->WriteVector3(name, Vector3(c[0], c[1], c[2]));
                    }
                    break;
                }
                case Tag::Matrix33:
                {
                    float c[9];
                    if (ReadFloats(state, c) && destination != nullptr)
                    {
                        destination->WriteMatrix33(name, Matrix33(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]));
                    }
                    break;
                }
                case Tag::Matrix44:
                {
                    float c[16];
                    if (ReadFloats(state, c) && destination != nullptr)
                    {
                        Matrix44 value;
                        for (int i = 0; i < 16; ++i)
                        {
                            // Sixteen floats, row index first, as WriteMatrix44 stores them: i = 6
                            // goes to m_Elements[1][2].
                            value.m_Elements[i / 4][i % 4] = c[i];
                        }
                        destination->WriteMatrix44(name, value);
                    }
                    break;
                }
                case Tag::Vector4:
                {
                    float c[4];
                    if (ReadFloats(state, c) && destination != nullptr)
                    {
                        destination->WriteVector4(name, Quaternion(c[0], c[1], c[2], c[3]));
                    }
                    break;
                }
                case Tag::IntPoint:
                {
                    int c[2];
                    if (ReadInts(state, c) && destination != nullptr)
                    {
                        // Same payload as IntVector2; only the tag tells which of the two write
                        // methods the destination must receive.
                        destination->WriteIntPoint(name, Point(c[0], c[1]));
                    }
                    break;
                }
                case Tag::IntVector2:
                {
                    int c[2];
                    if (ReadInts(state, c) && destination != nullptr)
                    {
                        destination->WriteIntVector2(name, Point(c[0], c[1]));
                    }
                    break;
                }
                case Tag::IntRect:
                {
                    int c[4];
                    if (ReadInts(state, c) && destination != nullptr)
                    {
                        destination->WriteIntRect(name, Rectangle(c[0], c[1], c[2], c[3]));
                    }
                    break;
                }
                case Tag::Color:
                {
                    float c[4];
                    if (ReadFloats(state, c) && destination != nullptr)
                    {
                        destination->WriteColor(name, Color(c[0], c[1], c[2], c[3]));
                    }
                    break;
                }
                }
            }
        }
    }

    // Replaying

    void CacheArchive::ArchivableNode::Read(Archive&)
    {
        // A node only passes recorded entries on; it has no place to keep entries read from an
        // archive.
        VerifyText(false, u"false");
    }

    // Called back by the destination's WriteObject. The file then stands just after the object's
    // label, and on success it is left just after the object's end tag.
    void CacheArchive::ArchivableNode::Write(Archive& archive)
    {
        // The entries can be replayed once: the file has moved past them.
        if (!VerifyText(!m_WasWritten, u"false"))
        {
            return;
        }
        // Set before the entries are read, so that ReplayEntries does not pass over a second set
        // of entries, which would be those of the enclosing level.
        m_WasWritten = true;
        ReplayEntries(*m_pState, &archive);
    }

    // Returns false when the file does not open or the replay fails part-way. Entries read before
    // the failure have already reached the destination and are not taken back. The destination's
    // own write failures are not part of the result.
    bool CacheArchive::Replay(const char16_t* fileName, Archive& destination)
    {
        File* file = g_FileSystem.Open(fileName, FileAccess::Read, FileTranslation::Binary);
        if (!VerifyText(file != NULL, u"file != 0"))
        {
            return false;
        }
        // Every node made during the replay refers to this one state, so it has to outlive the
        // whole ReplayEntries call.
        ArchivableNode::ReplayState state;
        state.file = file;
        ReplayEntries(state, &destination);
        g_FileSystem.Close(file);
        return !state.failed;
    }

    // Recording

    CacheArchive::~CacheArchive()
    {
        if (!VerifyText(writeFile == NULL, u"writeFile == NULL"))
        {
            // Close still writes the final end tag, so a capture left open is finished before the
            // object goes away.
            Close();
        }
    }

    bool CacheArchive::Open(const char16_t* fileName)
    {
        // Refused before anything changes, so a second Open leaves the running capture and its
        // failed state as they were.
        if (!VerifyText(writeFile == NULL, u"writeFile == NULL"))
        {
            return false;
        }
        // A capture left read-only by an earlier run could not be replaced.
        if (g_FileSystem.DoesFileExist(fileName))
        {
            g_FileSystem.SetFileReadOnly(fileName, false);
        }
        // A failure from an earlier capture would otherwise make Close report this one as failed,
        // and would silence its first write error.
        ClearFailedStates();
        m_WriteErrorReported = false;
        writeFile = g_FileSystem.Open(fileName, FileAccess::Write, FileTranslation::Binary);
        // When the open fails, writeFile stays null, and each later entry is refused by BeginEntry
        // and sets the write-failed state.
        return writeFile != nullptr;
    }

    bool CacheArchive::Close()
    {
        if (!VerifyText(writeFile != NULL, u"writeFile != NULL"))
        {
            return false;
        }
        // Ends the top level as an end tag ends an object. Without it a replay would look for one
        // more entry, meet the end of the file and fail.
        const uint32_t tag = uint32_t(Tag::ObjectEnd);
        WriteRaw(&tag, sizeof(tag));
        // Flushed while the result can still be checked, so that an error in writing out buffered
        // bytes counts in the value returned.
        if (!writeFile->Flush())
        {
            ReportWriteError();
        }
        g_FileSystem.Close(writeFile);
        writeFile = nullptr;
        // False if anything failed since Open, including a text that was cut, not just the last
        // write.
        return !HasWriteFailed();
    }

    void CacheArchive::ReportWriteError()
    {
        // A full disk fails every later write too: one report says it.
        if (!m_WriteErrorReported)
        {
            VerifyText(false, u"fileWriteResult == count");
            m_WriteErrorReported = true;
        }
        SetWriteFailed();
    }

    // Needs an open file. A short write does not stop the recording: later entries are still
    // attempted, and the failure shows in the write-failed state.
    void CacheArchive::WriteRaw(const void* bytes, size_t count)
    {
        if (writeFile->Write(bytes, count) != count)
        {
            ReportWriteError();
        }
    }

    void CacheArchive::WriteText(const char16_t* text)
    {
        // The replay keeps 255 units: a longer text is cut here, where it is
        // known (the copy reports it).
        const char16_t* source = text != nullptr ? text : u"";
        // A null text is stored as an empty one, so a replay cannot tell the two apart.
        const CacheText kept(source);
        const int length = kept.GetLength();
        // The copy ends where the source does unless it was cut. For 300 units the copy holds 255
        // and source[255] is not zero; for exactly 255 units source[255] is the terminator and
        // nothing failed.
        if (source[length] != 0)
        {
            SetWriteFailed();
        }
        const uint32_t count = uint32_t(length);
        WriteRaw(&count, sizeof(count));
        // The terminator is written but not counted; ReadText relies on it by passing over one
        // unit more than the count.
        WriteRaw(kept.Get(), size_t(length + 1) * 2);
    }

    // On true the caller must write the payload next, in exactly the form ReplayEntries reads for
    // this tag. No payload size is stored, so one byte too many or too few misplaces every entry
    // after it.
    bool CacheArchive::BeginEntry(Tag tag, const char16_t* label)
    {
        if (!VerifyText(writeFile != NULL, u"writeFile != NULL"))
        {
            SetWriteFailed();
            return false;
        }
        const uint32_t value = uint32_t(tag);
        WriteRaw(&value, sizeof(value));
        WriteText(label);
        return true;
    }

    // An array argument keeps its array type through the reference, so sizeof(payload) is the
    // whole array: four floats give 16 bytes. A bool labelled "on" takes 4 for the tag, 4 for the
    // count, 6 for the label with its terminator and 1 for the value, 15 bytes in all.
    template <class T>
    void CacheArchive::WriteEntry(Tag tag, const char16_t* label, const T& payload)
    {
        if (BeginEntry(tag, label))
        {
            WriteRaw(&payload, sizeof(payload));
        }
    }

    // The bit count is not kept. A value written in 5 bits is stored in 32 and replayed through
    // WriteUnsignedInt, so a bit-stream destination spends 32 bits on it.
    void CacheArchive::WriteBits(const char16_t* label, const unsigned int& value, int)
    {
        WriteEntry(Tag::UnsignedInt, label, value);
    }

    void CacheArchive::WriteColor(const char16_t* label, const Color& value)
    {
        // Components are copied into an array in a fixed order, so the file does not depend on how
        // the class lays out its members. The order has to match the constructor call in
        // ReplayEntries; the other compound values work the same way.
        const float payload[] = {value.r, value.g, value.b, value.a};
        WriteEntry(Tag::Color, label, payload);
    }

    void CacheArchive::WriteIntRect(const char16_t* label, const Rectangle& value)
    {
        const int payload[] = {value.left, value.top, value.right, value.bottom};
        WriteEntry(Tag::IntRect, label, payload);
    }

    void CacheArchive::WriteIntVector2(const char16_t* label, const Point& value)
    {
        const int payload[] = {value.x, value.y};
        WriteEntry(Tag::IntVector2, label, payload);
    }

    void CacheArchive::WriteIntPoint(const char16_t* label, const Point& value)
    {
        const int payload[] = {value.x, value.y};
        WriteEntry(Tag::IntPoint, label, payload);
    }

    void CacheArchive::WriteVector4(const char16_t* label, const Quaternion& value)
    {
        const float payload[] = {value.x, value.y, value.z, value.w};
        WriteEntry(Tag::Vector4, label, payload);
    }

    void CacheArchive::WriteMatrix44(const char16_t* label, const Matrix44& value)
    {
        float payload[16];
        for (int i = 0; i < 16; ++i)
        {
            // Row index first: i = 6 takes m_Elements[1][2]. Replay undoes it with the same
            // division and remainder.
            payload[i] = value.m_Elements[i / 4][i % 4];
        }
        WriteEntry(Tag::Matrix44, label, payload);
    }

    void CacheArchive::WriteMatrix33(const char16_t* label, const Matrix33& value)
    {
        float payload[9];
        for (int i = 0; i < 9; ++i)
        {
            // Rows of three here: i = 5 takes m_Elements[1][2]. Replay passes the nine floats to
            // the constructor in this order.
            payload[i] = value.m_Elements[i / 3][i % 3];
        }
        WriteEntry(Tag::Matrix33, label, payload);
    }

    void CacheArchive::WriteVector3(const char16_t* label, const Vector3& value)
    {
        const float payload[] = {value.x, value.y, value.z};
        WriteEntry(Tag::Vector3, label, payload);
    }

    void CacheArchive::WriteString(const char16_t* label, const char16_t* value)
    {
        // The payload varies in length, so it goes through WriteText, with its own count and the
        // same limit as a label.
        if (BeginEntry(Tag::String, label))
        {
            WriteText(value);
        }
    }

    void CacheArchive::WriteBool(const char16_t* label, const bool& value)
    {
        // Stored as exactly one byte, which is what replay reads back, whatever size a bool has.
        const unsigned char payload = value ? 1 : 0;
        WriteEntry(Tag::Bool, label, payload);
    }

    void CacheArchive::WriteDouble(const char16_t* label, const double& value)
    {
        WriteEntry(Tag::Double, label, value);
    }

    void CacheArchive::WriteFloat(const char16_t* label, const float& value)
    {
        WriteEntry(Tag::Float, label, value);
    }

    void CacheArchive::WriteInt(const char16_t* label, const int& value)
    {
        WriteEntry(Tag::Int, label, value);
    }

    void CacheArchive::WriteUnsignedInt(const char16_t* label, const unsigned int& value)
    {
        WriteEntry(Tag::UnsignedInt, label, value);
    }

    void CacheArchive::WriteSingleLine(const char16_t* label, SingleLineArchivable& value)
    {
        // No entry is made for the value itself. What is recorded is whatever write calls it makes
        // on this archive, and a replay repeats those calls instead of WriteSingleLine.
        value.Write(label, *this);
    }

    void CacheArchive::WriteObject(const char16_t* label, Archivable& value)
    {
        // Without a file the object's own writes would only repeat the report.
        if (!BeginEntry(Tag::ObjectBegin, label))
        {
            return;
        }
        // The object's own writes land between the begin entry and the end tag, and that
        // bracketing is all that marks them as its contents. An object that writes nothing is
        // valid: its end tag follows the label at once.
        value.Write(*this);
        const uint32_t tag = uint32_t(Tag::ObjectEnd);
        WriteRaw(&tag, sizeof(tag));
    }

    // Reading: a cache is write-only.

    void CacheArchive::ReadColor(const char16_t*, Color&) { SetReadFailed(); }
    // The caller's variable keeps the value it had, so only the read-failed state shows that
    // nothing was read.
    void CacheArchive::ReadIntRect(const char16_t*, Rectangle&) { SetReadFailed(); }
    void CacheArchive::ReadIntVector2(const char16_t*, Point&) { SetReadFailed(); }
    void CacheArchive::ReadIntPoint(const char16_t*, Point&) { SetReadFailed(); }
    void CacheArchive::ReadVector4(const char16_t*, Quaternion&) { SetReadFailed(); }
    void CacheArchive::ReadMatrix44(const char16_t*, Matrix44&) { SetReadFailed(); }
    void CacheArchive::ReadMatrix33(const char16_t*, Matrix33&) { SetReadFailed(); }
    void CacheArchive::ReadVector3(const char16_t*, Vector3&) { SetReadFailed(); }
    // The buffer is not even terminated, so a caller must not use it as a string after this.
    void CacheArchive::ReadString(const char16_t*, char16_t*, int) { SetReadFailed(); }
    void CacheArchive::ReadBool(const char16_t*, bool&) { SetReadFailed(); }
    void CacheArchive::ReadDouble(const char16_t*, double&) { SetReadFailed(); }
    void CacheArchive::ReadFloat(const char16_t*, float&) { SetReadFailed(); }

    void CacheArchive::ReadInt(const char16_t*, int&)
    {
        // This read and the three after it also report the call, where those above only set the
        // failed state.
        VerifyText(false, u"false");
        SetReadFailed();
    }

    void CacheArchive::ReadUnsignedInt(const char16_t*, unsigned int&)
    {
        VerifyText(false, u"false");
        SetReadFailed();
    }

    void CacheArchive::ReadSingleLine(const char16_t*, SingleLineArchivable&)
    {
        VerifyText(false, u"false");
        SetReadFailed();
    }

    void CacheArchive::ReadObject(const char16_t*, Archivable&)
    {
        VerifyText(false, u"false");
        SetReadFailed();
    }
}
