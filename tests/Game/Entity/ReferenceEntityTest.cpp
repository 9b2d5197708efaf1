// What the entity system does to a reference entity beyond building it: its
// level meshes and weapons at load, one of its own for each asking player,
// its weapons handed back before it goes.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/IChangeMeshDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"

#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // What the probes saw, kept outside them because the entity system builds and deletes them
        // itself and some of the facts are wanted after the probe is gone.
        struct ProbeLog
        {
            std::vector<std::u16string> meshLoads;
            // Runs parallel to meshLoads: entry i is the state of the mesh system's load-on-get
            // switch when mesh i was asked for.
            std::vector<bool> loadOnGetAtLoad;
            std::u16string meshHeld;
            // The largest count over all deletions, or -1 while none has happened.
            int weaponsAtDeletion = -1;
            int deletions = 0;
            // The owner each probe had when its weapons were made.
            std::vector<int> ownerAtWeapons;
        };
        ProbeLog g_Probe;

        // Sets its contents in the constructor, with reading and writing left empty, so the probes
        // have the same three meshes and two weapons whatever the definition text says.
        class ProbeShipDef final : public EntityDef
        {
        public:
            ProbeShipDef()
            {
                for (const char16_t* name : {u"ProbeLevel0", u"ProbeLevel1", u"ProbeLevel2"})
                {
                    MeshNameInfo<10>& info = changeMeshDef.meshNameInfos.AddEmpty();
                    info.meshName = name;
                    info.criteriaType = MeshLevelSourceType::None;
                }
                weaponOwnerDef.m_weaponDefs.AddEmpty();
                weaponOwnerDef.m_weaponDefs.AddEmpty();
            }
            void Read(Archive&) override {}
            void Write(Archive&) override {}

            IChangeMeshDef<10> changeMeshDef;
            IWeaponOwnerDefinition weaponOwnerDef;
        };

        // An entity with an owner, weapons and level meshes and little else, whose overrides write
        // to the log instead of touching real meshes.
        class ProbeShip final : public Entity, public IPlayerOwned, public IWeaponOwner, public IChangeMesh<10>
        {
        public:
            // The draw from the game's deterministic stream makes building a probe leave a trace
            // there, so a test can tell whether the entity system puts the stream back.
            explicit ProbeShip(ProbeShipDef& def)
                : Entity(&def)
                , IPlayerOwned(this)
                , IWeaponOwner(this, &def.weaponOwnerDef)
                , IChangeMesh<10>(&def.changeMeshDef)
            {
                // As a planet draws its variant.
                g_Core.GetDeterministicRandomStream().RandomIndex(3);
            }
            ~ProbeShip() override
            {
                // This body runs before the base destructors, so the weapon owner part still
                // exists and can be counted. Keeping the maximum means one probe with weapons left
                // is not hidden by a later one without.
                g_Probe.weaponsAtDeletion = std::max(g_Probe.weaponsAtDeletion, GetWeaponCount());
                ++g_Probe.deletions;
            }
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
            KVAR_ENTITY_ACCESSORS(IWeaponOwner)
            KVAR_ENTITY_ACCESSORS_NAMED(IChangeMeshFrigate, IChangeMesh<10>)

            IWeaponOwnerMeshDefData* GetWeaponPointsData() override
            {
                // Called while the weapons are being made, which makes it the place to see whether
                // the owner was already set. It is logged once for each probe, not once for each
                // of its two weapons.
                g_Probe.ownerAtWeapons.push_back(GetPlayerIndex());
                return nullptr;
            }
            void LoadMesh(const char16_t* meshName) override
            {
                g_Probe.meshLoads.push_back(meshName);
                g_Probe.loadOnGetAtLoad.push_back(g_MeshSystem.IsLoadOnGet());
                g_Probe.meshHeld = meshName;
            }
            void ReleaseMesh() override { g_Probe.meshHeld.clear(); }
            void ApplyMeshInfo(int) override {}
            void ClearMeshInfo() override {}
        };

        struct ProbeGame
        {
            ProbeGame()
            {
                // The log is cleared first, because Load already builds the shared reference and
                // that entity writes to it.
                g_Probe = ProbeLog();
                // Puts the probe in place of the usual class for this type, so a definition of
                // type Debris builds a ProbeShip.
                definitions.Register<ProbeShip, ProbeShipDef>(EntityType::Debris);
                definitions.Add("Weapon", "entityType \"Weapon\"\r\n");
                definitions.Add("ProbeA", "entityType \"Debris\"\r\n");
                definitions.Load();
            }

            // An index of -1 asks for the shared reference. A valid player index gives that
            // player's own, which is built on the first request and returned again on later ones.
            ProbeShip& Ref(int playerIndex)
            {
                Entity* ref = definitions.GetSystem().GetEntityRefForPlayer(EntityDefName(u"ProbeA"), playerIndex);
                EXPECT_NE(nullptr, dynamic_cast<ProbeShip*>(ref));
                return *dynamic_cast<ProbeShip*>(ref);
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestDefinitions definitions;
        };
    }

    TEST(ReferenceEntity, IsBuiltWithEveryLevelMeshVisitedTheCurrentOneHeldAndItsWeaponsWithoutReadingFiles)
    {
        ProbeGame g;
        // Levels 0, 1 and 2 are each visited, then the current level 2 is loaded again to be held:
        // four loads for three meshes.
        EXPECT_EQ(std::vector<std::u16string>({u"ProbeLevel0", u"ProbeLevel1", u"ProbeLevel2", u"ProbeLevel2"}),
                  g_Probe.meshLoads);
        EXPECT_EQ(std::vector<bool>(4, false), g_Probe.loadOnGetAtLoad);
        EXPECT_TRUE(g_MeshSystem.IsLoadOnGet()) << "restored once they are built";
        EXPECT_EQ(u"ProbeLevel2", g_Probe.meshHeld);
        ProbeShip& ref = g.Ref(-1);
        EXPECT_EQ(2, ref.GetWeaponCount());
        EXPECT_EQ(2, ref.GetMeshIndexInUse());
        g.capture.ExpectNone();
    }

    // One player's request leaves what another holds as it was; a player's
    // own reference is built once, owned before its weapons are made, with
    // its level meshes visited but not read, and without moving the game's
    // random stream.
    TEST(ReferenceEntity, EachAskingPlayerGetsHisOwnBuiltOnceAndOwnedFromTheStart)
    {
        ProbeGame g;
        // Drops what the load logged for the shared reference, so the counts below come from the
        // players' references alone.
        g_Probe = ProbeLog();
        g_Core.GetDeterministicRandomStream().Seed(77);
        // A copy of the stream as it stands before any player's reference is built, to compare
        // against at the end.
        RandomStream before = g_Core.GetDeterministicRandomStream();
        ProbeShip& shared = g.Ref(-1);
        ProbeShip& second = g.Ref(2);
        ProbeShip& fifth = g.Ref(5);
        EXPECT_NE(&shared, &second);
        EXPECT_NE(&second, &fifth);
        EXPECT_EQ(-1, shared.GetPlayerIndex());
        EXPECT_EQ(2, second.GetPlayerIndex());
        EXPECT_EQ(5, fifth.GetPlayerIndex());
        // The second request for player 2 returns the same object. The log agrees: two owners are
        // recorded, and eight mesh loads, four for each of two entities.
        EXPECT_EQ(&second, &g.Ref(2));
        EXPECT_EQ(2, second.GetPlayerIndex());
        EXPECT_EQ(2, second.GetWeaponCount());
        // An owner set only after the weapons were made would show up here as -1.
        EXPECT_EQ(std::vector<int>({2, 5}), g_Probe.ownerAtWeapons);
        EXPECT_EQ(std::vector<bool>(8, false), g_Probe.loadOnGetAtLoad);
        EXPECT_TRUE(g_MeshSystem.IsLoadOnGet());
        EXPECT_EQ(before.GetSeed(), g_Core.GetDeterministicRandomStream().GetSeed());
        // The next draw is compared as well as the seed. It comes last because drawing moves both
        // streams on.
        EXPECT_EQ(before.NextUnit(), g_Core.GetDeterministicRandomStream().NextUnit());
        g.capture.ExpectNone();
    }

    TEST(ReferenceEntity, APlayerIndexOutsideTheRangeIsReportedAndGetsTheSharedOne)
    {
        ProbeGame g;
        // The values next to the valid range on either side: -1 is the lowest accepted index and
        // MAX_REFERENCE_OWNERS - 1 the highest.
        for (int playerIndex : {-2, EntitySystem::MAX_REFERENCE_OWNERS})
        {
            EXPECT_EQ(&g.Ref(-1), &g.Ref(playerIndex)) << playerIndex;
            g.capture.Expect({u"playerIndex >= -1 && playerIndex < MAX_REFERENCE_OWNERS"});
        }
        // The refused requests must not have given the shared reference an owner.
        EXPECT_EQ(-1, g.Ref(-1).GetPlayerIndex());
    }

    // Three entities are involved: the shared one built by the load and those of players 0 and 3,
    // built by the two requests.
    TEST(ReferenceEntity, EveryOneHandsItsWeaponsBackBeforeItIsDeleted)
    {
        ProbeGame g;
        g.Ref(0);
        g.Ref(3);
        g_Probe.weaponsAtDeletion = 0;
        // Unloading is called directly and not left to the end of the test, so the deletions have
        // happened by the time the log is read.
        g.definitions.GetSystem().UnloadAll();
        EXPECT_EQ(3, g_Probe.deletions);
        EXPECT_EQ(0, g_Probe.weaponsAtDeletion);
        // The weapon owner's own check would report weapons still held.
        g.capture.ExpectNone();
    }
}
