/*
 * Checks that a price's three amounts are reached by resource index, combine one by one and
 * survive an archive round trip.
 */
#include "Game/Player/Price.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(Price, AmountsByResource)
    {
        Kvar::Test::ReportCapture capture;
        Price price(1.0f, 2.0f, 3.0f);
        price.SetAmount(Resource::Metal, 7.5f);
        EXPECT_EQ(1.0f, price.GetAmount(Resource::Credits));
        EXPECT_EQ(7.5f, price.GetAmount(Resource::Metal));
        EXPECT_EQ(3.0f, price.GetAmount(Resource::Crystal));
        capture.ExpectNone();
        EXPECT_EQ(0.0f, price.GetAmount(Resource::Invalid));
        price.SetAmount(3, 9.0f);
        // One report for each bad access, the read of Invalid and the write to index 3.
        capture.Expect({u"false", u"false"});
        EXPECT_EQ(7.5f, price.GetAmount(Resource::Metal));
    }

    TEST(Price, SetToMaxIsComponentWise)
    {
        Price price(100.0f, 0.0f, 50.0f);
        // Credits keep the old 100 and metal takes the new 10, so neither price wins as a whole.
        price.SetToMax(Price(50.0f, 10.0f, 50.0f));
        EXPECT_EQ(100.0f, price.m_Credits);
        EXPECT_EQ(10.0f, price.m_Metal);
        EXPECT_EQ(50.0f, price.m_Crystal);
    }

    TEST(Price, StoredAsThreeFloatsInOrder)
    {
        Kvar::Test::ReportCapture capture;
        Price price(100.0f, 25.5f, 0.25f);
        Kvar::Test::ExpectArchiveRoundTrip(price, u"price");
        capture.ExpectNone();
    }
}
