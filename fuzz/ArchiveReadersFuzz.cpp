// Feeds arbitrary bytes to the readers that take input from outside: the bit
// stream (network message bodies, straight from memory), the binary form
// ("BIN\n" and the bytes) and the text form ("TXT\r\n" and the bytes), the
// file forms through a temporary file and the file archive system, as the
// tool reads them. One record stores a value of every kind, nested, and
// every field shape: enumerations by name and counted fields of every
// container kind and element kind. The same bytes are also replayed as a
// cache file (into a bit stream), and read by one of the loaders of
// run-time data (the music, effect and dialogue sound data files, the music
// themes, a texture animation, a font definition, the interface colours, the
// brush animations, the explosions, the exhaust trail constants, the
// gameplay constants and the galaxy view's background layer data) in one
// file form; the input's length picks both.
//
// Besides the sanitizers' findings, a run fails (traps) when
//   - a file or an archive is left open after a read;
//   - a bit-stream body that read without failure does not come back the
//     same: writing what was read and reading that again must give the same
//     bytes (floats travel as bits, so nothing may change);
//   - the sound data holds more entries than its table, or an alternate link
//     that does not go both ways.
//
// Seeds: with KVAR_FUZZ_WRITE_SEEDS=<folder> the target writes the record's
// three forms there as seed inputs and exits (scripts/test.sh does this);
// with KVAR_FUZZ_SEED_FILES=<folders separated by ':'> also the body of every
// text run-time data file (.sounddata, .musicdata, .font, .textureAnimation,
// .color, .brushanimations, .ExplosionData, .exhaustTrailDef, .constants,
// .manifest, .skyboxbackdropdata, .coronadata, .postprocessdata) found
// there.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveEnumField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/CacheArchive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/List.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Texture/TextureAnimation.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundDataPool.h"
#include "Engine/String/FixedString.h"
#include "FuzzSupport.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Program/GameLoadingSystemDef.h"
#include "Game/Render/Effect/ExhaustTrailDef.h"
#include "Game/Render/Effect/ExhaustTrailEffectSystem.h"
#include "Game/Render/Asteroids.h"
#include "Game/Render/CoronaSystem.h"
#include "Game/Render/DustClouds.h"
#include "Game/Render/Effect/ExplosionEffectSystem.h"
#include "Game/Render/FarStarSystem.h"
#include "Game/Render/LensFlare.h"
#include "Game/Render/PlanetElevators.h"
#include "Game/Render/PostProcess.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Render/Starscape.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/EnterPasswordDialogWindow.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/StatefulEnumScreenButton.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/WindowImplForGS.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::Fuzz
{
// Two enumerators are written by their own identifier, while Capital goes by a text of its own
// that holds a space. The field reader therefore has to cope with a name that is neither the
// identifier nor a single word.
#define KVAR_FUZZ_HULL(X, XN) X(Frigate) X(Cruiser) XN(Capital, u"Capital Ship")
    KVAR_NAMED_ENUM(Hull, KVAR_FUZZ_HULL)

    namespace
    {
        // A value that takes its label from the caller instead of naming fields of its own. Record
        // uses it both alone, as m_Level, and as the element of a counted array, m_Levels.
        class Level : public SingleLineArchivable
        {
        public:
            void Read(const char16_t* label, Archive& archive) override { archive.ReadInt(label, m_Value); }
            void Write(const char16_t* label, Archive& archive) override { archive.WriteInt(label, m_Value); }

            int m_Value = 0;
        };

        // The innermost object: it stands inside Branch and is also the element of the counted
        // containers m_Leaves and m_Queue, so a change to its fields changes the body of all of
        // these.
        class Leaf : public Archivable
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

            int m_Count = 0;
            // Room for three units and the terminator, so the sample's "abc" fills it exactly and
            // a longer tag in the input does not fit.
            FixedString<4> m_Tag;
            bool m_On = false;

        private:
            // One template serves both directions: Read instantiates it with an ArchiveReader and
            // Write with an ArchiveWriter. The order and labels of the fields are thus stated once
            // and cannot drift apart, which the round-trip check in ReadBitStream depends on.
            // Branch and Record follow the same pattern.
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(u"count", m_Count);
                io.String(u"tag", m_Tag);
                io.Bool(u"on", m_On);
            }
        };

        class Branch : public Archivable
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

            Leaf m_Leaf;
            float m_Weight = 0.0f;
            // Sample leaves this one at its defaults, so the seeds hold an object of zeroes and an
            // empty string next to the filled m_Leaf.
            Leaf m_Empty;

        private:
            template <class IO>
            void Transfer(IO& io)
            {
                io.Object(u"leaf", m_Leaf);
                io.Float(u"weight", m_Weight);
                io.Object(u"empty", m_Empty);
            }
        };

        // Every value kind the archives know, strings into buffers from 1
        // unit (the terminator alone) upwards, and objects two deep.
        class Record : public Archivable
        {
        public:
            // A fixed array leaves its scalars to the owner, and a read that
            // finds nothing keeps what was there.
            Record()
            {
                for (float& weight : m_Weights)
                {
                    weight = 0.0f;
                }
                for (bool& on : m_Switches)
                {
                    on = false;
                }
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

            // Builds the record behind the seeds that WriteSeeds writes. It aims at the edges of
            // each field: full bit widths, strings that fill their buffer, negative numbers, a
            // character outside ASCII and containers with one or two elements. A field added to
            // Record should get a value here as well, or the seeds carry only its default.
            static Record Sample()
            {
                Record r;
                r.m_Flag = 1;
                // Seven bits hold 0 to 127, so 100 fits; m_Flag above has one bit and takes its
                // largest value, 1.
                r.m_Seven = 100;
                r.m_Word = 0xDEADBEEFu;
                r.m_Color = Color(1.0f, 0.5f, 0.25f, 1.0f);
                r.m_Area = Rectangle(10, 20, 110, 70);
                r.m_FrameSize = Point(640, 480);
                r.m_StartTopLeft = Point(-5, 7);
                r.m_Rotation = Quaternion(0.25f, -0.5f, 0.125f, 1.0f);
                r.m_Transform.m_Elements[3][0] = 1.0f;
                r.m_Orientation = Matrix33(0, 0, 1, 0, 1, 0, -1, 0, 0);
                r.m_Position = Vector3(1.5f, -2.25f, 1e5f);
                r.m_Name = u"Hello W\u00F6rld";
                r.m_Short = u"x";
                r.m_Visible = true;
                r.m_Mass = 2.5;
                r.m_Scale = 0.1f;
                r.m_Offset = -42;
                // The largest 32-bit value, 2^32 - 1, which a signed int cannot hold; a path that
                // went through a signed number would show here.
                r.m_Mask = 4294967295u;
                r.m_Level.m_Value = 7;
                r.m_Branch.m_Leaf.m_Count = 3;
                r.m_Branch.m_Leaf.m_Tag = u"abc";
                r.m_Branch.m_Weight = -1.0f;
                r.m_Hull = Hull::Capital;
                r.m_HullAsInt = Hull::Cruiser;
                // Adds the leaf as filled in above, so this line has to stay below the assignments
                // to m_Count and m_Tag; earlier, it would store an empty leaf.
                r.m_Leaves.Add(r.m_Branch.m_Leaf);
                r.m_Slots.Add(4);
                r.m_Weights[1] = 0.5f;
                r.m_Switches[0] = true;
                r.m_Tags.Add(FixedString<8>(u"fast"));
                // m_Hulls and m_Masks are declared with 0 as their second template argument and
                // get their room by hand before the first Add; the vectors declared with 1 are
                // added to directly.
                r.m_Hulls.SetMaxSize(2, false);
                r.m_Hulls.Add(Hull::Cruiser);
                // A value outside the three named hulls, so the seeds also show how an enumeration
                // without a valid name is stored.
                r.m_Hulls.Add(Hull::Invalid);
                r.m_Points.Add(Vector3(1.0f, 2.0f, 3.0f));
                r.m_Colors.Add(Color(0.0f, 1.0f, 0.0f, 1.0f));
                r.m_Times.Add(1.25);
                r.m_Masks.SetMaxSize(1, false);
                r.m_Masks.Add(0x80000000u);
                // Both elements exist after SetSize, and only the second is given a value: the
                // array is stored as 0 and 9.
                r.m_Levels.SetSize(2);
                r.m_Levels[1].m_Value = 9;
                r.m_Order.PushBack(3);
                r.m_Order.PushBack(1);
                r.m_Queue.PushBack(Leaf());
                return r;
            }

            // The first three fields are full unsigned ints in memory, but Transfer passes 1, 7
            // and 32 as their widths. A value assigned here must fit its width: m_Seven can carry
            // 127 but not 128.
            unsigned int m_Flag = 0;
            unsigned int m_Seven = 0;
            unsigned int m_Word = 0;
            Color m_Color;
            Rectangle m_Area;
            Point m_FrameSize;
            Point m_StartTopLeft;
            Quaternion m_Rotation;
            Matrix44 m_Transform;
            Matrix33 m_Orientation;
            Vector3 m_Position;
            FixedString<32> m_Name;
            FixedString<2> m_Short;
            // Only the empty string fits, as the single unit is taken by the terminator. Any text
            // the input gives for this field is too long, which tests the shortest possible
            // buffer.
            FixedString<1> m_Nothing;
            bool m_Visible = false;
            double m_Mass = 0.0;
            float m_Scale = 0.0f;
            int m_Offset = 0;
            unsigned int m_Mask = 0;
            Level m_Level;
            Branch m_Branch;
            Hull::Enum m_Hull = Hull::Frigate;
            // Holds a hull as a plain int, so its type does not say which enumeration it belongs
            // to; Transfer passes a Hull{} beside it for that reason.
            int m_HullAsInt = 0;
            // At most two leaves fit, while the count comes from the input and can be any number.
            // The containers of fixed size test that a count larger than the room stays harmless
            // to memory.
            FixedVector<Leaf, 2> m_Leaves;
            FixedVector<int, 2> m_Slots;
            FixedArray<float, 3> m_Weights;
            FixedArray<bool, 2> m_Switches;
            DynamicVector<FixedString<8>, 1> m_Tags;
            DynamicVector<Hull::Enum, 0> m_Hulls;
            DynamicVector<Vector3, 1> m_Points;
            DynamicVector<Color, 1> m_Colors;
            DynamicVector<double, 1> m_Times;
            DynamicVector<unsigned int, 0> m_Masks;
            DynamicArray<Level> m_Levels;
            List<int> m_Order;
            List<Leaf> m_Queue;

        private:
            // The single list of the record's fields, for reading and writing alike. A new field
            // needs a line here and a member with an initial value: a read that finds nothing
            // leaves the member as it was, and without a set value the comparison of written bytes
            // would depend on leftover memory.
            template <class IO>
            void Transfer(IO& io)
            {
                io.Bits(u"flag", m_Flag, 1);
                io.Bits(u"seven", m_Seven, 7);
                io.Bits(u"word", m_Word, 32);
                io.Color(u"color", m_Color);
                io.IntRect(u"area", m_Area);
                io.IntVector2(u"frameSize", m_FrameSize);
                io.IntPoint(u"startTopLeft", m_StartTopLeft);
                io.Vector4(u"rotation", m_Rotation);
                io.Matrix44(u"transform", m_Transform);
                io.Matrix33(u"orientation", m_Orientation);
                io.Vector3(u"position", m_Position);
                io.String(u"name", m_Name);
                io.String(u"short", m_Short);
                io.String(u"nothing", m_Nothing);
                io.Bool(u"visible", m_Visible);
                io.Double(u"mass", m_Mass);
                io.Float(u"scale", m_Scale);
                io.Int(u"offset", m_Offset);
                io.UnsignedInt(u"mask", m_Mask);
                io.SingleLine(u"level", m_Level);
                io.Object(u"branch", m_Branch);
                io.Enum(u"hull", m_Hull);
                // The Hull{} carries no value of interest; it only tells the call which names to
                // use for the int.
                io.Enum(u"hullAsInt", m_HullAsInt, Hull{});
                // A counted field takes two labels, the first for the number of elements and the
                // second for each element. The two are independent texts, as "queueCount" and
                // "queued" below show.
                io.Counted(u"leafCount", u"leaf", m_Leaves);
                // The int vector names the Plain form explicitly, whereas the vector of leaves
                // above takes the default; together the two lines cover both calls.
                io.Counted(u"slotCount", u"slot", m_Slots, FixedVectorForm::Plain);
                io.Counted(u"weightCount", u"weight", m_Weights);
                io.Counted(u"switchCount", u"switch", m_Switches);
                io.Counted(u"tagCount", u"tag", m_Tags);
                io.Counted(u"hullCount", u"hull", m_Hulls);
                io.Counted(u"pointCount", u"point", m_Points);
                io.Counted(u"colorCount", u"color", m_Colors);
                io.Counted(u"timeCount", u"time", m_Times);
                io.Counted(u"maskCount", u"mask", m_Masks);
                io.Counted(u"levelCount", u"level", m_Levels);
                io.Counted(u"orderCount", u"order", m_Order);
                io.Counted(u"queueCount", u"queued", m_Queue);
            }
        };

        // The name of the outermost object, shared by every write and read of a Record. The seeds
        // are written under it, so it must be the name that ReadFile asks for.
        constexpr const char16_t* LABEL = u"Fuzz";

        // One path for the whole process, set in LLVMFuzzerInitialize. Each step of an input
        // overwrites the file there, so a reader sees only what the latest WriteFile put in it.
        std::u16string s_FilePath;
        // Created in LLVMFuzzerInitialize and kept until the process ends. As it outlives each
        // input, its count of archives must be back at zero after every read, or a leak from one
        // input would be blamed on the next.
        FileArchiveSystem* s_pArchives = nullptr;

        // Writes the record into a fresh stream and returns a copy of the bytes, because the
        // stream and its buffer end with this function.
        std::string BitStreamBytes(Record& record)
        {
            BitStreamArchive out;
            out.WriteObject(LABEL, record);
            return std::string(reinterpret_cast<const char*>(out.GetData()), size_t(out.GetDataLength()));
        }

        // Reads the input as a Record, writes it out (first), reads that back and writes it a
        // second time; the two writings must match. The input itself is not compared, since it may
        // be longer than the record it holds: bits left over are allowed.
        void ReadBitStream(const uint8_t* data, size_t size)
        {
            // Longer bodies are skipped rather than cut. The test also comes before the conversion
            // to int below, so the size is compared while it is still a size_t.
            if (size > size_t(BitStreamArchive::MAX_SIZE))
            {
                return;
            }
            BitStreamArchive in(int(size), data);
            Record record;
            in.ReadObject(LABEL, record);
            // Checked before the failure test, so that it also holds for reads that failed:
            // running out of input must not move the position past the end.
            Check(in.GetBitsRemaining() >= 0, "a bit stream read stays inside its body");
            // A failed read may leave the record partly filled, so there is nothing meaningful to
            // compare.
            if (in.HasReadFailed())
            {
                return;
            }
            const std::string first = BitStreamBytes(record);
            BitStreamArchive again(int(first.size()), first.data());
            Record copy;
            again.ReadObject(LABEL, copy);
            // The bytes come from our own writer, so a failure here is no longer the input's
            // doing: reader and writer disagree about a field.
            Check(!again.HasReadFailed(), "a body the stream wrote reads back");
            Check(first == BitStreamBytes(copy), "a body read and written again is unchanged");
        }

        // Replaces the file's contents with the header and the input. It is closed before
        // returning, because the readers open it again by path and the later checks expect no open
        // file.
        void WriteFile(const std::string& header, const uint8_t* data, size_t size)
        {
            // Binary translation keeps the bytes as given; a change of line ends would alter both
            // the "\r\n" of the text header and the input.
            File* file = g_FileSystem.Open(s_FilePath.c_str(), FileAccess::Write, FileTranslation::Binary);
            Check(file != nullptr, "the input file can be written");
            file->Write(header.data(), header.size());
            // For an empty input the file holds the header alone, which is a case of its own for
            // the readers.
            if (size > 0)
            {
                file->Write(data, size);
            }
            g_FileSystem.Close(file);
        }

        void ReadFile(const std::string& header, const uint8_t* data, size_t size)
        {
            WriteFile(header, data, size);
            FileArchive* archive = s_pArchives->OpenForRead(s_FilePath.c_str(), false);
            // Refusing the file is a valid outcome, so a null archive is no error. The two checks
            // below run either way and thus also cover an open that gave up halfway.
            if (archive != nullptr)
            {
                Record record;
                archive->ReadObject(LABEL, record);
                // The answer does not matter, as leftover input is normal here; the call is made
                // to run the query on whatever state the read left behind.
                archive->HasUnreadInput();
                s_pArchives->CloseArchive(archive);
            }
            Check(s_pArchives->GetArchiveCount() == 0, "no archive is left open");
            Check(g_FileSystem.GetOpenFiles().empty(), "no file is left open");
        }

        // Filled by the three sound loaders and kept between inputs, which is why ReadSoundData
        // empties it before it returns.
        SoundDataPool* s_pSoundData = nullptr;

        // Searches the alternates of to for the very entry from, comparing addresses and not
        // contents, so an equal copy would not count as a link back.
        bool IsLinkedBack(const SoundData& from, const SoundData* to)
        {
            for (const SoundData* alternate : to->alternates)
            {
                if (alternate == &from)
                {
                    return true;
                }
            }
            return false;
        }

        // The file already holds the input in one form. Opening an archive
        // costs more than reading it, so each input goes to one loader in
        // one form, both picked by its length: every loader sees every kind
        // of input in both forms.
        void ReadSoundData(size_t size)
        {
            using Loader = bool (*)(Archive&);
            // The position in this table decides which input lengths reach a loader, so inserting
            // or removing an entry sends existing inputs to other loaders. Most entries build
            // their object on the spot, so each input starts from a new one and its destructor
            // runs on whatever state the read left.
            const Loader loaders[] = {
                [](Archive& archive) { return s_pSoundData->ReadMusic(archive); },
                [](Archive& archive) { return s_pSoundData->ReadEffects(archive); },
                [](Archive& archive) { return s_pSoundData->ReadDialogue(archive); },
                [](Archive& archive) { return g_MusicSystem.ReadThemes(archive); },
                [](Archive& archive) {
                    TextureAnimation animation;
                    animation.Read(archive);
                    return !archive.HasReadFailed();
                },
                [](Archive& archive) {
                    Font font;
                    archive.ReadObject(u"Font", font);
                    return !archive.HasReadFailed();
                },
                [](Archive& archive) {
                    HUDColor colors;
                    return colors.ReadColors(archive);
                },
                [](Archive& archive) {
                    // The infos only: the frames are built from them by
                    // code the brush animation tests hold to its limits.
                    BrushAnimationSystem animations;
                    return animations.ReadInfos(archive);
                },
                [](Archive& archive) {
                    WindowImplForGS::ImplDef common;
                    common.Read(archive);
                    return !archive.HasReadFailed();
                },
                // The window kit's records, as their owners' definitions hold them.
                [](Archive& archive) {
                    // The window is made with a null pointer and zero, and only its Read is
                    // called; the next two entries do likewise with their null arguments.
                    TabWindow tabs(nullptr, 0);
                    tabs.Read(archive);
                    return !archive.HasReadFailed();
                },
                [](Archive& archive) {
                    EnterPasswordDialogWindow dialog(nullptr, nullptr);
                    dialog.Read(archive);
                    return !archive.HasReadFailed();
                },
                [](Archive& archive) {
                    StatefulEnumScreenButton<NumberOfVictors> button(nullptr);
                    button.Read(archive);
                    return !archive.HasReadFailed();
                },
                [](Archive& archive) {
                    ExplosionEffectSystem explosions;
                    return explosions.ReadDefs(archive);
                },
                [](Archive& archive) {
                    ExhaustTrailDef trails;
                    return ExhaustTrailEffectSystem::ReadDef(archive, trails);
                },
                [](Archive& archive) {
                    GameplayConstantsSystem constants;
                    archive.ReadObject(GameplayConstantsSystem::OBJECT_NAME, constants);
                    return !archive.HasReadFailed();
                },
                // The galaxy view's background layers.
                [](Archive& archive) {
                    FarStarSystem farStars;
                    return farStars.ReadInfo(archive);
                },
                [](Archive& archive) {
                    Starscape starscape;
                    return starscape.ReadValues(archive);
                },
                [](Archive& archive) {
                    LensFlare flare;
                    // The result is kept in a variable because Release has to run after the read
                    // and before the flare goes out of scope, whether the read succeeded or not.
                    const bool isRead = flare.ReadData(archive);
                    flare.Release();
                    return isRead;
                },
                [](Archive& archive) {
                    Asteroids asteroids;
                    return asteroids.ReadDefs(archive);
                },
                [](Archive& archive) {
                    DustClouds clouds;
                    return clouds.ReadDefs(archive);
                },
                [](Archive& archive) {
                    PlanetElevators elevators;
                    return elevators.ReadValues(archive);
                },
                [](Archive& archive) {
                    GameLoadingSystemDef loadScreen;
                    loadScreen.Read(archive);
                    return !archive.HasReadFailed();
                },
                // The galaxy view's sky, glows and bloom.
                [](Archive& archive) {
                    DynamicVector<FixedString<260>, 1> names;
                    return SkyboxRenderer::ReadManifest(archive, names);
                },
                [](Archive& archive) {
                    std::vector<SkyboxRenderer::Properties> records;
                    return SkyboxRenderer::ReadBackdrops(archive, records);
                },
                [](Archive& archive) {
                    CoronaSystem coronas;
                    return coronas.ReadData(archive);
                },
                [](Archive& archive) {
                    PostProcess post;
                    return post.ReadData(archive);
                },
            };
            FileArchive* archive = s_pArchives->OpenForRead(s_FilePath.c_str(), false);
            if (archive != nullptr)
            {
                // The loader's result is dropped on purpose: refusing bad input is as good as
                // accepting it. What counts is the state left behind, which the checks below
                // examine.
                loaders[size % (sizeof(loaders) / sizeof(loaders[0]))](*archive);
                s_pArchives->CloseArchive(archive);
            }
            // Runs after every loader, though only the first three can have put entries in the
            // pool; for the others it is empty and the loop below does nothing. It must come
            // before that loop, which checks the links between alternates.
            s_pSoundData->LinkAlternateGroups();
            Check(s_pSoundData->Size() <= SoundDataPool::MAX_SIZE, "the sound data stays inside its table");
            for (int i = 0; i < s_pSoundData->Size(); ++i)
            {
                const SoundData* entry = s_pSoundData->At(i);
                for (const SoundData* alternate : entry->alternates)
                {
                    Check(IsLinkedBack(*entry, alternate), "every alternate link goes both ways");
                }
            }
            // Empties the pool so that the next input does not add to this one's entries and a
            // failure depends on a single input.
            s_pSoundData->ReleaseAll();
            Check(s_pArchives->GetArchiveCount() == 0, "no archive is left open");
            Check(g_FileSystem.GetOpenFiles().empty(), "no file is left open");
        }

        // The cache form gets no header, so the input is the whole file. The stream that receives
        // the replay is thrown away; only the replay itself and the closing of the file are under
        // test.
        void ReplayCache(const uint8_t* data, size_t size)
        {
            WriteFile(std::string(), data, size);
            BitStreamArchive destination;
            CacheArchive::Replay(s_FilePath.c_str(), destination);
            Check(g_FileSystem.GetOpenFiles().empty(), "no file is left open");
        }

        // Reads through the C library instead of the archive classes, so a seed holds exactly the
        // bytes on disk, header included. The callers cut off what the target adds again.
        std::string ReadInputFile()
        {
            std::FILE* in = std::fopen(Platform::ToUtf8(s_FilePath.c_str()).c_str(), "rb");
            Check(in != nullptr, "a seed can be read back");
            std::string bytes;
            char buffer[4096];
            // Reads up to 4096 bytes at a time and appends only the n that arrived; the loop ends
            // when a read gives none.
            for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), in)) > 0;)
            {
                bytes.append(buffer, n);
            }
            std::fclose(in);
            return bytes;
        }

        // The record in each form, without the file headers that the target
        // adds itself: good starting points for the mutations.
        void WriteSeeds(const char* folder)
        {
            Record record = Record::Sample();
            WriteSeed(folder, "bits", BitStreamBytes(record));
            for (const ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                // Uses the input path as scratch space, which is free because no input has been
                // run yet. Each archive must be closed before ReadInputFile, so that everything
                // written has reached the file.
                FileArchive* archive = s_pArchives->OpenForWrite(s_FilePath.c_str(), form, false);
                Check(archive != nullptr, "a seed can be written");
                archive->WriteObject(LABEL, record);
                s_pArchives->CloseArchive(archive);
                // The text header is the byte-order mark and "TXT\r\n", the binary one "BIN\n".
                WriteSeed(folder, form == ArchiveForm::Text ? "text" : "binary",
                          ReadInputFile().substr(form == ArchiveForm::Text ? 8 : 4));
            }
            CacheArchive cache;
            Check(cache.Open(s_FilePath.c_str()), "a cache seed can be written");
            cache.WriteObject(LABEL, record);
            cache.Close();
            // Stored whole, unlike the two before it, since ReplayCache puts no header in front of
            // its input.
            WriteSeed(folder, "cache", ReadInputFile());
        }

        // Hand-written text files, less their byte-order mark and "TXT\r\n".
        void WriteSoundDataSeeds(const char* folder, const std::string& sourceFolders)
        {
            // Eight bytes: three for the mark and five for "TXT\r\n". The escape \xBF ends where
            // it does because T is not a hexadecimal digit; a letter from A to F in that place
            // would be taken into it.
            const std::string textHeader = "\xEF\xBB\xBFTXT\r\n";
            std::istringstream folders(sourceFolders);
            // Counts across all folders, so files of the same name in different places get seeds
            // of their own: data0, data1 and so on.
            int count = 0;
            for (std::string source; std::getline(folders, source, ':');)
            {
                // Goes through subfolders too. A folder that cannot be opened throws, and as
                // nothing here catches it, the seed run ends there.
                for (const auto& entry : std::filesystem::recursive_directory_iterator(source))
                {
                    const std::string extension = entry.path().extension().string();
                    // The comparison respects case, so the extensions must be spelled as on disk,
                    // such as .ExplosionData with its capitals.
                    if (extension != ".sounddata" && extension != ".musicdata" && extension != ".font" &&
                        extension != ".textureAnimation" && extension != ".color" &&
                        extension != ".brushanimations" && extension != ".ExplosionData" &&
                        extension != ".exhaustTrailDef" && extension != ".constants" && extension != ".manifest" &&
                        extension != ".skyboxbackdropdata" && extension != ".coronadata" &&
                        extension != ".postprocessdata")
                    {
                        continue;
                    }
                    std::ifstream in(entry.path(), std::ios::binary);
                    // The extra parentheses around the first iterator are needed: without them the
                    // line would declare a function instead of a string.
                    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                    // Takes only files that begin with the full text header. One in another form,
                    // or shorter than eight bytes, compares unequal and is passed over without a
                    // message.
                    if (bytes.compare(0, textHeader.size(), textHeader) == 0)
                    {
                        WriteSeed(folder, ("data" + std::to_string(count++)).c_str(), bytes.substr(textHeader.size()));
                    }
                }
            }
        }
    }
}

// libFuzzer calls this once before the first input. It creates the objects and the path that every
// function above relies on, so it must finish before any of them is used, the seed writers
// included.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace Kvar::Fuzz;
    SilenceReports();
    s_pArchives = new Kvar::FileArchiveSystem;
    s_pSoundData = new Kvar::SoundDataPool;
    s_FilePath = Kvar::Platform::ToUtf16((MakeProcessFolder() + "/input").c_str());

    if (const char* seeds = std::getenv("KVAR_FUZZ_WRITE_SEEDS"))
    {
        WriteSeeds(seeds);
        // Looked at only while seeds are being written; set alone, this variable has no effect.
        if (const char* sourceFolders = std::getenv("KVAR_FUZZ_SEED_FILES"))
        {
            WriteSoundDataSeeds(seeds, sourceFolders);
        }
        // Ends the process before the fuzzer starts on any input, so a seed run only writes files.
        std::exit(0);
    }
    return 0;
}

// Runs every reader on the same bytes, in an order that matters: ReadSoundData opens the file the
// ReadFile just before it left, header included. It must therefore follow the ReadFile of its form
// and come before the next write to the path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Kvar::Fuzz;
    ReadBitStream(data, size);
    // Picks the file form for the loaders. Dividing by 4 first is needed because the loader table
    // has 26 entries: with the plain parity of the length, each loader would see one form only.
    // For example, lengths 48 and 100 both give entry 22, but 48 / 4 = 12 is even and means
    // binary, while 100 / 4 = 25 is odd and means text.
    const bool isSoundDataBinary = (size / 4) % 2 == 0;
    ReadFile(std::string("BIN\n", 4), data, size);
    if (isSoundDataBinary)
    {
        ReadSoundData(size);
    }
    ReadFile("TXT\r\n", data, size);
    if (!isSoundDataBinary)
    {
        ReadSoundData(size);
    }
    ReplayCache(data, size);
    return 0;
}
