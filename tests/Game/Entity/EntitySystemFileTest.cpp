// One entity file at a time: the road of the tool's "entity" conversion.

#include "Game/Entity/EntitySystem.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefFactory.h"

#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestEntityRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace Kvar::EntitySystemFileTests
{
    namespace
    {
        using Kvar::Test::GadgetDef;

        // Starts with the UTF-8 byte order mark; its last hex escape ends at BF because T is not a
        // hex digit. This constant has to stay above GADGET_TEXT, which is built from it at
        // start-up in the order of definition.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        const std::string BINARY_HEADER("BIN\n", 4);

        // The whole text form of a gadget, key by key in Transfer order.
        const std::string GADGET_TEXT = TEXT_HEADER +
                                        "entityType \"Debris\"\r\n"
                                        "minZoomDistanceMult 2.250000\r\n"
                                        "NumSoundsFor:ONATTACKORDERISSUED 0\r\n"
                                        "NumSoundsFor:ONCREATION 1\r\n"
                                        "SoundID \"Gadget_Built\"\r\n"
                                        "NumSoundsFor:ONGENERALORDERISSUED 0\r\n"
                                        "NumSoundsFor:ONSELECTED 2\r\n"
                                        "SoundID \"Gadget_Yes\"\r\n"
                                        "SoundID \"Gadget_Ready\"\r\n"
                                        "NumSoundsFor:ONSTARTPHASEJUMP 0\r\n"
                                        "speed 12.500000\r\n"
                                        "EngineSoundID \"Engine_Hum\"\r\n"
                                        "ExplosionName \"Small\"\r\n"
                                        "upgrades\r\n"
                                        "\tcount 1\r\n"
                                        "\tentityDefName \"GadgetMk2\"\r\n";

        std::string Int32(int32_t value)
        {
            std::string bytes(4, '\0');
            std::memcpy(bytes.data(), &value, 4);
            return bytes;
        }

        // The length counts UTF-16 units, not bytes, and no terminator follows: Debris has length
        // 6 and takes 4 + 12 = 16 bytes.
        std::string BinaryString(const std::u16string& text)
        {
            std::string bytes = Int32(int32_t(text.size()));
            bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
            return bytes;
        }

        // Gives a test an entity system of its own, whose checksum starts from 0. The archives and
        // data files stand before the system because it is built from them and has to be destroyed
        // first.
        struct Fixture
        {
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            EntitySystem system{archives, dataFiles};

            // Writes the bytes under the given name, since the loader takes the record's name from
            // the path. The loader hands over a raw pointer that the caller owns; null stays null.
            std::unique_ptr<EntityDef> Load(const std::string& name, const std::string& bytes,
                                             bool* pHasReadFailed = nullptr)
            {
                folder.WriteBytes(name, bytes);
                return std::unique_ptr<EntityDef>(system.LoadDefFromFile(folder.Path(name).c_str(), pHasReadFailed));
            }

            // Uses one file name, so a later save replaces the earlier content. A failed save
            // counts as a failure, but the test goes on.
            std::string Save(EntityDef& def, ArchiveForm form)
            {
                EXPECT_TRUE(system.SaveDefToFile(folder.Path("saved").c_str(), form, &def));
                return folder.ReadBytes("saved");
            }
        };

        // An unchecked cast: valid when the def is not null and was made while the test record
        // stood in for EntityType::Debris. The tests assert the first before they come here.
        GadgetDef& AsGadget(const std::unique_ptr<EntityDef>& def) { return static_cast<GadgetDef&>(*def); }
    }

    TEST(EntitySystemFile, ReadsTheRecordOfTheTypeNamedAfterTheFile)
    {
        Kvar::Test::ReportCapture capture;
        // Has to be in place before the load: the first key of the file names the type, and the
        // type picks the record that reads the rest.
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        Fixture f;
        const std::unique_ptr<EntityDef> def = f.Load("data/MyThing.entity", GADGET_TEXT);
        ASSERT_NE(nullptr, def);
        EXPECT_EQ(EntityType::Debris, def->type);
        EXPECT_EQ(std::u16string(u"MyThing"), def->name.GetText());
        EXPECT_EQ(-1, def->name.GetCachedIndex());
        EXPECT_EQ(0, def->instanceCount);

        const GadgetDef& g = AsGadget(def);
        EXPECT_EQ(2.25f, g.userInterfaceDef.GetMinZoomDistanceMult());
        ASSERT_EQ(2, g.unitSoundDef.GetSounds(UnitSoundType::ONSELECTED).Size());
        EXPECT_EQ(std::u16string(u"Gadget_Ready"), g.unitSoundDef.GetSounds(UnitSoundType::ONSELECTED)[1].GetName());
        EXPECT_EQ(12.5f, g.speed);
        EXPECT_EQ(std::u16string(u"Engine_Hum"), g.engineSound.GetName());
        EXPECT_EQ(std::u16string(u"Small"), g.explosion.GetName());
        ASSERT_EQ(1, g.upgrades.Size());
        EXPECT_EQ(std::u16string(u"GadgetMk2"), g.upgrades[0].GetText());

        // Written back: "entityType" first, then every key in its order.
        EXPECT_EQ(GADGET_TEXT, f.Save(*def, ArchiveForm::Text));
        capture.ExpectNone();
    }

    TEST(EntitySystemFile, BinaryAndTextCarryTheSameDefinition)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        Fixture f;
        const std::unique_ptr<EntityDef> fromText = f.Load("MyThing.entity", GADGET_TEXT);
        ASSERT_NE(nullptr, fromText);
        const std::string binary = f.Save(*fromText, ArchiveForm::Binary);
        // Four bytes of header, four of length and twelve of text: the type comes right behind the
        // header, without the key that the text form puts before it.
        EXPECT_EQ(BINARY_HEADER + BinaryString(u"Debris"), binary.substr(0, 4 + 4 + 12));

        // Starts as true to show that a good read sets it to false rather than leaving it alone.
        bool hasReadFailed = true;
        const std::unique_ptr<EntityDef> fromBinary = f.Load("Again.entity", binary, &hasReadFailed);
        ASSERT_NE(nullptr, fromBinary);
        EXPECT_FALSE(hasReadFailed);
        EXPECT_EQ(std::u16string(u"Again"), fromBinary->name.GetText());
        // The def is called Again now, yet its text is the same: the name comes from the path and
        // is not in the file.
        EXPECT_EQ(GADGET_TEXT, f.Save(*fromBinary, ArchiveForm::Text));
        capture.ExpectNone();
    }

    TEST(EntitySystemFile, TheNameIsTheBaseNameWithoutFolderAndLastExtension)
    {
        struct Case
        {
            const char* file;
            const char16_t* name;
        };
        // The folder goes first, so the dot in sub.folder does not count. Then just the last
        // extension is cut: My.Thing.entity keeps its first dot, and a name without a dot stays
        // whole.
        const Case cases[] = {
            {"Frigate_A.entity", u"Frigate_A"},
            {"sub.folder/Frigate_A.entity", u"Frigate_A"},
            {"My.Thing.entity", u"My.Thing"},
            {"NoExtension", u"NoExtension"},
        };
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            Fixture f;
            const std::unique_ptr<EntityDef> def = f.Load(c.file, GADGET_TEXT);
            ASSERT_NE(nullptr, def) << c.file;
            EXPECT_EQ(std::u16string(c.name), def->name.GetText()) << c.file;
            capture.ExpectNone();
        }
    }

    // The limit lies between 79 and 80 characters. A longer name is refused, not cut to fit.
    TEST(EntitySystemFile, ABaseNameOfEightyCharactersYieldsNoRecord)
    {
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        {
            Kvar::Test::ReportCapture capture;
            Fixture f;
            const std::string longest(79, 'L');
            const std::unique_ptr<EntityDef> def = f.Load(longest + ".entity", GADGET_TEXT);
            ASSERT_NE(nullptr, def);
            EXPECT_EQ(std::u16string(longest.begin(), longest.end()), def->name.GetText());
            capture.ExpectNone();
        }
        for (int length : {80, 100})
        {
            Kvar::Test::ReportCapture capture;
            Fixture f;
            const std::string tooLong(size_t(length), 'L');
            // Zeros behind the type read as empty strings, zero counts and zero numbers, and there
            // are more of them than the record needs, so the name is the one thing to complain
            // about. The file is binary because binary strings add to the checksum tested below.
            const std::string binary =
                BINARY_HEADER + BinaryString(u"Debris") + std::string(GADGET_TEXT.size(), '\0');
            const std::unique_ptr<EntityDef> def = f.Load(tooLong + ".entity", binary);
            EXPECT_EQ(nullptr, def) << length;
            const std::u16string shown(size_t(length), u'L');
            capture.ExpectWhat({u"EntityDefName is too long: " + shown + u"\n"});
            EXPECT_NE(0u, f.system.GetCheckSum()) << "the file was read, so it counts";
        }
    }

    // Three ways to end without a def: the text is not the exact name of a type, down to case and
    // blanks; the type is known but has no record; or the type's key is missing. Each case brings
    // one report.
    TEST(EntitySystemFile, ATypeWithoutARecordYieldsNothing)
    {
        struct Case
        {
            const char* what;
            std::string bytes;
            std::vector<std::u16string> reports;
        };
        // Said with where the type stands, as a failed read.
        const std::u16string NO_RECORD = u"Entity file of a type that has no record: nothing can read it.\n";
        const Case cases[] = {
            {"wrong case", TEXT_HEADER + "entityType \"debris\"\r\n",
             {u"Failed to convert 'debris' to an enum value.\n"}},
            {"trailing space", TEXT_HEADER + "entityType \"Frigate \"\r\n",
             {u"Failed to convert 'Frigate ' to an enum value.\n"}},
            {"Invalid", TEXT_HEADER + "entityType \"Invalid\"\r\n", {NO_RECORD}},
            {"a type that never has a record", TEXT_HEADER + "entityType \"PlanetModuleSpaceMine\"\r\n", {NO_RECORD}},
            {"the other one", BINARY_HEADER + BinaryString(u"PlanetModuleUserAbilityModule"), {NO_RECORD}},
            {"a type whose record is not registered", TEXT_HEADER + "entityType \"Frigate\"\r\n", {NO_RECORD}},
            {"no type", TEXT_HEADER + "name \"x\"\r\n",
             {u"Entity file without its type: its first key is \"entityType\".\n"}},
        };
        // Replace hands back the function that stood there, and the last line of the test restores
        // it. The checks in between are expects, which do not leave the test early; an assert in
        // the loop could skip the restoring.
        const EntityDefFactory::CreateFunction noFrigate = EntityDefFactory::Replace(EntityType::Frigate, nullptr);
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            Fixture f;
            EXPECT_EQ(nullptr, f.Load("Thing.entity", c.bytes)) << c.what;
            EXPECT_EQ(c.reports, capture.TakeWhats()) << c.what;
        }
        EntityDefFactory::Replace(EntityType::Frigate, noFrigate);
    }

    TEST(EntitySystemFile, AMissingFileYieldsNothingAndCountsNothing)
    {
        Kvar::Test::ReportCapture capture;
        Fixture f;
        // Starts as true and must come back false: the flag stands for a read that broke off, and
        // a missing file was not read at all.
        bool hasReadFailed = true;
        EXPECT_EQ(nullptr, f.system.LoadDefFromFile(f.folder.Path("Missing.entity").c_str(), &hasReadFailed));
        EXPECT_FALSE(hasReadFailed) << "nothing was read";
        EXPECT_EQ(0u, f.system.GetCheckSum());
        EXPECT_LE(1u, capture.TakeWhats().size());
    }

    TEST(EntitySystemFile, TheChecksumIsTheSumOfTheFilesRead)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        Fixture f;
        const std::unique_ptr<EntityDef> def = f.Load("MyThing.entity", GADGET_TEXT);
        ASSERT_NE(nullptr, def);
        const std::string binary = f.Save(*def, ArchiveForm::Binary);
        // Ends after its type, which has no record, and still adds to the sum through that one
        // string.
        const std::string other = BINARY_HEADER + BinaryString(u"PlanetModuleSpaceMine");

        uint32_t single[2] = {};
        const std::string* files[2] = {&binary, &other};
        for (int i = 0; i < 2; ++i)
        {
            Fixture alone;
            // The def returned is dropped at once; what matters is the checksum left in the
            // system. The file name differs from those used below, so the sum test would also show
            // a name that entered it.
            alone.Load("File.entity", *files[i]);
            single[i] = alone.system.GetCheckSum();
            EXPECT_NE(0u, single[i]) << "binary strings and floats add to the checksum";
        }
        capture.ExpectWhat({u"Entity file of a type that has no record: nothing can read it.\n"});

        Fixture both;
        both.Load("A.entity", binary);
        both.Load("B.entity", other);
        // The addition is unsigned with 32 bits, so a sum beyond the range wraps around instead of
        // overflowing.
        EXPECT_EQ(single[0] + single[1], both.system.GetCheckSum());
        capture.ExpectWhat({u"Entity file of a type that has no record: nothing can read it.\n"});
    }

    TEST(EntitySystemFile, ReportsAFailedReadAndStillReturnsTheRecord)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        Fixture f;
        const std::unique_ptr<EntityDef> def = f.Load("MyThing.entity", GADGET_TEXT);
        const std::string binary = f.Save(*def, ArchiveForm::Binary);

        bool hasReadFailed = false;
        // The file ends with the last upgrade's name, GadgetMk2, which takes 18 bytes; three fewer
        // break it off in the middle of a character. What stands before it is whole.
        const std::unique_ptr<EntityDef> cut = f.Load("Cut.entity", binary.substr(0, binary.size() - 3), &hasReadFailed);
        EXPECT_NE(nullptr, cut) << "the game keeps what it read; the tool refuses it";
        EXPECT_TRUE(hasReadFailed);
        EXPECT_LE(1u, capture.TakeWhats().size());
    }

    TEST(EntitySystemFile, UnitSoundsBeyondSixAreDroppedAndTheFileStaysInStep)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        std::string sounds;
        for (int i = 0; i < 8; ++i)
        {
            sounds += "SoundID \"Yes" + std::to_string(i) + "\"\r\n";
        }
        // The count says eight and eight keys follow, so the reader has to take in all of them
        // although it keeps six. If it stopped at six, it would meet a SoundID where it looks for
        // NumSoundsFor:ONCREATION.
        const std::string text = TEXT_HEADER + "entityType \"Debris\"\r\nminZoomDistanceMult 1.0\r\n"
                                               "NumSoundsFor:ONATTACKORDERISSUED 8\r\n" +
                                 sounds +
                                 "NumSoundsFor:ONCREATION 0\r\nNumSoundsFor:ONGENERALORDERISSUED 0\r\n"
                                 "NumSoundsFor:ONSELECTED 0\r\nNumSoundsFor:ONSTARTPHASEJUMP 0\r\n"
                                 "speed 3.0\r\nEngineSoundID \"\"\r\nExplosionName \"\"\r\nupgrades\r\n\tcount 0\r\n";
        Fixture f;
        const std::unique_ptr<EntityDef> def = f.Load("Loud.entity", text);
        ASSERT_NE(nullptr, def);
        const IUnitSoundDefinition::SoundsVector& kept =
            AsGadget(def).unitSoundDef.GetSounds(UnitSoundType::ONATTACKORDERISSUED);
        ASSERT_EQ(6, kept.Size());
        // The first six stay, Yes0 to Yes5; the two after them are dropped with a single report.
        EXPECT_EQ(std::u16string(u"Yes5"), kept[5].GetName());
        EXPECT_EQ(3.0f, AsGadget(def).speed) << "the keys after the dropped sounds are read from their place";
        capture.ExpectWhat({u"More items than the list holds.\n"});
    }

    TEST(EntitySystemFile, CreateEntityDefNamesTheRecordOfARegisteredType)
    {
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        Fixture f;
        {
            Kvar::Test::ReportCapture capture;
            const std::unique_ptr<EntityDef> def(f.system.CreateEntityDef(EntityType::Debris, u"Named"));
            ASSERT_NE(nullptr, def);
            EXPECT_EQ(EntityType::Debris, def->type);
            EXPECT_EQ(std::u16string(u"Named"), def->name.GetText());
            EXPECT_EQ(-1, def->name.GetCachedIndex());
            capture.ExpectNone();
        }
        // One value below the range, two types that have no record, EnumSize itself and one value
        // far beyond. They are passed as int, so numbers that are no type at all can be tried.
        for (int type : {-1, int(EntityType::PlanetModuleSpaceMine), int(EntityType::PlanetModuleUserAbilityModule),
                         int(EntityType::EnumSize), 1000})
        {
            Kvar::Test::ReportCapture capture;
            EXPECT_EQ(nullptr, f.system.CreateEntityDef(type, u"Named")) << type;
            capture.ExpectWhat({u"false"});
        }
    }

    TEST(EntitySystemFile, SavingToAFolderThatDoesNotExistWritesNothing)
    {
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        Fixture f;
        const std::unique_ptr<EntityDef> def(f.system.CreateEntityDef(EntityType::Debris, u"Named"));
        Kvar::Test::ReportCapture capture;
        EXPECT_FALSE(f.system.SaveDefToFile(f.folder.Path("missing/out.entity").c_str(), ArchiveForm::Text, def.get()));
        // The return value alone would not rule out an empty file left behind by the attempt.
        EXPECT_FALSE(f.folder.Exists("missing/out.entity"));
        EXPECT_LE(1u, capture.TakeWhats().size());
    }
}
