/*
 * Exercises how a buff container turns buff definitions into float sums, switches and the
 * yes-or-no answers built on them. Each test builds an Owner from an OwnerShape, puts entries in
 * an IBuffDef, applies it with AddBuffModifiers and reads the result back through the getters.
 * Modifiers pile up on an owner until ResetModifiers, so a test that reuses one owner has to reset
 * it between independent checks. A ReportCapture is created ahead of each owner and checked at the
 * end, so a report nobody expected fails the test even when the values are right.
 */
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Support/ReportCapture.h"
#include "Support/StandInEntities.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Float = BuffEntityModifierType;
        using Bool = BuffEntityBoolModifierType;

        // An owner whose flags decide which interfaces it has.
        struct OwnerShape
        {
            // Zero still leaves the owner with a weapon interface that has no weapons; the
            // accessor returns null only for a negative count.
            int weapons = 0;
            bool bomber = false;
            // Counts only together with bomber: without it the bombing accessor returns null and
            // the definition holding this flag is not reached that way.
            bool canBomb = false;
            bool module = false;
            bool squadOwner = false;
            // Kept apart from squadOwner so that an owner can have the squad interface and yet no
            // squads.
            bool hasSquads = false;
            bool hyperspace = false;
            bool physics = false;
            bool damage = false;
            bool antimatter = false;
        };

        // Inherits every interface the getters may ask about, but hands out a pointer only where
        // the shape says so. To code that goes through the accessors, an interface that is
        // switched off looks the same as one the entity never had, so one class can play ship,
        // module, carrier or bomber.
        class Owner final : public Entity,
                            public IBuffContainer,
                            public IWeaponOwner,
                            public IBombPlanet,
                            public ISquadOwner,
                            public IPlanetModule,
                            public IHyperspace,
                            public IShipPhysics,
                            public IDamage,
                            public IAntiMatterPool
        {
        public:
            // Def() can be called this early because it is static and touches no member; m_Shape
            // and m_Bombing do not exist until the base constructors have finished.
            explicit Owner(const OwnerShape& shape)
                : Entity(&Def())
                , IBuffContainer(this)
                , IWeaponOwner(this, nullptr)
                , m_Shape(shape)
            {
                m_Bombing.canBomb = shape.canBomb;
            }

// Defines the const and non-const accessor from one condition, so the two cannot disagree. In
// each, this converts to the matching base class, and the conditions read m_Shape at call time.
#define KVAR_TEST_ACCESSORS(Interface, condition)                                     \
    Interface* Get##Interface##Ptr() override { return (condition) ? this : nullptr; } \
    const Interface* Get##Interface##Ptr() const override { return (condition) ? this : nullptr; }
            KVAR_TEST_ACCESSORS(IBuffContainer, true)
            KVAR_TEST_ACCESSORS(IWeaponOwner, m_Shape.weapons >= 0)
            KVAR_TEST_ACCESSORS(IBombPlanet, m_Shape.bomber)
            KVAR_TEST_ACCESSORS(ISquadOwner, m_Shape.squadOwner)
            KVAR_TEST_ACCESSORS(IPlanetModule, m_Shape.module)
            KVAR_TEST_ACCESSORS(IHyperspace, m_Shape.hyperspace)
            KVAR_TEST_ACCESSORS(IShipPhysics, m_Shape.physics)
            KVAR_TEST_ACCESSORS(IDamage, m_Shape.damage)
            KVAR_TEST_ACCESSORS(IAntiMatterPool, m_Shape.antimatter)
#undef KVAR_TEST_ACCESSORS

            int GetWeaponCount() const override { return m_Shape.weapons; }
            IWeaponOwnerMeshDefData* GetWeaponPointsData() override { return nullptr; }
            // Points into this owner, so the result is valid only as long as the owner lives. It
            // is not null even when canBomb is false; the flag inside tells the two kinds of
            // bomber apart.
            const IBombPlanetDefinition* GetBombPlanetDefinition() const override { return &m_Bombing; }
            bool HasSquads() const override { return m_Shape.hasSquads; }

        private:
            static EntityDef& Def()
            {
                // One definition shared by every Owner in the program and built on first use, so
                // it outlives each owner that keeps a pointer to it. A change made to it in one
                // test would be seen by the others.
                static StandInDef def;
                return def;
            }

            OwnerShape m_Shape;
            IBombPlanetDefinition m_Bombing;
        };

        // A buff definition with one float modifier per value (every level
        // the same) and the switches.
        void Fill(IBuffDef& def, Float::Enum type, std::initializer_list<float> values,
                  std::initializer_list<Bool::Enum> switches = {})
        {
            // Entries are appended, never replaced, so several Fill calls on one definition build
            // up a mixed list. With no values the type is not read, which is why tests that need
            // only switches can pass any float type.
            for (float value : values)
            {
                BuffEntityModifier& modifier = def.entityModifiers.AddNew();
                modifier.buffEntityModifierType = type;
                modifier.value.SetAllLevels(value);
            }
            for (Bool::Enum type : switches)
            {
                def.entityBoolModifiers.Add(type);
            }
        }
    }

    TEST(BuffModifierTables, FloatEntriesSumApartAndReadAsValueOrMultiplier)
    {
        // The expected multiplier is 1 + v for a sum v of zero or more and 1 / (1 - v) below zero:
        // 0.25 gives 1.25, -0.25 gives 1 / 1.25 = 0.8. The case with -1 twice shows that the
        // entries are summed before the conversion, since 1 / (1 + 2) is a third while multiplying
        // two halves would give a quarter.
        struct Case
        {
            std::initializer_list<float> values;
            float value;
            float multiplier;
        };
        const Case cases[] = {
            {{}, 0.0f, 1.0f},
            {{0.25f}, 0.25f, 1.25f},
            {{-0.25f}, -0.25f, 0.8f},
            {{-1.0f}, -1.0f, 0.5f},
            {{-1.0f, -1.0f}, -2.0f, 1.0f / 3.0f},
            {{0.5f, -0.5f}, 0.0f, 1.0f},
            {{2.0f, 0.5f, -0.5f}, 2.0f, 3.0f},
        };
        ReportCapture capture;
        Owner owner(OwnerShape{});
        // Taken before any buff is applied, as the baseline for the comparison in the loop. The
        // sum wraps at 32 bits: 108 times 0xFFFFFFFF is 2^32 - 108, or 4294967188, so adding or
        // removing a float entry changes the expected number.
        const uint32_t emptyCheckSum = owner.GetFloatModifiersCheckSum();
        // Every entry's Fletcher checksum of 0.0f is 0xFFFFFFFF: 108 of them.
        EXPECT_EQ(emptyCheckSum, 4294967188u);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::PrintToString(std::vector<float>(c.values)));
            IBuffDef def;
            Fill(def, Float::WeaponRange, c.values);
            // One owner serves all the cases, so the previous sums must go first. Without this the
            // third case would read 0.25 - 0.25 = 0 instead of -0.25.
            owner.ResetModifiers();
            owner.AddBuffModifiers(def, 0);
            // Exact comparison works because the inputs and their sums are exact in binary; the
            // multipliers include 0.8 and a third, which are not, hence the tolerant check.
            EXPECT_EQ(owner.GetFloatModifierValue(Float::WeaponRange), c.value);
            EXPECT_FLOAT_EQ(owner.GetFloatModifierAsMultiplier(Float::WeaponRange), c.multiplier);
            EXPECT_EQ(owner.GetFloatModifierValue(Float::WeaponCooldown), 0.0f);
            // +0.5 and -0.5 cancel in the value, not in the entries.
            EXPECT_EQ(owner.GetFloatModifiersCheckSum() == emptyCheckSum, c.values.size() == 0);
        }
        capture.ExpectNone();
    }

    TEST(BuffModifierTables, TheBuffsLevelPicksTheValueAndAResetClearsBothTables)
    {
        ReportCapture capture;
        Owner owner(OwnerShape{});
        IBuffDef def;
        // A different value per level, unlike Fill, so that the sum reveals which levels were
        // read.
        BuffEntityModifier& modifier = def.entityModifiers.AddNew();
        modifier.buffEntityModifierType = Float::MaxHullPoints;
        modifier.value.SetValue(0, 10.0f);
        modifier.value.SetValue(1, 20.0f);
        modifier.value.SetValue(2, 30.0f);
        // Listed twice on purpose: the count of switches further down must be 2, one for each
        // distinct type, however often a type is listed or its buff applied.
        def.entityBoolModifiers.Add(Bool::ProxySensor);
        def.entityBoolModifiers.Add(Bool::ProxySensor);
        def.entityBoolModifiers.Add(Bool::PhaseDodge);

        owner.AddBuffModifiers(def, 1);
        owner.AddBuffModifiers(def, 2);
        // A level of -1 adds nothing to the float sum: level 1 gives 20 and level 2 gives 30,
        // which makes the 50 expected below.
        owner.AddBuffModifiers(def, -1);
        EXPECT_EQ(owner.GetFloatModifierValue(Float::MaxHullPoints), 50.0f);
        EXPECT_TRUE(owner.IsBoolModifierOn(Bool::ProxySensor));
        EXPECT_EQ(owner.GetNumBoolModifiersOn(), 2);

        owner.ResetModifiers();
        EXPECT_EQ(owner.GetFloatModifierValue(Float::MaxHullPoints), 0.0f);
        EXPECT_EQ(owner.GetNumBoolModifiersOn(), 0);
        capture.ExpectNone();
    }

    // The galaxy view reads the owner's copy of a few switches, never the
    // container: the copy must follow each set of started buffs and each reset.
    TEST(BuffModifierTables, TheOwnersCopyOfTheViewSwitchesIsTheContainersSwitches)
    {
        ReportCapture capture;
        Owner owner(OwnerShape{});
        // Compares the two sources with each other and not with a fixed answer, so it can run
        // after any step. Each switch is written out because IsViewSwitchOn takes its type as a
        // template argument, which a loop variable cannot supply; a new view switch needs its own
        // line here.
        const auto expectCopyIsTheSwitches = [&owner](const char* what) {
            SCOPED_TRACE(what);
            EXPECT_EQ(owner.IsBoolModifierOn(Bool::PhaseOut), IBuffContainer::IsViewSwitchOn<Bool::PhaseOut>(owner));
            EXPECT_EQ(owner.IsBoolModifierOn(Bool::CancelPhaseOut),
                      IBuffContainer::IsViewSwitchOn<Bool::CancelPhaseOut>(owner));
            EXPECT_EQ(owner.IsBoolModifierOn(Bool::IsIllusionShip),
                      IBuffContainer::IsViewSwitchOn<Bool::IsIllusionShip>(owner));
            EXPECT_EQ(owner.IsBoolModifierOn(Bool::HasShieldMeshEffect),
                      IBuffContainer::IsViewSwitchOn<Bool::HasShieldMeshEffect>(owner));
        };
        expectCopyIsTheSwitches("new");
        // Agreement alone would also hold if both sides were wrong in the same way, so the raw
        // bits are checked too.
        EXPECT_EQ(0, owner.GetViewSwitches());
        for (const Bool::Enum type : IBuffContainer::VIEW_SWITCHES)
        {
            SCOPED_TRACE(int(type));
            // With a switch the view does not read, which changes nothing of the copy.
            IBuffDef def;
            Fill(def, Float::WeaponRange, {}, {Bool::ProxySensor, type});
            owner.AddBuffModifiers(def, 0);
            expectCopyIsTheSwitches("one buff");
            // Equality with a single bit proves both that this switch was copied and that
            // ProxySensor left no trace in the copy.
            EXPECT_EQ(IBuffContainer::ViewSwitchBit(type), owner.GetViewSwitches());
            // Every view switch on at once, then a rebuild with the one buff.
            IBuffDef all;
            Fill(all, Float::WeaponRange, {},
                 {Bool::PhaseOut, Bool::CancelPhaseOut, Bool::IsIllusionShip, Bool::HasShieldMeshEffect});
            owner.AddBuffModifiers(all, 0);
            expectCopyIsTheSwitches("every switch");
            owner.ResetModifiers();
            expectCopyIsTheSwitches("reset");
            EXPECT_EQ(0, owner.GetViewSwitches());
            owner.AddBuffModifiers(def, 0);
            expectCopyIsTheSwitches("the one buff again");
            // Leaves the owner empty for the next switch; otherwise its bit would join the next
            // one and the single-bit comparison would fail.
            owner.ResetModifiers();
        }
        capture.ExpectNone();
    }

    TEST(BuffModifierTables, AnUnknownTypeInADefinitionIsReportedAndSkipped)
    {
        ReportCapture capture;
        Owner owner(OwnerShape{});
        IBuffDef def;
        // The invalid entries come ahead of the valid ones, so the checks below show that a bad
        // entry is passed over without ending the walk through either list.
        Fill(def, Float::Invalid, {5.0f}, {Bool::Invalid, Bool::PhaseOut});
        Fill(def, Float::DamageSharing, {0.5f});
        owner.AddBuffModifiers(def, 0);
        // Has to come before the closing ExpectNone, which then stands for no reports beyond these
        // two.
        capture.Expect({u"unknown entity modifier type", u"unknown entity bool modifier type"});
        EXPECT_EQ(owner.GetFloatModifierValue(Float::DamageSharing), 0.5f);
        EXPECT_TRUE(owner.IsPhasedOut());
        // Only PhaseOut counts; the invalid switch must not have been stored.
        EXPECT_EQ(owner.GetNumBoolModifiersOn(), 1);
        capture.ExpectNone();
    }

    TEST(BuffModifierTables, ASwitchWithItsOwnGetterIsReportedWhenReadRawAndStillAnswered)
    {
        ReportCapture capture;
        Owner owner(OwnerShape{});
        IBuffDef def;
        Fill(def, Float::WeaponRange, {}, {Bool::DisableWeapons});
        owner.AddBuffModifiers(def, 0);
        EXPECT_TRUE(owner.IsBoolModifierOn(Bool::DisableWeapons));
        // This switch was never turned on, yet reading it is reported as well: the report depends
        // on the type asked for, not on its state.
        EXPECT_FALSE(owner.IsBoolModifierOn(Bool::CancelCannotBeDamaged));
        capture.Expect({u"modifierType != BuffEntityBoolModifierType::DisableWeapons",
                        u"modifierType != BuffEntityBoolModifierType::CancelCannotBeDamaged"});
        // Not every switch that the getters weigh is barred from raw reads; this one must answer
        // without a report.
        EXPECT_FALSE(owner.IsBoolModifierOn(Bool::ImmuneToNonUltimateDisable));
        capture.ExpectNone();
    }

    TEST(BuffModifierTables, GettersApplyToTheOwnersTheyConcernAndWeighImmunities)
    {
        // The values serve as indexes into the answers array in the loop below, so both must keep
        // the same order.
        enum Getter
        {
            PhasedOut,
            CannotBeDamaged,
            WeaponsDisabled,
            ConstructionDisabled,
            ModuleDisabled,
            PhaseJumpDisabled,
            LinearDisabled,
            AngularDisabled,
            RegenerationDisabled,
        };
        // The switches list does not own its elements. They live as long as the local cases array
        // that was initialised with them, so a Case should be used from that array and not copied
        // out to outlive it.
        struct Case
        {
            const char* name;
            Getter getter;
            OwnerShape shape;
            std::initializer_list<Bool::Enum> switches;
            bool expected;
        };
        OwnerShape armed;
        armed.weapons = 1;
        OwnerShape unarmed;
        // Has no weapons, so any disabled weapons it reports must come from its ability to bomb.
        // idleBomber differs only in canBomb.
        OwnerShape bomber;
        bomber.bomber = true;
        bomber.canBomb = true;
        OwnerShape idleBomber;
        idleBomber.bomber = true;
        OwnerShape module;
        module.module = true;
        OwnerShape carrier;
        carrier.squadOwner = true;
        carrier.hasSquads = true;
        OwnerShape emptyCarrier;
        emptyCarrier.squadOwner = true;
        OwnerShape jumper;
        jumper.hyperspace = true;
        OwnerShape ship;
        ship.physics = true;
        OwnerShape hull;
        hull.damage = true;
        OwnerShape pool;
        pool.antimatter = true;
        // Three rules show in the table. The owner must have the thing concerned, or the answer is
        // false even when phased out, as in "no weapons". Immunity to non-ultimate disables
        // cancels the plain switch but not the ultimate one. Phasing out disables weapons, modules
        // and jumps past any immunity: DisablePhaseJump with JumpBlockerImmune gives false, and
        // adding PhaseOut turns it to true.
        const Case cases[] = {
            {"phase out", PhasedOut, unarmed, {Bool::PhaseOut}, true},
            {"phase out cancelled", PhasedOut, unarmed, {Bool::PhaseOut, Bool::CancelPhaseOut}, false},
            {"cannot be damaged", CannotBeDamaged, unarmed, {Bool::CannotBeDamaged}, true},
            {"cannot be damaged cancelled", CannotBeDamaged, unarmed,
             {Bool::CannotBeDamaged, Bool::CancelCannotBeDamaged}, false},
            {"armed, disabled", WeaponsDisabled, armed, {Bool::DisableWeapons}, true},
            {"armed, disabled but immune", WeaponsDisabled, armed,
             {Bool::DisableWeapons, Bool::ImmuneToNonUltimateDisable}, false},
            {"armed, ultimate beats immunity", WeaponsDisabled, armed,
             {Bool::DisableWeaponsUltimate, Bool::ImmuneToNonUltimateDisable}, true},
            {"armed, phased out", WeaponsDisabled, armed, {Bool::PhaseOut, Bool::ImmuneToNonUltimateDisable}, true},
            {"no weapons", WeaponsDisabled, unarmed, {Bool::DisableWeaponsUltimate, Bool::PhaseOut}, false},
            {"a bomber that can bomb", WeaponsDisabled, bomber, {Bool::DisableWeapons}, true},
            {"a bomber that cannot", WeaponsDisabled, idleBomber, {Bool::DisableWeapons}, false},
            {"module construction", ConstructionDisabled, module, {Bool::DisableConstruction}, true},
            {"module construction, immune", ConstructionDisabled, module,
             {Bool::DisableConstruction, Bool::ImmuneToNonUltimateDisable}, false},
            {"carrier with squads", ConstructionDisabled, carrier, {Bool::DisableConstruction}, true},
            {"carrier without squads", ConstructionDisabled, emptyCarrier, {Bool::PhaseOut}, false},
            {"module functionality", ModuleDisabled, module, {Bool::DisableModuleFunctionality}, true},
            {"module functionality, phased out", ModuleDisabled, module, {Bool::PhaseOut}, true},
            {"not a module", ModuleDisabled, armed, {Bool::DisableModuleFunctionality, Bool::PhaseOut}, false},
            {"jump blocked", PhaseJumpDisabled, jumper, {Bool::DisablePhaseJump}, true},
            {"jump blocker immune", PhaseJumpDisabled, jumper, {Bool::DisablePhaseJump, Bool::JumpBlockerImmune},
             false},
            {"jump blocker immune, phased out", PhaseJumpDisabled, jumper,
             {Bool::DisablePhaseJump, Bool::JumpBlockerImmune, Bool::PhaseOut}, true},
            {"jump, immune to non-ultimate", PhaseJumpDisabled, jumper,
             {Bool::DisablePhaseJump, Bool::ImmuneToNonUltimateDisable}, false},
            {"no hyperspace", PhaseJumpDisabled, ship, {Bool::DisablePhaseJump, Bool::PhaseOut}, false},
            {"linear engines", LinearDisabled, ship, {Bool::DisableLinearEngines}, true},
            {"linear engines, angular switch", LinearDisabled, ship, {Bool::DisableAngularEngines}, false},
            {"angular engines", AngularDisabled, ship, {Bool::DisableAngularEngines}, true},
            {"angular engines without physics", AngularDisabled, jumper, {Bool::DisableAngularEngines}, false},
            {"regeneration with hull", RegenerationDisabled, hull, {Bool::DisableRegeneration}, true},
            {"regeneration with antimatter", RegenerationDisabled, pool, {Bool::DisableRegeneration}, true},
            {"regeneration, immune", RegenerationDisabled, hull,
             {Bool::DisableRegeneration, Bool::ImmuneToNonUltimateDisable}, false},
            {"regeneration of neither", RegenerationDisabled, ship, {Bool::DisableRegeneration}, false},
        };
        ReportCapture capture;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A fresh owner for each case, since the shape is fixed at construction; no reset is
            // needed here.
            Owner owner(c.shape);
            IBuffDef def;
            Fill(def, Float::WeaponRange, {}, c.switches);
            owner.AddBuffModifiers(def, 0);
            // All the getters run for every case though only one answer is compared. That way the
            // final ExpectNone also covers getters asked of owners they do not concern, and shows
            // that they read the guarded switches without setting off the raw-read report.
            const bool answers[] = {
                owner.IsPhasedOut(),
                owner.IsCannotBeDamagedOn(),
                owner.AreWeaponsDisabled(),
                owner.IsConstructionDisabled(),
                owner.IsModuleFunctionalityDisabled(),
                owner.IsPhaseJumpDisabled(),
                owner.AreLinearEnginesDisabled(),
                owner.AreAngularEnginesDisabled(),
                owner.IsRegenerationDisabled(),
            };
            EXPECT_EQ(answers[c.getter], c.expected);
        }
        capture.ExpectNone();
    }
}
