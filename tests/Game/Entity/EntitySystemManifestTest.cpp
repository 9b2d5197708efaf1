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

        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        const std::string BINARY_HEADER("BIN\n", 4);

        std::string GadgetFile(float speed)
        {
            return TEXT_HEADER + "entityType \"Debris\"\r\nminZoomDistanceMult 1.0\r\n"
                                 "NumSoundsFor:ONATTACKORDERISSUED 0\r\nNumSoundsFor:ONCREATION 0\r\n"
                                 "NumSoundsFor:ONGENERALORDERISSUED 0\r\nNumSoundsFor:ONSELECTED 0\r\n"
                                 "NumSoundsFor:ONSTARTPHASEJUMP 0\r\nspeed " +
                   std::to_string(speed) + "\r\nEngineSoundID \"\"\r\nExplosionName \"\"\r\nupgrades\r\n\tcount 0\r\n";
        }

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
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            EntitySystem system{archives, dataFiles};

            DataSet() { dataFiles.AddSearchPath(folder.Path().c_str()); }
            ~DataSet() { system.UnloadAll(); }

            void AddDef(const std::string& fileName, const std::string& bytes)
            {
                folder.WriteBytes("GameInfo/" + fileName, bytes);
            }

            std::u16string PathOf(const std::string& fileName) const { return folder.Path("GameInfo/" + fileName); }
        };

        float SpeedOf(const EntityDef* def) { return def != nullptr ? static_cast<const GadgetDef*>(def)->speed : -99; }
    }

    TEST(EntitySystemManifest, LoadsTheListedFilesInOrderWithTheirReferenceEntities)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        data.folder.WriteBytes("entity.manifest", Manifest({"Frigate_A.entity", "Frigate_B.entity"}));
        data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
        data.AddDef("Frigate_B.entity", GadgetFile(2.0f));
        data.system.LoadAll();
        capture.ExpectNone();

        ASSERT_EQ(2, data.system.GetManifestCount());
        for (int i = 0; i < 2; ++i)
        {
            const EntityManifest& entry = data.system.GetManifest(i);
            EXPECT_EQ(data.PathOf(i == 0 ? "Frigate_A.entity" : "Frigate_B.entity"), entry.fileName.Get());
            ASSERT_NE(nullptr, entry.def);
            EXPECT_EQ(float(i + 1), SpeedOf(entry.def));
            ASSERT_NE(nullptr, entry.ref);
            EXPECT_EQ(entry.def, entry.ref->GetDef());
            EXPECT_EQ(-1, entry.ref->GetEntityID());
            EXPECT_EQ(nullptr, entry.ref->GetGalaxy());
        }
        EXPECT_NE(0u, data.system.GetCheckSum());

        data.system.UnloadAll();
        EXPECT_EQ(0, data.system.GetManifestCount());
        EXPECT_EQ(0u, data.system.GetCheckSum());
        capture.ExpectNone();
    }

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
        EXPECT_FALSE(lower == exact) << "unresolved names compare their texts exactly";
        EXPECT_EQ(1.0f, SpeedOf(data.system.GetDef(lower)));
        EXPECT_EQ(0, lower.GetCachedIndex()) << "the lookup keeps its answer";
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

        EXPECT_EQ(nullptr, data.system.GetEntityRef(EntityDefName()));
        capture.ExpectNone();
        EXPECT_EQ(nullptr, data.system.GetEntityRefForPlayer(EntityDefName(u"Nowhere"), 3));
        capture.ExpectWhat({u"Entity Ref not found: Nowhere\n"});

        const EntityDefName same(u"Frigate_A");
        Entity* first = data.system.GetEntityRefForPlayer(same, 2);
        EXPECT_NE(nullptr, first);
        EXPECT_EQ(first, data.system.GetEntityRefForPlayer(same, 5)) << "one shared reference entity";

        EXPECT_EQ(nullptr, data.system.GetDef(EntityDefName(u"Nowhere")));
        capture.ExpectWhat({u"i >= 0"});
    }

    TEST(EntitySystemManifest, ACountOfZeroOrAMissingManifestLoadsNothing)
    {
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        {
            Kvar::Test::ReportCapture capture;
            DataSet data;
            data.folder.WriteBytes("entity.manifest", TEXT_HEADER + "entityNameCount 0\r\nentityName \"A.entity\"\r\n");
            data.AddDef("A.entity", GadgetFile(1.0f));
            data.system.LoadAll();
            EXPECT_EQ(0, data.system.GetManifestCount());
            capture.ExpectNone();
        }
        {
            Kvar::Test::ReportCapture capture;
            DataSet data;
            data.AddDef("A.entity", GadgetFile(1.0f));
            data.system.LoadAll();
            EXPECT_EQ(0, data.system.GetManifestCount());
            capture.ExpectWhat({u"Failed to find data file 'entity.manifest'. (SubPath = ./)\n"});
        }
    }

    TEST(EntitySystemManifest, RefusesAManifestCountTheFileCannotHold)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        std::string bytes = BINARY_HEADER;
        const int32_t hostile = 2000000000;
        bytes.append(reinterpret_cast<const char*>(&hostile), 4);
        data.folder.WriteBytes("entity.manifest", bytes);
        data.system.LoadAll();
        EXPECT_EQ(0, data.system.GetManifestCount());
        const std::vector<std::u16string> reports = capture.TakeWhats();
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(0u, reports[0].find(u"Invalid count 'entityNameCount'")) << Kvar::Test::Narrow(reports[0]);
    }

    TEST(EntitySystemManifest, SkipsListedFilesThatAreMissingAndKeepsFilesWithoutARecord)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        data.folder.WriteBytes("entity.manifest",
                               Manifest({"Missing.entity", "Odd.entity", "Frigate_A.entity", "Missing2.entity"}));
        data.AddDef("Odd.entity", TEXT_HEADER + "entityType \"Oddity\"\r\n");
        data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
        data.system.LoadAll();
        capture.ExpectWhat({u"Failed to find data file 'Missing.entity'. (SubPath = GameInfo)\n",
                        u"Failed to convert 'Oddity' to an enum value.\n",
                        u"Failed to find data file 'Missing2.entity'. (SubPath = GameInfo)\n"});

        ASSERT_EQ(2, data.system.GetManifestCount());
        EXPECT_EQ(nullptr, data.system.GetManifest(0).def);
        EXPECT_EQ(nullptr, data.system.GetManifest(0).ref);
        EXPECT_EQ(-1, data.system.FindManifestIndex(u"Odd")) << "an entry without a record has no name";
        EXPECT_EQ(1, data.system.FindManifestIndex(u"Frigate_A"));
        capture.ExpectNone();
    }

    TEST(EntitySystemManifest, ResolvesTheFixedNamesAfterLoadingAndResetsThemOnUnload)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        DataSet data;
        data.folder.WriteBytes("entity.manifest",
                               Manifest({"Frigate_A.entity", "fleet.entity", "PlanetBonusSpacePony.entity"}));
        data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
        data.AddDef("fleet.entity", GadgetFile(2.0f));
        data.AddDef("PlanetBonusSpacePony.entity", GadgetFile(3.0f));
        using Index = ConstDefNameEntitySystemHelper::Index;
        data.system.LoadAll();

        EXPECT_EQ(1, data.system.GetConstDefName(Index::Fleet).GetCachedIndex());
        EXPECT_EQ(-1, data.system.GetConstDefName(Index::Weapon).GetCachedIndex()) << "not in this data set";
        EXPECT_EQ(-1, data.system.GetConstDefName(Index::PlanetBonusSpacePony).GetCachedIndex())
            << "resolves on first use only";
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
        const EntityDef* before = data.system.GetManifest(0).def;
        const uint32_t checkSum = data.system.GetCheckSum();

        data.AddDef("Frigate_A.entity", GadgetFile(7.0f));
        data.system.ReloadDef(0);
        EXPECT_EQ(before, data.system.GetManifest(0).def) << "in place";
        EXPECT_EQ(7.0f, SpeedOf(before));
        EXPECT_EQ(checkSum, data.system.GetCheckSum());
        capture.ExpectNone();

        data.AddDef("Frigate_A.entity", TEXT_HEADER + "entityType \"Frigate\"\r\n");
        data.system.ReloadDef(0);
        const std::vector<std::u16string> reports = capture.TakeWhats();
        ASSERT_LE(1u, reports.size());
        EXPECT_EQ(u"entityType == manifest.def->type", reports[0]);

        data.system.ReloadDef(1);
        capture.ExpectWhat({u"i < m_CurrentSize"});
    }

    TEST(EntitySystemManifest, ReferenceEntitiesAreBuiltWithoutReadingMeshFiles)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        static std::vector<bool> s_LoadOnGetSeen;
        s_LoadOnGetSeen.clear();
        EntityClassFactory::Row watchingGadget = Kvar::Test::GADGET_CLASS;
        watchingGadget.create = [](EntityDef& def) -> Entity*
        {
            s_LoadOnGetSeen.push_back(g_MeshSystem.IsLoadOnGet());
            return Kvar::Test::CreateGadget(def);
        };
        const EntityClassFactory::Row* gadgetClass = EntityClassFactory::Replace(EntityType::Debris, &watchingGadget);
        {
            DataSet data;
            data.folder.WriteBytes("entity.manifest", Manifest({"Frigate_A.entity", "Frigate_B.entity"}));
            data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
            data.AddDef("Frigate_B.entity", GadgetFile(2.0f));
            data.system.LoadAll();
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
        const EntityClassFactory::Row* gadgetClass = EntityClassFactory::Replace(EntityType::Debris, nullptr);
        {
            DataSet data;
            data.folder.WriteBytes("entity.manifest", Manifest({"Frigate_A.entity"}));
            data.AddDef("Frigate_A.entity", GadgetFile(1.0f));
            data.system.LoadAll();
            capture.ExpectWhat({u"false"});
            ASSERT_EQ(1, data.system.GetManifestCount());
            EXPECT_NE(nullptr, data.system.GetManifest(0).def);
            EXPECT_EQ(nullptr, data.system.GetManifest(0).ref);
        }
        EntityClassFactory::Replace(EntityType::Debris, gadgetClass);
        capture.ExpectNone();
    }
}
