// Writing and reading a large mesh-like record in both archive forms: 200,000
// vertices (position, normal, colour, two texture coordinates, each vertex a
// nested object), 400,000 index quadruples, named parts. Every figure is
// given as MB/s of the text form's size ("TextMB/s"), so the two forms
// compare directly; bytes_per_second is the form's own file size. A smoke
// run (Support/SmokeRun.h) makes a hundredth of each: its file is half a
// megabyte.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Archive/NumberText.h"
#include "Engine/Archive/TextLineBuilder.h"
#include "Engine/Archive/TextLineScanner.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/String/FixedString.h"

#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Read and Write both run the one Transfer below, so the labels and their order are the
        // same in both directions and cannot drift apart.
        class Vertex final : public Archivable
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

            Vector3 m_Position;
            Vector3 m_Normal;
            Color m_Color;
            float m_U = 0;
            float m_V = 0;

        private:
            // IO is an ArchiveReader or an ArchiveWriter. Both offer the same member names, so one
            // body serves for loading and saving, and the reader fills the members through the
            // references passed here. Adding, removing or reordering a line changes the record in
            // both directions, and with it the file sizes behind the figures.
            template <class IO>
            void Transfer(IO& io)
            {
                io.Vector3(u"Position", m_Position);
                io.Vector3(u"Normal", m_Normal);
                io.Color(u"Color", m_Color);
                io.Float(u"U", m_U);
                io.Float(u"V", m_V);
            }
        };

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

            FixedString<64> m_Name;
            FixedString<64> m_Material;
            int m_FirstIndex = 0;

        private:
            // Serves both directions as in Vertex: the order of these three lines is the order of
            // the fields in the record.
            template <class IO>
            void Transfer(IO& io)
            {
                io.String(u"Name", m_Name);
                io.String(u"Material", m_Material);
                io.Int(u"FirstIndex", m_FirstIndex);
            }
        };

        // Counted lists are written by hand here; records use the counted
        // field shapes of the archive layer.
        class Mesh final : public Archivable
        {
        public:
            // Each list is stored as a count followed by that many items, so the vector is sized
            // first and its elements are then filled in place. Labels and order must match Write
            // step for step. The one variable count carries three counts in turn, and each is used
            // by its resize before the next read replaces it.
            void Read(Archive& archive) override
            {
                // The 64 is the capacity of m_Name, a FixedString<64>; the two have to change
                // together.
                archive.ReadString(u"Name", m_Name.GetData(), 64);
                unsigned int count = 0;
                archive.ReadUnsignedInt(u"NumVertices", count);
                m_Vertices.resize(count);
                for (Vertex& vertex : m_Vertices)
                {
                    archive.ReadObject(u"Vertex", vertex);
                }
                archive.ReadUnsignedInt(u"NumIndices", count);
                m_Indices.resize(count);
                for (Rectangle& quad : m_Indices)
                {
                    // The Rectangle serves here as a holder of four ints, so one call moves a
                    // whole index quadruple.
                    archive.ReadIntRect(u"Quad", quad);
                }
                archive.ReadUnsignedInt(u"NumParts", count);
                m_Parts.resize(count);
                for (Part& part : m_Parts)
                {
                    archive.ReadObject(u"Part", part);
                }
            }

            // Mirrors Read: the same labels in the same order, with each count ahead of its items.
            // It is not const because the base class method is not, which is why WriteMesh has to
            // cast the shared const mesh.
            void Write(Archive& archive) override
            {
                archive.WriteString(u"Name", m_Name.Get());
                archive.WriteUnsignedInt(u"NumVertices", unsigned(m_Vertices.size()));
                for (Vertex& vertex : m_Vertices)
                {
                    archive.WriteObject(u"Vertex", vertex);
                }
                archive.WriteUnsignedInt(u"NumIndices", unsigned(m_Indices.size()));
                for (Rectangle& quad : m_Indices)
                {
                    archive.WriteIntRect(u"Quad", quad);
                }
                archive.WriteUnsignedInt(u"NumParts", unsigned(m_Parts.size()));
                for (Part& part : m_Parts)
                {
                    archive.WriteObject(u"Part", part);
                }
            }

            FixedString<64> m_Name;
            std::vector<Vertex> m_Vertices;
            std::vector<Rectangle> m_Indices;
            std::vector<Part> m_Parts;
        };

        // The vertices of the benchmark's meshes; twice as many index quadruples.
        int VertexCount() { return Bench::IsSmokeRun() ? 2000 : 200000; }

        // Builds the record from a generator with a fixed seed, so repeated runs of the same build
        // write the same mesh and their figures can be compared. The distributions are left to the
        // standard library, so another library may produce other numbers from the same seed.
        Mesh MakeMesh()
        {
            const int vertices = VertexCount();
            Mesh mesh;
            mesh.m_Name = u"BenchmarkMesh";
            std::mt19937 random(1);
            std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
            std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
            std::uniform_real_distribution<float> channel(0.0f, 1.0f);
            mesh.m_Vertices.resize(size_t(vertices));
            for (Vertex& v : mesh.m_Vertices)
            {
                v.m_Position = Vector3(coordinate(random), coordinate(random), coordinate(random));
                v.m_Normal = Vector3(unit(random), unit(random), unit(random));
                // The colour goes to its packed form and back, so it holds a value that the packed
                // form can represent rather than an arbitrary float per channel.
                v.m_Color = Color::FromPacked(Color(channel(random), channel(random), channel(random), 1.0f).GetPacked());
                v.m_U = channel(random);
                v.m_V = channel(random);
            }
            // Both bounds of this distribution are inclusive, hence the minus one: with 200,000
            // vertices the largest index is 199,999.
            std::uniform_int_distribution<int> index(0, vertices - 1);
            mesh.m_Indices.resize(2 * size_t(vertices));
            for (Rectangle& quad : mesh.m_Indices)
            {
                quad = Rectangle(index(random), index(random), index(random), index(random));
            }
            mesh.m_Parts.resize(64);
            for (size_t i = 0; i < mesh.m_Parts.size(); ++i)
            {
                // The letter wraps after 26 parts, so names repeat: part 0 and part 26 are both
                // "PartA", and part 63 is "PartL" because 63 % 26 is 11.
                mesh.m_Parts[i].m_Name = (u"Part" + std::u16string(1, char16_t(u'A' + i % 26))).c_str();
                mesh.m_Parts[i].m_Material = u"Materials\\Hull\\Plating";
                // The step between parts scales with the mesh: 200,000 * 3 / 100 is 6,000, which
                // puts part 63 at 378,000, still below the 400,000 quadruples. In a smoke run the
                // step is 60 and the last part starts at 3,780 of 4,000.
                mesh.m_Parts[i].m_FirstIndex = int(i) * (vertices * 3 / 100);
            }
            return mesh;
        }

        // The mesh is built by the first call and shared by the later ones. A benchmark that must
        // not time the building calls this before its loop.
        const Mesh& SampleMesh()
        {
            static const Mesh s_Mesh = MakeMesh();
            return s_Mesh;
        }

        // Turns a file name into a path in the temporary folder, written the way the engine's file
        // calls take it here: UTF-16 with backslashes. "/tmp/a.txt" becomes "\tmp\a.txt". Each
        // char becomes one UTF-16 unit without any decoding, so this is meant for plain ASCII
        // paths.
        std::u16string BenchPath(const char* name)
        {
            std::string native = (std::filesystem::temp_directory_path() / name).string();
            std::u16string path;
            for (char c : native)
            {
                path.push_back(c == '/' ? u'\\' : char16_t(c));
            }
            return path;
        }

        // Undoes the conversion of BenchPath, since the standard library needs the native path.
        // file_size throws if the file does not exist, so the file must have been written and
        // closed before this is called.
        size_t FileSize(const std::u16string& path)
        {
            std::string native;
            for (char16_t c : path)
            {
                native.push_back(c == u'\\' ? '/' : char(c));
            }
            return size_t(std::filesystem::file_size(native));
        }

        // A fresh FileArchiveSystem is made for each call, so its setup and the opening and
        // closing of the file are part of what the write benchmarks time.
        void WriteMesh(const std::u16string& path, ArchiveForm form)
        {
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForWrite(path.c_str(), form, false);
            // The cast is needed because WriteObject takes a non-const object. The shared mesh
            // really is a const object, so Mesh::Write and the Transfer calls below it must leave
            // its members unchanged; modifying them would be undefined behaviour.
            archive->WriteObject(u"MeshData", const_cast<Mesh&>(SampleMesh()));
            archives.CloseArchive(archive);
        }

        void ReadMesh(const std::u16string& path, Mesh& mesh)
        {
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForRead(path.c_str(), false);
            archive->ReadObject(u"MeshData", mesh);
            // The failure is asked for while the archive is still open. It is only reported on
            // stderr: the benchmark carries on and still prints its figures, so a message here
            // means that they do not count.
            if (archive->HasReadFailed())
            {
                std::fputs("the benchmark mesh failed to read\n", stderr);
            }
            archives.CloseArchive(archive);
        }

        // The yardstick for every "TextMB/s" figure. The first call writes the sample mesh once in
        // text form, to a file of its own, and measures it; later calls return the stored size.
        size_t TextSize()
        {
            static const size_t s_Size = [] {
                const std::u16string path = BenchPath("kvar-bench-size.txt");
                WriteMesh(path, ArchiveForm::Text);
                return FileSize(path);
            }();
            return s_Size;
        }

        // Call this after the timed loop, when state.iterations() holds the final number. Example:
        // 10 passes in 2 seconds over a 20 MB binary file whose text form has 50 MB give 100 MB/s
        // as bytes_per_second but 250 as TextMB/s.
        void SetRates(benchmark::State& state, size_t fileSize)
        {
            state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize));
            // kIsRate makes the library divide the total by the elapsed time, so the value handed
            // over is the sum over the iterations and not a rate.
            state.counters["TextMB/s"] = benchmark::Counter(double(state.iterations()) * double(TextSize()) / 1.0e6,
                                                            benchmark::Counter::kIsRate);
            state.counters["FileMB"] = double(fileSize) / 1.0e6;
        }

        // The tool writes each destination as a new file (and renames it), so
        // the old output goes outside the timed region: truncating a large
        // file is the file system's cost, not the archive's.
        void RemoveUntimed(benchmark::State& state, const std::u16string& path)
        {
            // PauseTiming and ResumeTiming must stay paired and be called inside the benchmark
            // loop, where the timer is running.
            state.PauseTiming();
            std::string native;
            for (char16_t c : path)
            {
                native.push_back(c == u'\\' ? '/' : char(c));
            }
            // The result is ignored on purpose: before the first iteration there may be no file to
            // remove.
            std::remove(native.c_str());
            state.ResumeTiming();
        }

        void Write(benchmark::State& state, ArchiveForm form, const char* name)
        {
            // Building the mesh and measuring the text size both happen once, on first use.
            // Calling them here keeps that work out of the loop's time.
            SampleMesh();
            TextSize();
            const std::u16string path = BenchPath(name);
            for (auto _ : state)
            {
                RemoveUntimed(state, path);
                WriteMesh(path, form);
            }
            // The last iteration leaves its file in place, because removal comes at the start of
            // an iteration, so there is a file to measure here.
            SetRates(state, FileSize(path));
        }

        void Read(benchmark::State& state, ArchiveForm form, const char* name)
        {
            TextSize();
            const std::u16string path = BenchPath(name);
            // Each read benchmark writes its own input first and so does not depend on a write
            // benchmark having run, even though they share file names.
            WriteMesh(path, form);
            for (auto _ : state)
            {
                // A new mesh per iteration makes the growth of its vectors, and their release at
                // the end of the scope, part of the measured read.
                Mesh mesh;
                ReadMesh(path, mesh);
                benchmark::DoNotOptimize(mesh.m_Vertices.data());
            }
            SetRates(state, FileSize(path));
        }
    }

    // What the file system alone costs for a file of the text form's size:
    // the floor under the archive figures.
    void BM_FileWriteBaseline(benchmark::State& state)
    {
        const std::u16string path = BenchPath("kvar-bench-raw");
        const std::vector<char> block(size_t(1) << 20, 'x');
        for (auto _ : state)
        {
            RemoveUntimed(state, path);
            File* file = g_FileSystem.Open(path.c_str(), FileAccess::Write, FileTranslation::Binary);
            // The file is written in blocks of 1 MiB with a shorter last one: 2.5 MiB goes out as
            // 1, 1 and 0.5. The subtraction below cannot wrap round, because the loop condition
            // has just made sure that written is less than the size.
            for (size_t written = 0; written < TextSize(); written += block.size())
            {
                file->Write(block.data(), std::min(block.size(), TextSize() - written));
            }
            g_FileSystem.Close(file);
        }
        SetRates(state, FileSize(path));
    }

    void BM_FileReadBaseline(benchmark::State& state)
    {
        const std::u16string path = BenchPath("kvar-bench-mesh.txt");
        WriteMesh(path, ArchiveForm::Text);
        std::vector<char> block(size_t(1) << 20);
        for (auto _ : state)
        {
            File* file = g_FileSystem.Open(path.c_str(), FileAccess::Read, FileTranslation::Binary);
            // The data is thrown away; only the reading counts. The loop ends when Read returns
            // zero or less.
            while (file->Read(block.data(), block.size()) > 0)
            {
            }
            g_FileSystem.Close(file);
        }
        SetRates(state, FileSize(path));
    }

    // Every line of the text form, taken where it stands in the file's
    // buffer (state.range(0) == 1) or copied out of it: what the text reader
    // pays per line before it looks at the line.
    void BM_FileLines(benchmark::State& state)
    {
        const std::u16string path = BenchPath("kvar-bench-mesh.txt");
        WriteMesh(path, ArchiveForm::Text);
        const bool inPlace = state.range(0) == 1;
        constexpr int CAPACITY = 1024;
        // Room for 1,024 UTF-16 units at three UTF-8 bytes each, the most that a single unit
        // needs, and eight spare bytes: 3,080 in all.
        std::vector<char> copy(CAPACITY * 3 + 8);
        // Counts over all iterations and is not reset per pass, which is what the rate counter at
        // the end expects.
        int64_t lines = 0;
        for (auto _ : state)
        {
            File* file = g_FileSystem.Open(path.c_str(), FileAccess::Read, FileTranslation::Text);
            for (;;)
            {
                const char* text = nullptr;
                int bytes = 0;
                // With argument 0 the short circuit skips TakeBufferedLine, so every line is
                // copied. With argument 1 a false return falls back to the copying call, which is
                // also the only place where the end of the file is noticed and the loop left.
                if (!(inPlace && file->TakeBufferedLine(CAPACITY, text, bytes)))
                {
                    const File::LineResult result = file->ReadLineUtf8(copy.data(), CAPACITY, bytes);
                    if (result == File::LineResult::Nothing || result == File::LineResult::Error)
                    {
                        break;
                    }
                    text = copy.data();
                }
                // Touching the last byte makes the compiler really deliver the line. This relies
                // on bytes being at least one for every line that gets here.
                benchmark::DoNotOptimize(text[bytes - 1]);
                ++lines;
            }
            g_FileSystem.Close(file);
        }
        SetRates(state, FileSize(path));
        state.counters["Lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
    }

    // The label and value steps of text lines in memory, without a file: a
    // mesh vertex's labels with its floats, then a triangle's labels with
    // its indices, built and scanned back.
    void BM_TextLineSteps(benchmark::State& state)
    {
        const char16_t* const labels[] = {u"Position", u"Normal", u"Tangent", u"U0", u"V0",
                                          u"iVertex0", u"iVertex1", u"iVertex2", u"iMaterial"};
        std::vector<float> values(4096);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
        for (float& value : values)
        {
            value = coordinate(random);
        }
        // The eight extra bytes, zeroed at the start, let the scanner load eight bytes at a time
        // past the end of the longest line without leaving the array.
        char line[TextLineBuilder::MAX_BYTES + 8] = {};
        int64_t steps = 0;
        // Runs on across iterations. Nine labels and 4,096 values share no factor, so each label
        // is paired with a different value from pass to pass and meets all of them in 4,096
        // passes.
        size_t next = 0;
        for (auto _ : state)
        {
            for (const char16_t* label : labels)
            {
                TextLineBuilder builder(line);
                builder.Text(label);
                builder.Ascii(' ');
                const float value = values[next++ % values.size()];
                if (label[0] == u'i')
                {
                    // The product lies between -200,000 and 200,000, and the mask keeps its low 18
                    // bits, which gives a non-negative index up to 262,143. A value of 10 gives
                    // 40,000; a value of -1 gives -4,000, which the mask turns into 258,144.
                    builder.Int(int32_t(value * 4000.0f) & 0x3FFFF);
                }
                else
                {
                    builder.Fixed(value, 6);
                }
                char* end = builder.End();
                // Scanned as the reader does: up to the line feed, eight bytes readable past it.
                const char* valueText = static_cast<const char*>(std::memchr(line, ' ', size_t(end - line))) + 1;
                // The labels contain no space, so the first one found ends the label and the value
                // starts right after it. The end passed here is one before End(), which leaves out
                // the line feed.
                TextLineScanner scan(valueText, end - 1, true);
                float back = 0;
                // Index lines are scanned as floats too, so this step measures one scanning path
                // for both kinds of line. The result is not compared with the value written.
                scan.Float(back);
                benchmark::DoNotOptimize(back);
                ++steps;
            }
        }
        state.counters["Lines/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    }

    // The number steps of whole mesh items in the writer's shape, without a
    // file: arg 0 reads, arg 1 writes, a vertex's floats (one or two whole
    // digits, six decimals) and a triangle's indices.
    void BM_FixedShapeNumbers(benchmark::State& state)
    {
        const bool reads = state.range(0) == 0;
        constexpr size_t COUNT = 4096;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
        std::vector<float> floats(COUNT);
        std::vector<uint32_t> indices(COUNT);
        for (size_t i = 0; i < COUNT; ++i)
        {
            floats[i] = coordinate(random);
            indices[i] = uint32_t(random() % 1000000);
        }
        // Room for every number and its space, and the eight readable bytes
        // the reads look past the last one.
        std::vector<char> text(COUNT * (NumberText::MAX_INT_LENGTH + 16) + 16, ' ');
        // Writes each pair as float, space, integer, space. The reading loop depends on exactly
        // one space after each number. Returning the end pointer gives the timed loop a result to
        // keep alive.
        const auto writeAll = [&] {
            char* out = text.data();
            for (size_t i = 0; i < COUNT; ++i)
            {
                out = NumberText::FormatFixed6(out, floats[i]);
                *out++ = ' ';
                out = NumberText::FormatInt(out, int32_t(indices[i]));
                *out++ = ' ';
            }
            return out;
        };
        // Fills the buffer once before timing, as reading needs text to work on.
        writeAll();
        for (auto _ : state)
        {
            if (!reads)
            {
                benchmark::DoNotOptimize(writeAll());
                continue;
            }
            const char* p = text.data();
            // A null pointer from either parser means failure and is handed through the
            // conditional steps below, so nothing is parsed after it and the loop stops. On
            // "12.345678 4711 " the first call ends at the first space, p + 1 skips it, and the
            // second call ends at the last space.
            for (size_t i = 0; i < COUNT && p != nullptr; ++i)
            {
                float value = 0;
                uint32_t index = 0;
                p = NumberText::ParseFixedFloat(p, value);
                p = p != nullptr ? NumberText::ParseFixedUnsigned(p + 1, index) : nullptr;
                p = p != nullptr ? p + 1 : nullptr;
                benchmark::DoNotOptimize(value);
                benchmark::DoNotOptimize(index);
            }
            // Checked after the loop, so that a failure on the very last pair is caught as well.
            if (p == nullptr)
            {
                state.SkipWithError("a number in the writer's shape was not read");
                break;
            }
        }
        state.counters["Numbers/s"] =
            benchmark::Counter(double(state.iterations()) * 2.0 * COUNT, benchmark::Counter::kIsRate);
    }

    // The six cached direction lists that every mesh write rebuilds, for a
    // sphere of 200,000 vertices whose normals point outwards (as full as
    // the lists of a real hull get).
    void BM_MeshDirectionLists(benchmark::State& state)
    {
        MeshData mesh;
        const int VERTICES = VertexCount();
        constexpr int RINGS = 400;
        // 200,000 vertices give 500 per ring, a smoke run 5. The vertex count must be a multiple
        // of RINGS; otherwise k / PER_RING would reach 400 and theta would pass the pole.
        const int PER_RING = VERTICES / RINGS;
        mesh.SetBoundingRadius(50.0f);
        mesh.GetVertices().SetSize(VERTICES);
        for (int k = 0; k < VERTICES; ++k)
        {
            // The half step puts each ring in the middle of its band, so neither the first nor the
            // last ring collapses into a single point at a pole.
            const float theta = 3.14159265f * (float(k / PER_RING) + 0.5f) / RINGS;
            const float phi = 2.0f * 3.14159265f * float(k % PER_RING) / PER_RING;
            // The sines and cosines make this a unit vector with its second component along the
            // pole axis. Multiplied by 50 it gives the position, which agrees with the bounding
            // radius set above.
            const Vector3 normal(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh.GetVertices()[k].m_Normal = normal;
            mesh.GetVertices()[k].m_Position = normal * 50.0f;
        }
        for (auto _ : state)
        {
            mesh.UpdateCachedVertexIndices();
            benchmark::DoNotOptimize(mesh.GetCachedVertexIndices(Direction::UP).Size());
        }
    }

    void BM_WriteText(benchmark::State& state) { Write(state, ArchiveForm::Text, "kvar-bench-mesh.txt"); }
    void BM_ReadText(benchmark::State& state) { Read(state, ArchiveForm::Text, "kvar-bench-mesh.txt"); }
    void BM_WriteBinary(benchmark::State& state) { Write(state, ArchiveForm::Binary, "kvar-bench-mesh.bin"); }
    void BM_ReadBinary(benchmark::State& state) { Read(state, ArchiveForm::Binary, "kvar-bench-mesh.bin"); }

    // UseRealTime bases the rates on wall-clock time, because waiting for the file system does not
    // show up as CPU time. The benchmarks that work purely in memory keep the default.
    BENCHMARK(BM_FileWriteBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(BM_FileReadBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(BM_FileLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(BM_TextLineSteps);
    BENCHMARK(BM_MeshDirectionLists)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_FixedShapeNumbers)->Arg(0)->Arg(1);
    BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Expands to main, so it stands outside the namespace and may appear only once in a program; each
// benchmark file that has it is built as a program of its own.
BENCHMARK_MAIN();
