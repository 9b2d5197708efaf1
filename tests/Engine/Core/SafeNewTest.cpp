/*
 * Checks that SafeNew allocates into a null pointer and reports, yet still overwrites, a full one,
 * and that SafeDelete destroys the object and leaves null.
 */
#include "Engine/Core/SafeNew.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        int s_DerivedDestroyed = 0;

        struct Screen
        {
            virtual ~Screen() = default;
            int value = 7;
        };

        struct MenuScreen : Screen
        {
            ~MenuScreen() override { ++s_DerivedDestroyed; }
        };
    }

    TEST(SafeNew, FillsAnEmptyPointerAndReportsAFullOne)
    {
        ReportCapture capture;
        Screen* pScreen = nullptr;
        SafeNew(pScreen);
        ASSERT_NE(pScreen, nullptr);
        EXPECT_EQ(pScreen->value, 7);
        capture.ExpectNone();

        Screen* previous = pScreen;
        SafeNew(pScreen);
        capture.Expect({u"pPtr == NULL"});
        EXPECT_NE(pScreen, previous) << "the pointer is overwritten";
        // SafeNew does not free what the pointer held, so the first Screen is deleted through its
        // saved address.
        delete previous;
        SafeDelete(pScreen);
        EXPECT_EQ(pScreen, nullptr);
    }

    TEST(SafeDelete, DeletesThroughTheVirtualDestructorAndLeavesNull)
    {
        Screen* pScreen = new MenuScreen;
        s_DerivedDestroyed = 0;
        SafeDelete(pScreen);
        EXPECT_EQ(pScreen, nullptr);
        EXPECT_EQ(s_DerivedDestroyed, 1);
        // The pointer is null by now; the count staying at 1 shows that nothing is destroyed
        // twice.
        SafeDelete(pScreen);
        EXPECT_EQ(pScreen, nullptr);
        EXPECT_EQ(s_DerivedDestroyed, 1);
    }
}
