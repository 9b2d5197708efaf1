#include "Engine/Archive/FileArchiveSystem.h"

#include "Engine/Archive/BinaryFileArchive.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

#include <cstring>
#include <string_view>

namespace Kvar
{
    namespace
    {
        constexpr char BINARY_HEADER[4] = {'B', 'I', 'N', '\n'};

        FileTranslation TranslationOf(ArchiveForm form)
        {
            return form == ArchiveForm::Text ? FileTranslation::Text : FileTranslation::Binary;
        }

        // Names what the file starts with and what it should, so that a
        // header that is almost right can be told from a file of another kind.
        ReportText ShownPath(const char16_t* path)
        {
            ReportText shown;
            Platform::ShowPath(path, shown);
            return shown;
        }

        void ReportUnknownForm(const char16_t* fileName, const FileArchiveSystem::FirstBytes& first)
        {
            FixedString<4 * FileArchiveSystem::FirstBytes::CAPACITY + 16> shown;
            if (first.count == 0)
            {
                String::Copy(shown, u"nothing (the file is empty)");
            }
            for (int i = 0; i < first.count; ++i)
            {
                FixedString<8> hex;
                String::Format(hex, i == 0 ? u"%02X" : u" %02X", unsigned(first.bytes[i]));
                String::Append(shown, hex.Get());
            }
            ReportFormattedError(u"Could not detect if Archive File is Binary or Text: %s\n"
                                 u"It starts with %s; expected the line \"TXT\" (text, after a byte-order mark) "
                                 u"or the bytes 42 49 4E 0A (\"BIN\" and a line break, binary).\n",
                                 ShownPath(fileName).Get(), shown.Get());
        }

        // Four single-byte reads; a file that ends first is reported once, as
        // the file layer's item reads are.
        void ReadFourBytes(File* file, unsigned char (&bytes)[4])
        {
            for (unsigned char& byte : bytes)
            {
                if (file->Read(&byte, 1) != 1)
                {
                    ReportText shown;
                    Platform::ShowPath(file->GetName().Get(), shown);
                    ReportError(u"Failed to Read File '%s'. desired read bytes = %d, actual read bytes = %d.\n", shown,
                                1, 0);
                    return;
                }
            }
        }
    }

    namespace
    {
        // The form of a file just opened for reading in binary, quietly: a
        // binary file is left before its header, a text file after its
        // header line (whose result is given) and read as text from there.
        ArchiveForm DetectOpenedForm(File* file, FileArchiveSystem::FirstBytes& first, File::LineResult& headerLine)
        {
            // A file too short for a header is said once, by the caller, as
            // a file of no known form.
            first.count = int(file->PeekFirstBytes(first.bytes, FileArchiveSystem::FirstBytes::CAPACITY));
            if (first.count >= 4 && std::memcmp(first.bytes, BINARY_HEADER, 4) == 0)
            {
                return ArchiveForm::Binary;
            }
            file->SetTranslation(FileTranslation::Text);
            // The line "TXT" and nothing else: the file drops the byte-order
            // mark and turns CR LF into a line feed. Anything before or after
            // it ("BINTXT", "TXT x", a damaged mark) is a file of no known
            // form, and so is a first line that is too long or not text.
            FixedString<FileArchiveSystem::HEADER_LINE_CAPACITY> line;
            int length = 0;
            headerLine = file->ReadLine(line.GetData(), line.CAPACITY, length);
            const std::u16string_view text(line.Get(), size_t(length));
            return text == u"TXT" || text == u"TXT\n" ? ArchiveForm::Text : ArchiveForm::Unknown;
        }
    }

    FileArchiveSystem::~FileArchiveSystem()
    {
        Verify(fileArchiveCount == 0);
    }

    ArchiveForm FileArchiveSystem::DetectForm(const char16_t* fileName)
    {
        bool isOpened = false;
        return DetectForm(fileName, isOpened);
    }

    ArchiveForm FileArchiveSystem::DetectForm(const char16_t* fileName, bool& isOpened, FirstBytes* first)
    {
        // A file that would not open is reported, with the system's reason.
        File* file = g_FileSystem.Open(fileName, FileAccess::Read, FileTranslation::Binary);
        isOpened = file != nullptr;
        if (file == nullptr)
        {
            return ArchiveForm::Unknown;
        }
        // Only a look: what the header line holds is the reader's to say.
        FirstBytes probe;
        File::LineResult headerLine = File::LineResult::Nothing;
        const ArchiveForm form = DetectOpenedForm(file, probe, headerLine);
        if (first != nullptr)
        {
            *first = probe;
        }
        g_FileSystem.Close(file);
        return form;
    }

    ArchiveForm FileArchiveSystem::DetectForm(File* file, FirstBytes& first)
    {
        File::LineResult headerLine = File::LineResult::Nothing;
        const ArchiveForm form = DetectOpenedForm(file, first, headerLine);
        if (form == ArchiveForm::Text)
        {
            // What reading the header says of its line.
            file->ReportLineResult(headerLine);
        }
        return form;
    }

    FileArchive* FileArchiveSystem::OpenForRead(const char16_t* fileName, bool useExactFloats)
    {
        // One open finds the form and reads the file.
        File* file = g_FileSystem.Open(fileName, FileAccess::Read, FileTranslation::Binary);
        if (file == nullptr)
        {
            return nullptr;
        }
        FirstBytes first;
        const ArchiveForm form = DetectForm(file, first);
        if (form == ArchiveForm::Unknown)
        {
            g_FileSystem.Close(file);
            ReportUnknownForm(fileName, first);
            return nullptr;
        }
        if (form == ArchiveForm::Binary)
        {
            ReadHeader(file);
        }
        return CreateArchive(useExactFloats, file, form);
    }

    FileArchive* FileArchiveSystem::OpenForWrite(const char16_t* fileName, ArchiveForm form, bool useExactFloats)
    {
        if (!VerifyText(form == ArchiveForm::Text || form == ArchiveForm::Binary, u"false"))
        {
            return nullptr;
        }
        File* file = g_FileSystem.Open(fileName, FileAccess::Write, TranslationOf(form));
        if (file == nullptr)
        {
            return nullptr;
        }
        WriteHeader(file, form);
        return CreateArchive(useExactFloats, file, form);
    }

    void FileArchiveSystem::ReadHeader(File* file)
    {
        if (!Verify(file != NULL))
        {
            return;
        }
        switch (file->GetTranslation())
        {
        case FileTranslation::Text:
        {
            FixedString<HEADER_LINE_CAPACITY> line;
            file->GetString(line);
            break;
        }
        case FileTranslation::Binary:
        {
            unsigned char bytes[4];
            ReadFourBytes(file, bytes);
            break;
        }
        default:
            VerifyText(false, u"false");
            break;
        }
    }

    void FileArchiveSystem::WriteHeader(File* file, ArchiveForm form)
    {
        if (!Verify(file != NULL) || !Verify(file->GetAccess() == FileAccess::Write))
        {
            return;
        }
        switch (form)
        {
        case ArchiveForm::Binary:
        {
            const size_t fileWriteResult = file->Write(BINARY_HEADER, sizeof(BINARY_HEADER));
            VerifyText(fileWriteResult == sizeof(BINARY_HEADER), u"fileWriteResult == count");
            break;
        }
        case ArchiveForm::Text:
            file->WriteText(u"TXT\n");
            break;
        default:
            VerifyText(false, u"false");
            break;
        }
    }

    FileArchive* FileArchiveSystem::CreateArchive(bool useExactFloats, File* file, ArchiveForm form)
    {
        FileArchive* archive = nullptr;
        switch (form)
        {
        case ArchiveForm::Text:
            archive = new TextFileArchive(useExactFloats, file);
            break;
        case ArchiveForm::Binary:
            archive = new BinaryFileArchive(useExactFloats, file);
            break;
        default:
            VerifyText(false, u"false");
            return nullptr;
        }
        ++fileArchiveCount;
        return archive;
    }

    bool FileArchiveSystem::CloseArchive(FileArchive*& archive)
    {
        if (archive == nullptr)
        {
            return false;
        }
        const bool isClean = DeleteArchive(archive);
        archive = nullptr;
        return isClean;
    }

    bool FileArchiveSystem::DeleteArchive(FileArchive* archive)
    {
        if (!Verify(archive != NULL))
        {
            return false;
        }
        archive->Flush();
        archive->DeliverHeldReports();
        bool isClean = !archive->HasWriteFailed();
        if (archive->GetFile() != nullptr)
        {
            isClean = g_FileSystem.Close(archive->GetFile()) && isClean;
        }
        delete archive;
        --fileArchiveCount;
        Verify(fileArchiveCount >= 0);
        return isClean;
    }
}
