// Loading every definition of a data set through "entity.manifest", and the
// lookups by name that follow.

#include "Game/Entity/EntitySystem.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"

#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestEntityRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Kvar::EntitySystemManifestTests
{
    namespace
    {
        using Kvar::Test::GadgetDef;

        // The bytes before TXT are the UTF-8 byte order mark. The escape \xBF ends at the T
        // because that is no hex digit; a word starting with A to F there would be swallowed into
        // the escape.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        // Four bytes with a bare line feed, where the text header ends in CR LF. What follows in a
        // binary file is raw bytes, not lines.
        const std::string BINARY_HEADER("BIN\n", 4);

        // Builds a complete definition file in which only the speed varies, so a test can tell
        // from the speed which file, or which version of it, a record was read from. The number is
        // written with six decimals: 1.0f becomes "speed 1.000000".
        std::string GadgetFile(float speed)
        {
            return TEXT_HEADER + "entityType \"Debris\"\r\nminZoomDistanceMult 1.0\r\n"
                                 "NumSoundsFor:ONATTACKORDERISSUED 0\r\nNumSoundsFor:ONCREATION 0\r\n"
                                 "NumSoundsFor:ONGENERALORDERISSUED 0\r\nNumSoundsFor:ONSELECTED 0\r\n"
                                 "NumSoundsFor:ONSTARTPHASEJUMP 0\r\nspeed " +
                   std::to_string(speed) + "\r\nEngineSoundID \"\"\r\nExplosionName \"\"\r\nupgrades\r\n\tcount 0\r\n";
        }

        // The count is taken from the list, so it matches the names that follow: two names give
        // "entityNameCount 2" and two entityName lines. A test that needs a count at odds with its
        // names has to write or cut the text itself. Names carry their extension but no folder.
        std::string Manifest(const std::vector<std::string>& names)
        {
            std::string text = TEXT_HEADER + "entityNameCount " + std::to_string(names.size()) + "\r\n";
            for (const std::string& name : names)
            {
                text += "entityName \"" + name + "\"\r\n";
            }
            return text;
        }

        // A data folder with its manifest and "GameInfo" files, and a loaded
        // system over it; unloaded before it goes.
        struct DataSet
        {
            // Members are destroyed in reverse order, so the folder on disk outlasts the objects
            // that read from it.
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            // Declared last because it is built from the two members above; it is also the first
            // to be destroyed.
            EntitySystem system{archives, dataFiles};

            // The manifest sits at the root of this folder and the definitions below "GameInfo",
            // so this one search path serves both.
            DataSet() { dataFiles.AddSearchPath(folder.Path().c_str()); }
            // Runs before the members are destroyed. Tests may already have unloaded the system
            // themselves, so a second UnloadAll must do no harm and report nothing.
            ~DataSet() { system.UnloadAll(); }

            // Does not touch the manifest: a file added here is loaded only if the manifest lists
            // it. Adding the same name again replaces the content, which the reload test relies
            // on.
            void AddDef(const std::string& fileName, const std::string& bytes)
            {
                folder.WriteBytes("GameInfo/" + fileName, bytes);
            }

            std::u16string PathOf(const std::string& fileName) const { return folder.Path("GameInfo/" + fileName); }
        };

        // The cast is unchecked and holds because the definitions loaded here are of type Debris,
        // whose record the tests replace with GadgetDef. A null definition gives -99, a speed no
        // file here uses, so a missing one fails the comparison instead of crashing.
        float SpeedOf(const EntityDef* def) { return def != nullptr ? static_cast<const GadgetDef*>(def)->speed : -99; }
    }

    TEST(EntitySystemManifest, LoadsTheListedFilesInOrderWithTheirReferenceEntities)
    {
        Kvar::Test::ReportCapture capture;
        // Must exist before LoadAll, which needs a record for type Debris, and is declared before
        // the data set so that it is still in place when the data set's destructor unloads the
        // definitions.
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        data.folder.WriteBytes("entity.manifest", Manifest({"Frigate_A.entity", "Frigate_B.entity"}));
        data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
        data.AddDef("Frigate_B.entity", GadgetFile(2.0f));
        data.system.LoadAll();
        capture.ExpectNone();

        // An ASSERT, because the loop below indexes both entries.
        ASSERT_EQ(2, data.system.GetManifestCount());
        for (int i = 0; i < 2; ++i)
        {
            const EntityManifest& entry = data.system.GetManifest(i);
            // The entry holds the full path below "GameInfo", not the name as the manifest spells
            // it.
            EXPECT_EQ(data.PathOf(i == 0 ? "Frigate_A.entity" : "Frigate_B.entity"), entry.fileName.Get());
            ASSERT_NE(nullptr, entry.def);
            // Ties position to content: entry 0 must hold speed 1 from Frigate_A and entry 1 speed
            // 2 from Frigate_B.
            EXPECT_EQ(float(i + 1), SpeedOf(entry.def));
            ASSERT_NE(nullptr, entry.ref);
            EXPECT_EQ(entry.def, entry.ref->GetDef());
            // A reference entity stands for its definition only and is never placed in a galaxy,
            // so it keeps the unregistered ID -1 and a null galaxy.
            EXPECT_EQ(-1, entry.ref->GetEntityID());
            EXPECT_EQ(nullptr, entry.ref->GetGalaxy());
        }
        // Only tested against zero, the value of an unloaded system; the exact sum depends on the
        // data.
        EXPECT_NE(0u, data.system.GetCheckSum());

        data.system.UnloadAll();
        EXPECT_EQ(0, data.system.GetManifestCount());
        EXPECT_EQ(0u, data.system.GetCheckSum());
        capture.ExpectNone();
    }

    // The lookup key is the file name without its extension, and the index found is the position
    // in the manifest.
    TEST(EntitySystemManifest, LooksNamesUpIgnoringCase)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        data.folder.WriteBytes("entity.manifest", Manifest({"Frigate_A.entity", "Frigate_B.entity"}));
        data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
        data.AddDef("Frigate_B.entity", GadgetFile(2.0f));
        data.system.LoadAll();

        EXPECT_EQ(0, data.system.FindManifestIndex(u"frigate_a"));
        EXPECT_EQ(1, data.system.FindManifestIndex(u"FRIGATE_B"));
        EXPECT_EQ(-1, data.system.FindManifestIndex(u"Frigate_C"));

        const EntityDefName lower(u"frigate_a");
        const EntityDefName exact(u"Frigate_A");
        // Has to come before the lookups below: they store an index in the names, although these
        // are const, and that changes how the names compare.
        EXPECT_FALSE(lower == exact) << "unresolved names compare their texts exactly";
        EXPECT_EQ(1.0f, SpeedOf(data.system.GetDef(lower)));
        EXPECT_EQ(0, lower.GetCachedIndex()) << "the lookup keeps its answer";
        // This lookup resolves the second name to index 0 as GetDef did the first, which is what
        // makes the two equal on the next line despite their different spelling.
        EXPECT_NE(nullptr, data.system.GetEntityRef(exact));
        EXPECT_TRUE(lower == exact) << "resolved to one definition";
        capture.ExpectNone();
    }

    TEST(EntitySystemManifest, ReferenceLookupsOfNamesThatAreNotLoaded)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        data.folder.WriteBytes("entity.manifest", Manifest({"Frigate_A.entity"}));
        data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
        data.system.LoadAll();

        // A default-constructed name means no entity at all, so null is a normal answer and
        // nothing is reported, unlike a name with text that is not found.
        EXPECT_EQ(nullptr, data.system.GetEntityRef(EntityDefName()));
        capture.ExpectNone();
        EXPECT_EQ(nullptr, data.system.GetEntityRefForPlayer(EntityDefName(u"Nowhere"), 3));
        capture.ExpectWhat({u"Entity Ref not found: Nowhere\n"});

        const EntityDefName same(u"Frigate_A");
        // The player number does not select the entity: players 2 and 5 get the same pointer.
        Entity* first = data.system.GetEntityRefForPlayer(same, 2);
        EXPECT_NE(nullptr, first);
        EXPECT_EQ(first, data.system.GetEntityRefForPlayer(same, 5)) << "one shared reference entity";

        // GetDef is stricter than the reference lookups: an unknown name has index -1, which fails
        // the check "i >= 0" and is reported before null comes back.
        EXPECT_EQ(nullptr, data.system.GetDef(EntityDefName(u"Nowhere")));
        capture.ExpectWhat({u"i >= 0"});
    }

    TEST(EntitySystemManifest, ACountOfZeroOrAMissingManifestLoadsNothing)
    {
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        {
            Kvar::Test::ReportCapture capture;
            DataSet data;
            // The count rules, not the lines: with 0, the name after it is not loaded although its
            // file exists. Nor is the leftover line reported, as one in a definition file would
            // be.
            data.folder.WriteBytes("entity.manifest", TEXT_HEADER + "entityNameCount 0\r\nentityName \"A.entity\"\r\n");
            data.AddDef("A.entity", GadgetFile(1.0f));
            data.system.LoadAll();
            EXPECT_EQ(0, data.system.GetManifestCount());
            EXPECT_FALSE(data.system.HasLoadFailed()) << "an empty list is a whole one";
            capture.ExpectNone();
        }
        {
            Kvar::Test::ReportCapture capture;
            DataSet data;
            // The definition file is there but no manifest is written, which shows that files are
            // found through the list and not by searching the folder.
            data.AddDef("A.entity", GadgetFile(1.0f));
            data.system.LoadAll();
            EXPECT_EQ(0, data.system.GetManifestCount());
            EXPECT_TRUE(data.system.HasLoadFailed()) << "a game has no data without its list";
            // The manifest is looked for at the root, hence the sub path "./", where definition
            // files are reported under "GameInfo".
            capture.ExpectWhat({u"Failed to find data file 'entity.manifest'. (SubPath = ./)\n"});
        }
    }

    TEST(EntitySystemManifest, RefusesAManifestCountTheFileCannotHold)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        std::string bytes = BINARY_HEADER;
        // Fits a signed 32-bit integer, so it is read as a valid positive number; only the size of
        // the file can show it to be impossible.
        const int32_t hostile = 2000000000;
        // The count goes in as the four raw bytes of the integer and nothing follows, so the file
        // is 8 bytes long and holds no names.
        bytes.append(reinterpret_cast<const char*>(&hostile), 4);
        data.folder.WriteBytes("entity.manifest", bytes);
        data.system.LoadAll();
        EXPECT_EQ(0, data.system.GetManifestCount());
        const std::vector<std::u16string> reports = capture.TakeWhats();
        ASSERT_EQ(1u, reports.size());
        // Only the start of the report is compared, so the rest of its wording may change without
        // breaking the test.
        EXPECT_EQ(0u, reports[0].find(u"Invalid count 'entityNameCount'")) << Kvar::Test::Narrow(reports[0]);
    }

    // Data that does not load whole is not used at all: each fault is said
    // once where it is, in words, and nothing is kept, so no lookup or
    // reference entity meets a hole; a good set loads again afterwards.
    TEST(EntitySystemManifest, DataThatDoesNotLoadWholeKeepsNothing)
    {
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        const std::string good = GadgetFile(1.0f);
        // The last case cuts this text before its third entityName line, leaving a count of 3 with
        // two names. The search runs from the end because "entityNameCount" at the top contains
        // the same word.
        const std::string cutManifest = Manifest({"A.entity", "B.entity", "C.entity"});
        struct Case
        {
            const char* name;
            std::string manifest;
            std::string b; // the file "B.entity"
            std::u16string report;
        };
        // In each case A.entity is good and listed first, and one thing after it is wrong, so the
        // checks also show that a definition read without fault is dropped with the rest.
        const Case cases[] = {
            {"a listed file missing", Manifest({"A.entity", "Missing.entity"}), good,
             u"Failed to find data file 'Missing.entity'. (SubPath = GameInfo)\n"},
            {"a file of a type without a record", Manifest({"A.entity", "B.entity"}),
             TEXT_HEADER + "entityType \"Oddity\"\r\n", u"Failed to convert 'Oddity' to an enum value.\n"},
            {"a file with a line it never reads", Manifest({"A.entity", "B.entity"}), good + "extra 1\r\n",
             u"Text FileArchive line never read: it comes after everything that was read.\n"},
            // Its last line is read again for each name it lacks.
            {"a manifest cut short", cutManifest.substr(0, cutManifest.rfind("entityName")), good,
             u"entity.manifest lists \"B.entity\" more than once: the list is damaged (a list cut short repeats its "
             u"last name).\n"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Kvar::Test::ReportCapture capture;
            DataSet data;
            data.folder.WriteBytes("entity.manifest", c.manifest);
            data.AddDef("A.entity", good);
            data.AddDef("B.entity", c.b);
            data.system.LoadAll();
            // Exactly one report: a failed load must not add follow-up reports for the entries it
            // drops.
            capture.ExpectWhat({c.report});
            EXPECT_TRUE(data.system.HasLoadFailed());
            EXPECT_EQ(0, data.system.GetManifestCount());
            // A itself loaded without fault, yet it must not be found.
            EXPECT_EQ(-1, data.system.FindManifestIndex(u"A"));

            // The same system is used again, so this shows that a failed load leaves nothing
            // behind: the failure flag must clear and A must get index 0. B.entity stays in the
            // folder but is no longer listed.
            data.system.UnloadAll();
            data.folder.WriteBytes("entity.manifest", Manifest({"A.entity"}));
            data.system.LoadAll();
            EXPECT_FALSE(data.system.HasLoadFailed());
            EXPECT_EQ(0, data.system.FindManifestIndex(u"A"));
            capture.ExpectNone();
        }
    }

    TEST(EntitySystemManifest, ResolvesTheFixedNamesAfterLoadingAndResetsThemOnUnload)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        // Manifest order fixes the indices checked below: Frigate_A is 0, fleet is 1 and
        // PlanetBonusSpacePony is 2.
        data.folder.WriteBytes("entity.manifest",
                               Manifest({"Frigate_A.entity", "fleet.entity", "PlanetBonusSpacePony.entity"}));
        data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
        data.AddDef("fleet.entity", GadgetFile(2.0f));
        data.AddDef("PlanetBonusSpacePony.entity", GadgetFile(3.0f));
        using Index = ConstDefNameEntitySystemHelper::Index;
        data.system.LoadAll();

        // Nothing has looked this name up yet, so LoadAll itself must have resolved it, matching
        // "fleet.entity" to index 1.
        EXPECT_EQ(1, data.system.GetConstDefName(Index::Fleet).GetCachedIndex());
        EXPECT_EQ(-1, data.system.GetConstDefName(Index::Weapon).GetCachedIndex()) << "not in this data set";
        EXPECT_EQ(-1, data.system.GetConstDefName(Index::PlanetBonusSpacePony).GetCachedIndex())
            << "resolves on first use only";
        // This lookup is the first use: it finds entry 2, with speed 3, and leaves that index in
        // the fixed name, where the check after the unload finds it again.
        EXPECT_EQ(3.0f, SpeedOf(data.system.GetDef(data.system.GetConstDefName(Index::PlanetBonusSpacePony))));

        data.system.UnloadAll();
        EXPECT_EQ(-1, data.system.GetConstDefName(Index::Fleet).GetCachedIndex());
        EXPECT_EQ(2, data.system.GetConstDefName(Index::PlanetBonusSpacePony).GetCachedIndex())
            << "the names resolved on use are not reset";
        capture.ExpectNone();
    }

    TEST(EntitySystemManifest, ReloadsAChangedFileIntoItsRecord)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        data.folder.WriteBytes("entity.manifest", Manifest({"Frigate_A.entity"}));
        data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
        data.system.LoadAll();
        // Kept across the reload on purpose: the record is refilled at the same address, so
        // pointers held elsewhere stay valid and see the new values.
        const EntityDef* before = data.system.GetManifest(0).def;
        const uint32_t checkSum = data.system.GetCheckSum();

        data.AddDef("Frigate_A.entity", GadgetFile(7.0f));
        data.system.ReloadDef(0);
        EXPECT_EQ(before, data.system.GetManifest(0).def) << "in place";
        EXPECT_EQ(7.0f, SpeedOf(before));
        // A reload does not bring the checksum up to date; it still describes the data as LoadAll
        // read it.
        EXPECT_EQ(checkSum, data.system.GetCheckSum());
        capture.ExpectNone();

        // The record was created for Debris and cannot take another type, so the reload must
        // report the mismatch.
        data.AddDef("Frigate_A.entity", TEXT_HEADER + "entityType \"Frigate\"\r\n");
        data.system.ReloadDef(0);
        const std::vector<std::u16string> reports = capture.TakeWhats();
        // At least one, since the bare file may lead to more reports after the first; only the
        // first is fixed.
        ASSERT_LE(1u, reports.size());
        EXPECT_EQ(u"entityType == manifest.def->type", reports[0]);

        // One entry is loaded, so index 1 is the first one out of range.
        data.system.ReloadDef(1);
        capture.ExpectWhat({u"i < m_CurrentSize"});
    }

    TEST(EntitySystemManifest, ReferenceEntitiesAreBuiltWithoutReadingMeshFiles)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        // Static because the lambda below must convert to a plain function pointer and so cannot
        // capture a local. It outlives the test, hence the clear before use.
        static std::vector<bool> s_LoadOnGetSeen;
        s_LoadOnGetSeen.clear();
        // A copy of the usual row in which only the create function differs, so the entities
        // behave as in the other tests.
        EntityClassFactory::Row watchingGadget = Kvar::Test::GADGET_CLASS;
        watchingGadget.create = [](EntityDef& def) -> Entity*
        {
            s_LoadOnGetSeen.push_back(g_MeshSystem.IsLoadOnGet());
            return Kvar::Test::CreateGadget(def);
        };
        // Returns the row that was in place, which is kept so that it can be put back at the end.
        // The factory is shared by the whole test program.
        const EntityClassFactory::Row* gadgetClass = EntityClassFactory::Replace(EntityType::Debris, &watchingGadget);
        {
            // The scope ends the data set, and with it the entities, before the usual row returns
            // and the local one goes.
            DataSet data;
            data.folder.WriteBytes("entity.manifest", Manifest({"Frigate_A.entity", "Frigate_B.entity"}));
            data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
            data.AddDef("Frigate_B.entity", GadgetFile(2.0f));
            data.system.LoadAll();
            // One value for each of the two reference entities: load on get was off while each was
            // created.
            EXPECT_EQ(std::vector<bool>({false, false}), s_LoadOnGetSeen);
            EXPECT_TRUE(g_MeshSystem.IsLoadOnGet()) << "on again once they are built";
        }
        EntityClassFactory::Replace(EntityType::Debris, gadgetClass);
        capture.ExpectNone();
    }

    TEST(EntitySystemManifest, ATypeWithoutAnEntityClassHasNoReferenceEntity)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        // Takes away the entity class only; the definition record for Debris stays, so the file
        // can still be read.
        const EntityClassFactory::Row* gadgetClass = EntityClassFactory::Replace(EntityType::Debris, nullptr);
        {
            DataSet data;
            data.folder.WriteBytes("entity.manifest", Manifest({"Frigate_A.entity"}));
            data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
            data.system.LoadAll();
            // A missing class is reported once but does not fail the load as faulty data does: the
            // entry and its definition stay, and only the reference entity is null.
            capture.ExpectWhat({u"false"});
            ASSERT_EQ(1, data.system.GetManifestCount());
            EXPECT_NE(nullptr, data.system.GetManifest(0).def);
            EXPECT_EQ(nullptr, data.system.GetManifest(0).ref);
        }
        EntityClassFactory::Replace(EntityType::Debris, gadgetClass);
        capture.ExpectNone();
    }
}
