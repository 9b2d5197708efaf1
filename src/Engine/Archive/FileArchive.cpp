#include "Engine/Archive/FileArchive.h"

#include "Engine/Archive/ArchiveFixedField.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/File.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Render/Color.h"

#include <cstring>

namespace Kvar
{
    FileArchive::FileArchive(bool useExactFloats, File* file)
        : m_pFile(file), m_UseExactFloats(useExactFloats)
    {
    }

    FileArchive::~FileArchive()
    {
        // Bytes still held here were never written: the file was closed
        // without FileArchiveSystem, which flushes first.
        VerifyText(m_WriteUsed == 0, u"archive flushed before its file is closed");
    }

    bool FileArchive::FinishRead()
    {
        if (!HasReadFailed() && HasUnreadInput())
        {
            FailRead(nullptr, u"Archive File holds more than was read.");
        }
        return !HasReadFailed();
    }

    void FileArchive::Flush()
    {
        if (m_WriteUsed == 0)
        {
            return;
        }
        const size_t count = m_WriteUsed;
        m_WriteUsed = 0;
        if (m_pFile != nullptr && m_pFile->HasError())
        {
            // The file refused bytes before (a full disk), which was said
            // once; what follows could only fail the same way.
            SetWriteFailed();
            return;
        }
        // A short write is the system's refusal (a full disk, a file size
        // limit): the file keeps its reason and the closing report says it.
        const size_t fileWriteResult = m_pFile != nullptr ? m_pFile->Write(m_pWriteBuffer.get(), count) : 0;
        if (fileWriteResult != count)
        {
            SetWriteFailed();
        }
    }

    void FileArchive::MakeWriteRoom(size_t bytes)
    {
        // Most files written are small: the buffer starts small and grows
        // (keeping what it holds) up to BUFFER_SIZE before anything is
        // flushed, so the file gets the same writes as with the full buffer
        // from the start. Not zeroed: every byte is written before it is
        // handed over. Past a few doublings the file is a large one and the
        // full buffer comes at once: a block that large is fresh pages, each
        // first written as the buffer fills, where every size in between
        // would be written whole and copied again (for a large file some
        // 900 KB of copies and as many page faults).
        constexpr size_t LAST_DOUBLED_SIZE = 4 * FIRST_WRITE_BUFFER_SIZE;
        if (m_WriteCapacity < BUFFER_SIZE)
        {
            size_t capacity = m_WriteCapacity == 0 ? FIRST_WRITE_BUFFER_SIZE : m_WriteCapacity;
            while (capacity < BUFFER_SIZE && capacity - m_WriteUsed < bytes)
            {
                capacity = capacity < LAST_DOUBLED_SIZE ? capacity * 2 : BUFFER_SIZE;
            }
            capacity = capacity < BUFFER_SIZE ? capacity : BUFFER_SIZE;
            std::unique_ptr<char[]> grown(new char[capacity]);
            if (m_WriteUsed > 0)
            {
                std::memcpy(grown.get(), m_pWriteBuffer.get(), m_WriteUsed);
            }
            m_pWriteBuffer = std::move(grown);
            m_WriteCapacity = capacity;
            if (m_WriteCapacity - m_WriteUsed >= bytes)
            {
                return;
            }
        }
        Flush();
    }

    void FileArchive::WriteBytes(const void* bytes, size_t count)
    {
        const char* source = static_cast<const char*>(bytes);
        while (count > 0)
        {
            const size_t chunk = count < BUFFER_SIZE ? count : BUFFER_SIZE;
            char* room = WriteRoom(chunk);
            std::memcpy(room, source, chunk);
            CommitWrite(room + chunk);
            source += chunk;
            count -= chunk;
        }
    }

    void FileArchive::WriteFixedFields(const ArchiveFixedField* fields, int count, const void* record)
    {
        const char* const base = static_cast<const char*>(record);
        for (int i = 0; i < count; ++i)
        {
            const ArchiveFixedField& field = fields[i];
            // Past the record for a dropped value, which is not looked at.
            const char* const value = base + (field.offset == ArchiveFixedField::DROPPED ? 0 : field.offset);
            switch (field.kind)
            {
            case ArchiveFixedField::Kind::Vector3:
                WriteVector3(field.label, *reinterpret_cast<const Vector3*>(value));
                break;
            case ArchiveFixedField::Kind::Color:
                // A dropped colour is written as a fresh one.
                WriteColor(field.label, field.offset == ArchiveFixedField::DROPPED
                                            ? Color()
                                            : *reinterpret_cast<const Color*>(value));
                break;
            case ArchiveFixedField::Kind::Float:
                WriteFloat(field.label, *reinterpret_cast<const float*>(value));
                break;
            case ArchiveFixedField::Kind::UnsignedInt:
                WriteUnsignedInt(field.label, *reinterpret_cast<const unsigned int*>(value));
                break;
            case ArchiveFixedField::Kind::Object:
                Verify(false);
                break;
            }
        }
    }

    void FileArchive::WriteUnsignedInts(const char16_t* key, const int* values, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const unsigned int value = static_cast<unsigned int>(values[i]);
            WriteUnsignedInt(key, value);
        }
    }

    ReportText FileArchive::ShownFileName() const
    {
        ReportText shown;
        if (m_pFile != nullptr)
        {
            Platform::ShowPath(m_pFile->GetName().Get(), shown);
        }
        return shown;
    }
}
