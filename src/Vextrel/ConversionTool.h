#pragma once
// The conversion tool: one content file in, the same content out in the
// chosen archive form. It parses nothing itself: the system that owns the
// kind of content loads the source (recognising its form) and writes the
// object back.
//
// Standard output carries only the tool's own lines (usage, unknown type);
// every diagnostic goes to the debug output, which is standard error.
//
// Exit codes: -1 (255 to the shell) for the usage text and an unknown type
// word; 0 for a conversion that wrote its destination; 1 for one that did
// not, after a last line on standard error that says which side failed.
//
// How a kind plugs in: one ConversionFunction, listed in KINDS under its
// type words. It loads the source through its owning system, writes the
// destination through ArchiveFileWriter (Engine/Archive/ArchiveFileWriter.h),
// releases what it loaded, and answers:
//   - SourceFailed when the source could not be found, opened, recognised or
//     read without a read error (Archive::HasReadFailed()), or yielded no
//     object; nothing may have been written;
//   - DestinationFailed when the writer's Commit() returned false (the
//     destination is then untouched);
//   - Converted otherwise.
// The reasons themselves are reported where they are found; the tool adds
// the last line and the exit code. A DestinationFailed whose write failed for
// a value the form cannot store (TextFileArchive::GetNotStorableCount) is
// said as the source's: "'src' holds a value that cannot be written as
// text", the value named in the report before it.
//
// src/Vextrel/ConversionTool picks the form ("txt" exactly is text, anything
// else binary) and the kind from a table of type words; each kind is one
// ConversionFunction(source, destination, form) that loads through its owning
// system and writes through ArchiveFileWriter, returning Converted,
// SourceFailed or DestinationFailed. The tool turns that into exit code 0 or 1
// and a closing line on standard error; usage and an unknown type stay -1. A
// source fails when it cannot be found, opened or recognised, when its
// archive's sticky read-failed state is set after the last read, or when no
// object came out; a single missing text key is not a failure. Every read
// failure goes through Archive::FailRead, which sets the sticky state and
// reports the first failure of a file once, with its place (text: line number,
// label, line as read; binary: key and byte offset); later reports of that
// file stay quiet until it closes. The loaders call FileArchive::FinishRead
// once their object is read: a line or byte that no key read fails the source,
// so a misspelt key or a file of another kind is never converted into
// defaults.
//
// ArchiveFileWriter writes every output file whole or not at all: a temporary
// file in the destination's folder, renamed over the destination only after
// every write succeeded and the file closed cleanly, so a failed conversion
// leaves an existing destination as it was and a file converts onto itself.

#include <cstdio>

namespace Kvar
{
    enum class ArchiveForm : int;

    enum class ConversionResult
    {
        Converted,
        SourceFailed,
        DestinationFailed,
        // The source read whole, but a value of it cannot be stored in the
        // chosen form (a string with a double quote, for text): the write
        // failed for the source's content, not for the destination.
        ValueNotStorable,
    };

    using ConversionFunction = ConversionResult (*)(const char16_t* source, const char16_t* destination,
                                                    ArchiveForm form);

    struct ConversionKind
    {
        const char16_t* typeWord;
        ConversionFunction convert;
    };

    class ConversionTool
    {
    public:
        // The type words in the order they are compared; "mesh" and "MESH"
        // name one conversion.
        static const ConversionKind KINDS[];
        static const int KIND_COUNT;

        // argv[0] is the program; the result is the process exit code. The
        // texture system's folder is set first, before the arguments are
        // looked at.
        static int Run(int argc, const char16_t* const* argv, std::FILE* out);
        // The tool's main but for the process set-up: the arguments as the
        // system passes them (UTF-8) decoded to UTF-16, then Run. Tests run
        // it in process where a start of the tool would prove nothing more.
        static int RunUtf8(int argc, const char* const* argv, std::FILE* out);

        // The conversion, its DestinationFailed told apart: a write that
        // failed for a value it was given is ValueNotStorable. The tool's
        // runs and its fuzz target convert through here.
        static ConversionResult Convert(ConversionFunction convert, const char16_t* source,
                                        const char16_t* destination, ArchiveForm form);

        // Text for exactly "txt"; anything else, or no word, is binary.
        static ArchiveForm GetForm(const char16_t* formatWord);

        // The closing line of a conversion that failed, naming the file.
        static void ReportVerdict(const char16_t* before, const char16_t* path, const char16_t* after);
        // Room for the longest path the system takes (4096 bytes) and the words around it.
        static constexpr int MAX_VERDICT_UNITS = 4096 + 64;

        static ConversionResult ConvertMesh(const char16_t* source, const char16_t* destination, ArchiveForm form);
        // ParticleConversion.cpp
        static ConversionResult ConvertParticle(const char16_t* source, const char16_t* destination, ArchiveForm form);
        // EntityConversion.cpp
        static ConversionResult ConvertEntity(const char16_t* source, const char16_t* destination, ArchiveForm form);
    };
}
