#include "Game/Entity/Support/TargetFilter.h"

#include "Engine/Archive/ArchiveReader.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        // A filter followed by a key of its owner, to show the owner's keys
        // still read from their own place.
        struct FilterThenKey : public Archivable
        {
            void Read(Archive& archive) override
            {
                filter.Read(archive);
                ArchiveReader{archive}.Int(u"after", after);
            }
            void Write(Archive&) override {}

            TargetFilter filter;
            int after = 0;
        };
    }

    TEST(TargetFilter, WritesItsFourListsInOrderAndRoundTrips)
    {
        Kvar::Test::ReportCapture capture;
        TargetFilter filter;
        filter.ownerships.Add(TargetOwnership::Enemy);
        filter.objects.Add(TargetObject::Frigate);
        filter.objects.Add(TargetObject::Planet);
        filter.spaces.Add(TargetSpace::Normal);
        filter.constraints.Add(TargetConstraint::NotSelf);
        filter.constraints.Add(TargetConstraint::HasWeapons);
        EXPECT_EQ("targetFilter\r\n"
                  "\tnumOwnerships 1\r\n"
                  "\townership \"Enemy\"\r\n"
                  "\tnumObjects 2\r\n"
                  "\tobject \"Frigate\"\r\n"
                  "\tobject \"Planet\"\r\n"
                  "\tnumSpaces 1\r\n"
                  "\tspace \"Normal\"\r\n"
                  "\tnumConstraints 2\r\n"
                  "\tconstraint \"NotSelf\"\r\n"
                  "\tconstraint \"HasWeapons\"\r\n",
                  Kvar::Test::WriteTextBody(filter, u"targetFilter"));
        Kvar::Test::ExpectArchiveRoundTrip(filter, u"targetFilter");
        EXPECT_TRUE(filter.HasPlanetObject());
        capture.ExpectNone();
    }

    // Abilities and buff actions copy their filters: a copy keeps each of the
    // four lists (count and entries) and the loaded mark, and writes the same.
    TEST(TargetFilter, ACopyKeepsEachListAndWritesTheSame)
    {
        Kvar::Test::ReportCapture capture;
        TargetFilter filter;
        filter.m_IsLoaded = true;
        filter.ownerships.Add(TargetOwnership::Enemy);
        filter.objects.Add(TargetObject::Frigate);
        filter.objects.Add(TargetObject::Planet);
        filter.constraints.Add(TargetConstraint::NotSelf);
        TargetFilter copy;
        copy.spaces.Add(TargetSpace::Normal);
        copy = filter;
        TargetFilter constructed(filter);
        for (TargetFilter* made : {&copy, &constructed})
        {
            EXPECT_TRUE(made->m_IsLoaded);
            EXPECT_EQ(made->ownerships.Size(), 1);
            EXPECT_EQ(made->objects.Size(), 2);
            EXPECT_EQ(made->spaces.Size(), 0);
            EXPECT_EQ(made->constraints.Size(), 1);
            EXPECT_EQ(Kvar::Test::WriteTextBody(*made, u"targetFilter"),
                      Kvar::Test::WriteTextBody(filter, u"targetFilter"));
        }
        filter.objects.Clear();
        EXPECT_EQ(copy.objects.Size(), 2);
        capture.ExpectNone();
    }

    TEST(TargetFilter, ReadMarksItLoadedAndAFilterWithoutObjectsIsReported)
    {
        Kvar::Test::ReportCapture capture;
        TargetFilter filter;
        EXPECT_FALSE(filter.m_IsLoaded);
        EXPECT_TRUE(Kvar::Test::ReadTextBody(filter, "numOwnerships 0\r\nnumObjects 0\r\nnumSpaces 0\r\n"
                                                     "numConstraints 0\r\n"));
        EXPECT_TRUE(filter.m_IsLoaded);
        EXPECT_FALSE(filter.HasPlanetObject());
        capture.ExpectWhat({u"TargetFilter without an object accepts no target.\n"});
    }

    // Capacity is one entry per value; a longer list keeps what fits, reads
    // the rest so the owner's next key is found, and fails the read so the
    // tool does not write a file that lost entries.
    TEST(TargetFilter, SurplusEntriesAreReadDroppedAndFailTheRead)
    {
        Kvar::Test::ReportCapture capture;
        FilterThenKey record;
        EXPECT_FALSE(Kvar::Test::ReadTextBody(record, "numOwnerships 0\r\n"
                                                      "numObjects 1\r\n"
                                                      "object \"Star\"\r\n"
                                                      "numSpaces 3\r\n"
                                                      "space \"Normal\"\r\n"
                                                      "space \"Phase\"\r\n"
                                                      "space \"Normal\"\r\n"
                                                      "numConstraints 0\r\n"
                                                      "after 9\r\n"));
        ASSERT_EQ(2, record.filter.spaces.Size());
        EXPECT_EQ(TargetSpace::Phase, record.filter.spaces[1]);
        EXPECT_EQ(9, record.after);
        capture.ExpectWhat({u"numSpaces exceeds the maximum allowed. 3 requested but only 2 allowed. If a larger number "
                        u"is needed bug a programmer!\n"});
    }
}

#include "Game/Entity/Support/TargetFilterText.h"

namespace Kvar
{
    TEST(TargetFilter, InfoCardKeysOfTheEnumerations)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            const char16_t* key;
            const char16_t* expected;
        };
        const Case cases[] = {
            {TargetOwnershipToStringID(TargetOwnership::AlliedOrEnemy), u"IDS_TARGETOWNERSHIP_ALLIEDORENEMY"},
            {TargetObjectToStringID(TargetObject::PlanetModule), u"IDS_TARGETOBJECT_ORBITMODULE"},
            {TargetObjectToStringID(TargetObject::StarBase), u"IDS_TARGETOBJECT_STARBASE"},
            {TargetConstraintToStringID(TargetConstraint::HasAntiMatterPool), u"IDS_TARGETCONSTRAINT_HASANTMATTERPOOL"},
            {TargetConstraintToStringID(TargetConstraint::HasAntiMatterShortage),
             u"IDS_TARGETCONSTRAINT_ANTIMATTERSHORTAGE"},
            {TargetConstraintToStringID(TargetConstraint::NotInvulnerable), u"IDS_TARGETCONSTRAINT_NOTINVULNERABLE"},
        };
        for (const Case& c : cases)
        {
            ASSERT_NE(c.key, nullptr);
            EXPECT_TRUE(String::IsEqual(c.key, c.expected));
        }
        // The placeholders are never listed; -1 has no key.
        EXPECT_FALSE(TargetObjectHasStringID(TargetObject::PlaceHolderPlanetModule));
        EXPECT_FALSE(TargetObjectHasStringID(TargetObject::PlaceHolderSpaceMine));
        EXPECT_TRUE(TargetObjectHasStringID(TargetObject::Star));
        EXPECT_EQ(TargetObjectToStringID(TargetObject::PlaceHolderSpaceMine), nullptr);
        EXPECT_EQ(TargetConstraintToStringID(-1), nullptr);
        capture.ExpectNone();
        EXPECT_EQ(TargetConstraintToStringID(TargetConstraint::EnumSize), nullptr);
        capture.Expect({u"false"});
    }
}
