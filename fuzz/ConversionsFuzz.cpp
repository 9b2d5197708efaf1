// Feeds arbitrary bytes to every conversion of the tool, as its source file:
// the first byte picks the kind (mesh, particle, brushes, entity) and the
// form (its high bit: binary, "BIN\n"; otherwise text, "TXT\r\n"), the rest is
// the file after its header. Every loader of the tool and every record behind
// it meets hostile input here, through the very functions the tool calls.
//
// Besides the sanitizers' findings, a run fails (traps) when
//   - a file is left open after a conversion;
//   - a conversion raised an assertion (of the archive code or of a
//     record), whether it succeeded or failed: what a file says is reported
//     in words, once, and an assertion beside it (or in a read that
//     succeeded, which then kept or changed a value silently) is a fault of
//     the code;
//   - what a successful conversion wrote is not what the source said:
//       text source: the text the tool writes from it must hold the same
//         lines after line ends, spacing and number format are normalised
//         (numbers compared as numbers, within a float's precision,
//         hexadecimal colours as numbers). A key the source lacks
//         keeps its default and is reported, not failed; then the source's
//         lines need only appear in the tool's text, in order; a brush's
//         "fileName" may come back as the texture system's name for it;
//       binary source: the binary the tool writes from it must be the
//         source, byte for byte, but that a bool's byte other than 0 is
//         written as 1 (any such byte is true); and the binary the tool
//         writes from the text it wrote from that source must be the same
//         bytes, but that the text form does not keep a NaN's payload bits
//         ("nan", "-nan") or a colour's four floats (its packed bytes);
//     a brush set's binary is not held to its source's bytes: its texture
//     names are stored as the texture system's names for them (no folder,
//     no extension), which shifts every byte after a renamed one;
//     a rigid body's mass below the smallest the game moves (0 in many
//     files) is read as that smallest mass, by design, and is let through;
//     an angle is held in radians, and a float of degrees that no float of
//     radians turns back into comes back as the nearest one that does;
//     a mesh's cached direction lists are derived from its positions on
//     every write, whatever the file said, and its vertices' colours carry
//     no data (read and dropped, written as 0), so they are left out of both
//     comparisons;
//   - a text file of one kind also converts, whole, as another kind: the
//     keys of the kinds differ, so only a file that lacks keys (each kept
//     at its default, and reported) can read as two kinds. The binary form
//     has no keys and no kind mark: a byte sequence can truly be a whole
//     file of two kinds, so binary sources are not held to this;
//   - a file the tool wrote as text does not convert to binary, or that
//     binary does not convert back to the same text byte for byte;
//   - converting the text it wrote changes it: the second conversion of a
//     file must give the same bytes as the first.
//
// One input in PROCESS_EVERY (by a hash of its bytes; every input with
// KVAR_FUZZ_PROCESS_ALL set) is also given to the tool itself, as a
// process: the text source with its byte-order mark, in a folder whose name
// has a space, onto an existing destination of mode 0600. The exit code must
// agree with the conversion in process, a written destination must hold the
// same bytes and keep its mode, and a failure must end with the tool's
// closing line and leave the destination as it was.
//
// Seeds: with KVAR_FUZZ_WRITE_SEEDS=<folder> and KVAR_FUZZ_SEED_FILES=<folders
// separated by ':'>, the target writes each content file found there (by its
// extension: .mesh, .particle, .brushes, .entity) in both forms as seed
// inputs and exits (scripts/test.sh does this).

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Render/Color.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Support/DefinitionAngle.h"
#include "Vextrel/ConversionTool.h"
#include "FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Kvar::Fuzz
{
    namespace
    {
        constexpr uint8_t BINARY_BIT = 0x80;
        // The text header is the byte-order mark and "TXT\r\n", the binary one "BIN\n".
        constexpr size_t TEXT_HEADER_BYTES = 8;
        constexpr size_t BINARY_HEADER_BYTES = 4;

        // One per conversion: the tool lists "mesh" twice, under two words.
        struct Kind
        {
            std::string word;
            ConversionFunction convert;
            // Writes data derived from its other values (a mesh's direction
            // lists) and drops data (its vertices' colours).
            bool derivesAndDropsData;
            // Stores each texture name as the texture system's name for it
            // (no folder, no extension), which can change a string's length.
            bool renamesTextures;
        };
        std::vector<Kind> s_Kinds;

        std::string s_Folder;

        std::string ReadBytes(const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }

        void WriteBytes(const std::string& path, const std::string& bytes)
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            Check(out.good(), "a file can be written");
        }

        // A file of the kind in the temporary folder; the extension is the
        // kind's word, as the tool's users name them.
        std::string PathOf(const Kind& kind, const char* name)
        {
            return s_Folder + "/" + name + "." + kind.word;
        }

        ConversionResult Convert(const Kind& kind, const std::string& source, const std::string& destination,
                                 ArchiveForm form)
        {
            const ConversionResult result =
                ConversionTool::Convert(kind.convert, Platform::ToUtf16(source.c_str()).c_str(),
                                        Platform::ToUtf16(destination.c_str()).c_str(), form);
            Check(g_FileSystem.GetOpenFiles().empty(), "no file is left open after a conversion");
            return result;
        }

        // A text file as the reader sees it: lines of tokens, the header line
        // and empty lines dropped, a quoted string one token, brackets tokens
        // of their own; within brackets, numbers written together
        // ("1.00.5") are the values the reader scans one after another.
        using Line = std::vector<std::string>;

        void AddRowTokens(Line& line, const std::string& token)
        {
            Line pieces;
            const char* p = token.c_str();
            while (*p != '\0')
            {
                char* end = nullptr;
                std::strtod(p, &end);
                if (end == p || (*end != '\0' && std::strchr(".+-0123456789", *end) == nullptr))
                {
                    line.push_back(token); // not numbers alone: one token as it stands
                    return;
                }
                pieces.push_back(std::string(p, static_cast<const char*>(end)));
                p = end;
            }
            line.insert(line.end(), pieces.begin(), pieces.end());
        }

        std::vector<Line> TextLines(const std::string& bytes)
        {
            std::vector<Line> lines;
            Line line;
            size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
            std::string token;
            bool inRow = false;
            const auto endToken = [&] {
                if (!token.empty())
                {
                    if (inRow)
                    {
                        AddRowTokens(line, token);
                    }
                    else
                    {
                        line.push_back(token);
                    }
                    token.clear();
                }
            };
            for (; i <= bytes.size(); ++i)
            {
                const char c = i < bytes.size() ? bytes[i] : '\n';
                if (c == '\n')
                {
                    endToken();
                    inRow = false;
                    if (!line.empty())
                    {
                        lines.push_back(line);
                        line.clear();
                    }
                }
                else if (c == '"')
                {
                    endToken();
                    const size_t close = bytes.find_first_of("\"\n", i + 1);
                    const size_t end = close == std::string::npos ? bytes.size() : close;
                    token = bytes.substr(i, end - i + (end < bytes.size() && bytes[end] == '"' ? 1 : 0));
                    endToken();
                    i = end < bytes.size() && bytes[end] == '"' ? end : end - 1;
                }
                else if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f')
                {
                    endToken();
                }
                else if (c == '[' || c == ']' || c == ',') // "-8 ,32" reads as "-8 , 32"
                {
                    endToken();
                    line.push_back(std::string(1, c));
                    inRow = c == '[' || (c == ',' && inRow);
                }
                else
                {
                    token += c;
                }
            }
            if (!lines.empty())
            {
                lines.erase(lines.begin()); // the header
            }
            return lines;
        }

        bool ParseDecimal(const std::string& token, double& value)
        {
            char* end = nullptr;
            value = std::strtod(token.c_str(), &end);
            return !token.empty() && end == token.c_str() + token.size() && std::isfinite(value) &&
                   token.find_first_of("xXnN") == std::string::npos;
        }

        bool ParseHex(const std::string& token, unsigned long long& value)
        {
            if (token.empty() || token.size() > 16 ||
                token.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            {
                return false;
            }
            value = std::strtoull(token.c_str(), nullptr, 16);
            return true;
        }

        bool IsSameToken(const std::string& source, const std::string& written)
        {
            if (source == written)
            {
                return true;
            }
            double a = 0;
            double b = 0;
            // The text form writes six decimals of a float's value.
            if (ParseDecimal(source, a) && ParseDecimal(written, b) &&
                std::fabs(a - b) <= 5.1e-7 + std::fabs(a) * 1.2e-7)
            {
                return true;
            }
            unsigned long long x = 0;
            unsigned long long y = 0;
            return ParseHex(source, x) && ParseHex(written, y) && x == y;
        }

        // A list whose items the source lacks keeps those read with their
        // defaults, or drops those whose defaults name nothing (a property of
        // no type): its count may then be written smaller.
        bool IsCountOfFewerItems(const Line& source, const Line& written)
        {
            const std::string& key = source[0];
            const bool isCount = key.size() > 5 && (key.compare(key.size() - 5, 5, "Count") == 0 ||
                                                    key.rfind("Num", 0) == 0);
            return isCount && source.size() == 2 && written.size() == 2 && key == written[0] &&
                   std::strtoll(written[1].c_str(), nullptr, 10) < std::strtoll(source[1].c_str(), nullptr, 10);
        }

        // A brush's texture comes back as the texture system's name for it:
        // the name part (after the last separator or drive colon) without its
        // extension, or, where that still holds a dot, with the extension of
        // the file found (".dds" when none is).
        bool IsStoredTextureName(const Line& source, const Line& written)
        {
            if (source.size() != 2 || written.size() != 2 || source[0] != "fileName" || written[0] != "fileName" ||
                source[1].size() < 2 || written[1].size() < 2 || source[1].front() != '"' || written[1].front() != '"')
            {
                return false;
            }
            const std::string path = source[1].substr(1, source[1].size() - 2);
            const std::string stored = written[1].substr(1, written[1].size() - 2);
            const size_t separator = path.find_last_of("\\/:");
            const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
            const size_t dot = name.rfind('.');
            const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
            return stored == base || (base.find('.') != std::string::npos && stored.rfind(base + ".", 0) == 0);
        }

        bool IsSameLine(const Line& source, const Line& written, bool sourceLacksKeys, bool renamesTextures)
        {
            if (renamesTextures && IsStoredTextureName(source, written))
            {
                return true;
            }
            if (sourceLacksKeys && IsCountOfFewerItems(source, written))
            {
                return true;
            }
            // The smallest mass stands for one the game cannot move (see RepairedMassAt).
            double mass = 0;
            if (source.size() == 2 && written.size() == 2 && source[0] == "mass" && written[0] == "mass" &&
                written[1] == "0.001000" && (!ParseDecimal(source[1], mass) || mass < IRigidBodyDefinition::MIN_MASS))
            {
                return true;
            }
            if (source.size() != written.size())
            {
                return false;
            }
            for (size_t i = 0; i < source.size(); ++i)
            {
                if (!IsSameToken(source[i], written[i]))
                {
                    return false;
                }
            }
            return true;
        }

        // What a mesh derives on every write, whatever its file said: the
        // cached direction lists that end the file.
        void DropMeshDerivedLines(std::vector<Line>& lines)
        {
            for (size_t i = 0; i < lines.size(); ++i)
            {
                if (lines[i][0].rfind("NumCachedVertexIndicesInDirection:", 0) == 0)
                {
                    lines.resize(i);
                    return;
                }
            }
        }

        std::string Describe(const Line& line)
        {
            std::string text;
            for (const std::string& token : line)
            {
                text += (text.empty() ? "" : " ") + token;
            }
            return text;
        }

        void CheckTextKept(const Kind& kind, const std::string& source, const std::string& written,
                           bool sourceLacksKeys)
        {
            std::vector<Line> from = TextLines(source);
            std::vector<Line> to = TextLines(written);
            if (kind.derivesAndDropsData)
            {
                DropMeshDerivedLines(from);
                DropMeshDerivedLines(to);
                // A vertex's colour carries no data: it is read and dropped, and written as 0.
                for (size_t i = 1; i < from.size(); ++i)
                {
                    if (from[i][0] == "Color" && from[i - 1][0] == "Tangent")
                    {
                        from[i] = Line{"Color", "0"};
                    }
                }
            }
            // With keys missing, the written text has their defaults in
            // addition: the source's lines must appear in it, in order.
            size_t j = 0;
            for (size_t i = 0; i < from.size(); ++i, ++j)
            {
                while (sourceLacksKeys && j < to.size() && !IsSameLine(from[i], to[j], sourceLacksKeys, kind.renamesTextures))
                {
                    ++j;
                }
                if (j >= to.size() || !IsSameLine(from[i], to[j], sourceLacksKeys, kind.renamesTextures))
                {
                    std::fprintf(stderr, "source line %zu: '%s'\nwritten line: '%s'\n", i + 1,
                                 Describe(from[i]).c_str(), j < to.size() ? Describe(to[j]).c_str() : "(none)");
                    Check(false, "the text written from a text source says what the source said");
                }
            }
            Check(sourceLacksKeys || j == to.size(), "the text written from a text source adds no lines");
        }

        // The bytes of a binary mesh's direction lists (after the triangles,
        // at the end), by the counts in its text.
        constexpr size_t MESH_VERTEX_BYTES = 3 * 12 + 16 + 4 * 4;
        constexpr size_t MESH_VERTEX_COLOUR_OFFSET = 3 * 12;
        constexpr size_t MESH_TRIANGLE_BYTES = 16;

        size_t MeshCount(const std::string& text, const char* key)
        {
            for (const Line& line : TextLines(text))
            {
                if (line.size() == 2 && line[0] == key)
                {
                    return std::strtoull(line[1].c_str(), nullptr, 10);
                }
            }
            return 0;
        }

        size_t MeshDirectionListBytes(const std::string& text)
        {
            size_t bytes = 0;
            for (const Line& line : TextLines(text))
            {
                if (line[0].rfind("NumCachedVertexIndicesInDirection:", 0) == 0 && line.size() == 2)
                {
                    bytes += 4 + 4 * std::strtoull(line[1].c_str(), nullptr, 10);
                }
            }
            return bytes;
        }

        // A rigid body's mass below the smallest the game moves (0 in many
        // files, or not a number) is read as that smallest mass, by design:
        // the offset of such a float in the written bytes that holds the
        // byte at `at`, else 0.
        size_t RepairedMassAt(const std::string& source, const std::string& written, size_t at)
        {
            const float least = IRigidBodyDefinition::MIN_MASS;
            for (size_t begin = at >= 3 ? at - 3 : 0; begin <= at; ++begin)
            {
                if (begin + sizeof(float) > source.size() || begin + sizeof(float) > written.size())
                {
                    continue;
                }
                float read = 0;
                float kept = 0;
                std::memcpy(&read, source.data() + begin, sizeof(float));
                std::memcpy(&kept, written.data() + begin, sizeof(float));
                if (begin > 0 && kept == least && !(std::isfinite(read) && read >= least))
                {
                    return begin;
                }
            }
            return 0;
        }

        // An angle is kept in radians and written back in degrees, and not
        // every float of degrees has a float of radians that turns back into
        // it: such an angle comes back as the degrees written for its
        // radians, a float or two away (further only for denormal angles). The
        // offset of such a float in the written bytes that holds the byte at
        // `at`, else 0.
        size_t AngleRoundTripAt(const std::string& source, const std::string& written, size_t at)
        {
            for (size_t begin = at >= 3 ? at - 3 : 0; begin <= at; ++begin)
            {
                if (begin == 0 || begin + sizeof(float) > source.size() || begin + sizeof(float) > written.size())
                {
                    continue;
                }
                float read = 0;
                std::memcpy(&read, source.data() + begin, sizeof(float));
                const float back = DefinitionAngle::ToWrittenDegrees(DefinitionAngle::FromDegrees(read));
                if (std::memcmp(&back, written.data() + begin, sizeof(float)) == 0)
                {
                    return begin;
                }
            }
            return 0;
        }

        // The bytes [begin, end) of both are the same but where a bool's
        // byte was neither 0 nor 1: a bool reads any non-zero byte as true
        // and writes true as 1, which keeps what the file meant.
        bool IsSameBinary(const std::string& source, const std::string& written, size_t begin, size_t end)
        {
            for (size_t at = begin; at < end; ++at)
            {
                if (at >= source.size() || at >= written.size())
                {
                    std::fprintf(stderr, "%zu bytes read, %zu written\n", source.size(), written.size());
                    return false;
                }
                if (source[at] == written[at] || (written[at] == 1 && uint8_t(source[at]) > 1))
                {
                    continue;
                }
                if (const size_t mass = RepairedMassAt(source, written, at); mass != 0)
                {
                    at = mass + sizeof(float) - 1;
                    continue;
                }
                if (const size_t angle = AngleRoundTripAt(source, written, at); angle != 0)
                {
                    at = angle + sizeof(float) - 1;
                    continue;
                }
                {
                    std::fprintf(stderr, "the first difference at byte %zu: 0x%02x read, 0x%02x written\n", at,
                                 unsigned(uint8_t(source[at])), unsigned(uint8_t(written[at])));
                    return false;
                }
            }
            return true;
        }

        void CheckBinaryKept(const Kind& kind, const std::string& source, const std::string& written,
                             const std::string& text)
        {
            if (kind.renamesTextures)
            {
                // A renamed texture shifts every byte after it: a brush set's
                // binary is held to its own text instead (below).
                return;
            }
            if (!kind.derivesAndDropsData)
            {
                Check(IsSameBinary(source, written, 0, source.size()) && written.size() == source.size(),
                      "the binary written from a binary source is the source");
                return;
            }
            const size_t lists = MeshDirectionListBytes(text);
            const size_t vertices = MeshCount(text, "NumVertices");
            const size_t triangles = MeshCount(text, "NumTriangles");
            const size_t vertexEnd = written.size() - lists - 4 - MESH_TRIANGLE_BYTES * triangles;
            Check(written.size() >= BINARY_HEADER_BYTES + lists + 4 + MESH_TRIANGLE_BYTES * triangles +
                                        MESH_VERTEX_BYTES * vertices,
                  "a binary mesh holds its vertices, triangles and lists");
            const size_t contents = written.size() - lists;
            Check(source.size() >= contents, "a binary mesh's source holds what was written from it");
            // A vertex's colour carries no data: it is read and dropped, and written as 0.
            size_t from = 0;
            bool isSame = true;
            for (size_t v = 0; v < vertices && isSame; ++v)
            {
                const size_t colour = vertexEnd - MESH_VERTEX_BYTES * (vertices - v) + MESH_VERTEX_COLOUR_OFFSET;
                isSame = IsSameBinary(source, written, from, colour);
                from = colour + 16;
            }
            Check(isSame && IsSameBinary(source, written, from, contents),
                  "the binary written from a binary mesh is the source but for what it derives");
        }

        // A conversion of the source: neither a success nor a refusal may
        // raise an assertion, in the archive code or in a record.
        ConversionResult ConvertSource(const Kind& kind, const std::string& source, const std::string& destination,
                                       ArchiveForm form)
        {
            ResetReportCounts();
            const ConversionResult result = Convert(kind, source, destination, form);
            if (GetReportCounts().asserts > 0)
            {
                std::fprintf(stderr, "%s\n", GetReportCounts().firstAssert);
                Check(result != ConversionResult::Converted, "a conversion that raised an assertion failed");
                Check(false, "a refused source is said in words alone, without an assertion");
            }
            return result;
        }

        // Where the 16 bytes of a colour that hold the byte at `at` read as
        // four floats and come back as the text form's packed colour: the
        // end of that colour, else 0.
        size_t PackedColourAt(const std::string& read, const std::string& written, size_t at)
        {
            for (size_t begin = at >= 15 ? at - 15 : 0; begin <= at; ++begin)
            {
                if (begin + sizeof(Color) > read.size())
                {
                    break;
                }
                Color colour;
                std::memcpy(&colour, read.data() + begin, sizeof(Color));
                const Color packed = Color::FromPacked(colour.GetPacked());
                if (std::memcmp(&packed, written.data() + begin, sizeof(Color)) == 0)
                {
                    return begin + sizeof(Color);
                }
            }
            return 0;
        }

        // The same bytes but where the text form cannot hold what the binary
        // does: a NaN's payload (the text says "nan" or "-nan") and a
        // colour's four floats (the text holds its packed bytes).
        bool IsSameThroughText(const std::string& read, const std::string& written)
        {
            if (read.size() != written.size())
            {
                std::fprintf(stderr, "%zu bytes and %zu bytes\n", read.size(), written.size());
                return false;
            }
            for (size_t at = 0; at < read.size(); ++at)
            {
                if (read[at] == written[at])
                {
                    continue;
                }
                bool isNaN = false;
                for (size_t begin = at >= 3 ? at - 3 : 0; begin <= at && !isNaN; ++begin)
                {
                    float a = 0;
                    float b = 0;
                    if (begin + sizeof(float) <= read.size())
                    {
                        std::memcpy(&a, read.data() + begin, sizeof(float));
                        std::memcpy(&b, written.data() + begin, sizeof(float));
                        isNaN = std::isnan(a) && std::isnan(b);
                        at = isNaN ? begin + sizeof(float) - 1 : at;
                    }
                }
                if (isNaN)
                {
                    continue;
                }
                if (const size_t colourEnd = PackedColourAt(read, written, at); colourEnd != 0)
                {
                    at = colourEnd - 1;
                    continue;
                }
                std::fprintf(stderr, "the first difference at byte %zu: 0x%02x, then 0x%02x\n", at,
                             unsigned(uint8_t(read[at])), unsigned(uint8_t(written[at])));
                return false;
            }
            return true;
        }

        void CheckOtherKindsRefuse(const Kind& kind, const std::string& source)
        {
            for (const Kind& other : s_Kinds)
            {
                if (other.convert == kind.convert)
                {
                    continue;
                }
                const ConversionResult result = ConvertSource(other, source, PathOf(other, "Other"), ArchiveForm::Text);
                if (result == ConversionResult::Converted && GetReportCounts().missingLabels == 0)
                {
                    std::fprintf(stderr, "a %s file converts as %s\n", kind.word.c_str(), other.word.c_str());
                    Check(false, "a text file of one kind does not read whole as another");
                }
            }
        }

        // A star base upgrade writes its property and flag lists each type
        // once, in type order, without zero values: a binary source that
        // lists them otherwise converts to another binary of the same
        // content. Such a file is held to what its text says instead, and
        // the binary written must convert to itself; a text source of one,
        // to what its binary says.
        bool ListsItsPropertiesInItsOwnOrder(const std::string& file)
        {
            const std::u16string type = u"StarBaseUpgrade";
            std::string prefix("\x0f\0\0\0", 4);
            prefix.append(reinterpret_cast<const char*>(type.data()), type.size() * 2);
            return file.compare(BINARY_HEADER_BYTES, prefix.size(), prefix) == 0;
        }

        bool IsTextOfOwnOrderedLists(const std::string& file)
        {
            const std::vector<Line> lines = TextLines(file);
            return !lines.empty() && lines[0].size() == 2 && lines[0][0] == "entityType" &&
                   lines[0][1] == "\"StarBaseUpgrade\"";
        }

        // Such a text source is held to what its binary says: the text
        // written from it is the text of its binary.
        void CheckSameContentAsBinary(const Kind& kind, const std::string& source, const std::string& written)
        {
            const std::string binary = PathOf(kind, "SourceBinary");
            const std::string text = PathOf(kind, "SourceBinaryText");
            Check(Convert(kind, source, binary, ArchiveForm::Binary) == ConversionResult::Converted &&
                      Convert(kind, binary, text, ArchiveForm::Text) == ConversionResult::Converted &&
                      ReadBytes(text) == written,
                  "the text written from a text source is the text of its binary");
        }

        void CheckSameContent(const Kind& kind, const std::string& binary, const std::string& sourceText)
        {
            const std::string written = ReadBytes(binary);
            const std::string text = PathOf(kind, "WrittenText");
            const std::string again = PathOf(kind, "WrittenAgain");
            Check(Convert(kind, binary, text, ArchiveForm::Text) == ConversionResult::Converted &&
                      ReadBytes(text) == sourceText,
                  "the binary written from a binary source says what the source says");
            Check(Convert(kind, binary, again, ArchiveForm::Binary) == ConversionResult::Converted &&
                      ReadBytes(again) == written,
                  "the binary written from a binary source converts to itself");
        }

        void ConvertInput(const Kind& kind, const std::string& file, bool isBinary)
        {
            const std::string source = PathOf(kind, "Source");
            const std::string text = PathOf(kind, "Text");
            const std::string binary = PathOf(kind, "Binary");
            const std::string again = PathOf(kind, "Again");
            WriteBytes(source, file);
            // A source that does not read cleanly, or content the text form
            // cannot store faithfully, ends here: the tool says so and writes
            // nothing.
            if (ConvertSource(kind, source, text, ArchiveForm::Text) != ConversionResult::Converted)
            {
                return;
            }
            const bool sourceLacksKeys = GetReportCounts().missingLabels > 0;
            const std::string firstText = ReadBytes(text);
            if (isBinary)
            {
                Check(ConvertSource(kind, source, binary, ArchiveForm::Binary) == ConversionResult::Converted,
                      "a binary source that converts to text converts to binary");
                const std::string writtenBinary = ReadBytes(binary);
                if (ListsItsPropertiesInItsOwnOrder(file) && writtenBinary != file)
                {
                    CheckSameContent(kind, binary, firstText);
                }
                else
                {
                    CheckBinaryKept(kind, file, writtenBinary, firstText);
                }
                // The text form loses nothing the binary holds.
                const std::string throughText = PathOf(kind, "ThroughText");
                Check(Convert(kind, text, throughText, ArchiveForm::Binary) == ConversionResult::Converted &&
                          IsSameThroughText(writtenBinary, ReadBytes(throughText)),
                      "binary -> text -> binary gives the same bytes");
            }
            else
            {
                if (IsTextOfOwnOrderedLists(file))
                {
                    CheckSameContentAsBinary(kind, source, firstText);
                }
                else
                {
                    CheckTextKept(kind, file, firstText, sourceLacksKeys);
                }
                CheckOtherKindsRefuse(kind, source);
            }
            const std::string written = ReadBytes(text);
            Check(Convert(kind, text, binary, ArchiveForm::Binary) == ConversionResult::Converted,
                  "a text file the tool wrote converts to binary");
            Check(Convert(kind, binary, again, ArchiveForm::Text) == ConversionResult::Converted,
                  "a binary file the tool wrote converts to text");
            Check(ReadBytes(again) == written, "text -> binary -> text gives the same bytes");
            Check(Convert(kind, text, again, ArchiveForm::Text) == ConversionResult::Converted,
                  "a text file the tool wrote converts to text");
            Check(ReadBytes(again) == written, "converting a converted text file changes nothing");
        }

        // The tool as a process, for one input in PROCESS_EVERY, picked by
        // the input's bytes so that a finding replays from its file alone. A
        // start of the sanitized tool costs as much as some hundred
        // conversions in process (a profile gave the started tools nearly
        // half of a run at one in 64). Its sanitizers exit with
        // SANITIZER_EXIT, so a finding of theirs is not taken for a failed
        // conversion. Its leak check is off: the same conversions leak-check
        // in process, and the exit-time scan of a whole process was the
        // largest part of a start.
        constexpr uint32_t PROCESS_EVERY = 256;
        constexpr int SANITIZER_EXIT = 86;

        bool IsRunAsProcess(const uint8_t* data, size_t size)
        {
            uint32_t hash = 2166136261u;
            for (size_t i = 0; i < size; ++i)
            {
                hash = (hash ^ data[i]) * 16777619u;
            }
            static const bool s_IsEveryInput = std::getenv("KVAR_FUZZ_PROCESS_ALL") != nullptr;
            return s_IsEveryInput || hash % PROCESS_EVERY == 0;
        }

        int RunTool(const std::vector<std::string>& arguments, const std::string& errorPath)
        {
            std::vector<std::string> environment;
            for (char** variable = environ; *variable != nullptr; ++variable)
            {
                const std::string text = *variable;
                if (text.rfind("ASAN_OPTIONS=", 0) != 0 && text.rfind("UBSAN_OPTIONS=", 0) != 0)
                {
                    environment.push_back(text);
                }
            }
            const std::string exitCode = std::to_string(SANITIZER_EXIT);
            environment.push_back("ASAN_OPTIONS=detect_leaks=0:exitcode=" + exitCode);
            environment.push_back("UBSAN_OPTIONS=exitcode=" + exitCode + ":halt_on_error=1");
            std::vector<char*> argv;
            for (const std::string& argument : arguments)
            {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (const std::string& variable : environment)
            {
                envp.push_back(const_cast<char*>(variable.c_str()));
            }
            envp.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            pid_t pid = 0;
            const int started = posix_spawn(&pid, KVAR_FUZZ_TOOL, &actions, nullptr, argv.data(), envp.data());
            posix_spawn_file_actions_destroy(&actions);
            Check(started == 0, "the tool starts");
            int status = 0;
            // libFuzzer's timer for -timeout interrupts the wait.
            pid_t waited = -1;
            do
            {
                waited = ::waitpid(pid, &status, 0);
            } while (waited < 0 && errno == EINTR);
            Check(waited == pid, "the tool is waited for");
            Check(WIFEXITED(status), "the tool ends by itself, not by a signal");
            return WEXITSTATUS(status);
        }

        std::string LastLine(std::string text)
        {
            if (!text.empty() && text.back() == '\n')
            {
                text.pop_back();
            }
            const size_t lineFeed = text.rfind('\n');
            return lineFeed == std::string::npos ? text : text.substr(lineFeed + 1);
        }

        void RunToolOnInput(const Kind& kind, const std::string& file, bool isBinary)
        {
            const std::string inFolder = s_Folder + "/In Folder";
            const std::string outFolder = s_Folder + "/Out";
            std::filesystem::create_directories(inFolder);
            std::filesystem::remove_all(outFolder);
            std::filesystem::create_directories(outFolder);
            const std::string source = inFolder + "/Source." + kind.word;
            const std::string destination = outFolder + "/Dest." + kind.word;
            const std::string direct = PathOf(kind, "Direct");
            // A text file as the game's tools write it: with a byte-order mark.
            WriteBytes(source, isBinary ? file : "\xEF\xBB\xBF" + file);
            const std::string old = "old";
            WriteBytes(destination, old);
            ::chmod(destination.c_str(), 0600);
            const ConversionResult expected = ConvertSource(kind, source, direct, ArchiveForm::Text);
            const std::string errorPath = s_Folder + "/tool.err";
            const int exitCode = RunTool({KVAR_FUZZ_TOOL, kind.word, source, destination, "txt"}, errorPath);
            Check(exitCode != SANITIZER_EXIT, "the tool runs clean under the sanitizers");
            const std::string errors = ReadBytes(errorPath);
            if (expected == ConversionResult::Converted)
            {
                Check(exitCode == 0, "the tool exits with 0 where the conversion in process converted");
                Check(ReadBytes(destination) == ReadBytes(direct), "the tool writes what the conversion in process wrote");
                struct stat status = {};
                Check(::stat(destination.c_str(), &status) == 0 && (status.st_mode & 0777) == 0600,
                      "a replaced destination keeps its mode");
            }
            else
            {
                Check(exitCode == 1, "the tool exits with 1 where the conversion in process failed");
                Check(ReadBytes(destination) == old, "a failed conversion leaves the destination as it was");
                // A value the text form cannot hold is the source's, and said so.
                const bool isSource = expected != ConversionResult::DestinationFailed;
                const char* verdict = expected == ConversionResult::SourceFailed        ? "vextrel: could not read '"
                                      : expected == ConversionResult::ValueNotStorable ? "vextrel: '"
                                                                                       : "vextrel: could not write '";
                const std::string& named = isSource ? source : destination;
                const std::string after =
                    expected == ConversionResult::SourceFailed       ? "'; nothing was written."
                    : expected == ConversionResult::ValueNotStorable ? "' holds a value that cannot be written as "
                                                                       "text (named above); nothing was written."
                                                                     : "'; it was left as it was.";
                Check(LastLine(errors) == verdict + named + after, "a failed conversion ends with the tool's verdict");
            }
            int entries = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(outFolder))
            {
                ++entries;
            }
            Check(entries == 1, "the tool leaves no file beside its destination");
        }

        void WriteSeeds(const char* seeds, const std::string& sourceFolders)
        {
            std::istringstream folders(sourceFolders);
            int count = 0;
            for (std::string folder; std::getline(folders, folder, ':');)
            {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                {
                    const std::string extension = entry.path().extension().string();
                    for (size_t k = 0; k < s_Kinds.size(); ++k)
                    {
                        if (extension != "." + s_Kinds[k].word)
                        {
                            continue;
                        }
                        const std::string source = entry.path().string();
                        for (const ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
                        {
                            const std::string converted = PathOf(s_Kinds[k], "Seed");
                            if (Convert(s_Kinds[k], source, converted, form) != ConversionResult::Converted)
                            {
                                continue;
                            }
                            const bool isBinary = form == ArchiveForm::Binary;
                            const std::string body =
                                ReadBytes(converted).substr(isBinary ? BINARY_HEADER_BYTES : TEXT_HEADER_BYTES);
                            const char selector = char(k | (isBinary ? BINARY_BIT : 0));
                            WriteBytes(std::string(seeds) + "/seed" + std::to_string(count++), selector + body);
                        }
                    }
                }
            }
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace Kvar::Fuzz;
    SilenceReports();
    for (int i = 0; i < Kvar::ConversionTool::KIND_COUNT; ++i)
    {
        const Kvar::ConversionKind& kind = Kvar::ConversionTool::KINDS[i];
        bool isNew = true;
        for (const Kind& known : s_Kinds)
        {
            isNew = isNew && known.convert != kind.convert;
        }
        if (isNew)
        {
            const std::string word = Kvar::Platform::ToUtf8(kind.typeWord);
            s_Kinds.push_back({word, kind.convert, word == "mesh", word == "brushes"});
        }
    }

    s_Folder = MakeProcessFolder();

    const char* seeds = std::getenv("KVAR_FUZZ_WRITE_SEEDS");
    const char* sourceFolders = std::getenv("KVAR_FUZZ_SEED_FILES");
    if (seeds != nullptr && sourceFolders != nullptr)
    {
        WriteSeeds(seeds, sourceFolders);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Kvar::Fuzz;
    if (size == 0)
    {
        return 0;
    }
    const Kind& kind = s_Kinds[(data[0] & ~BINARY_BIT) % s_Kinds.size()];
    const std::string header = (data[0] & BINARY_BIT) != 0 ? std::string("BIN\n", 4) : std::string("TXT\r\n");
    const std::string file = header + std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool isBinary = (data[0] & BINARY_BIT) != 0;
    ConvertInput(kind, file, isBinary);
    if (IsRunAsProcess(data, size))
    {
        RunToolOnInput(kind, file, isBinary);
    }
    return 0;
}
