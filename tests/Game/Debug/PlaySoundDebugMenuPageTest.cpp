// The sound pages of the game debug menu over sound data read from a
// temporary data folder: how they sort and group the loaded sounds, and
// that their entries keep their names when the sound data is read again.

#include "Engine/Debug/DebugMenuPage.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Interaction/Selection.h"
#include "Support/ReportCapture.h"
#include "Support/SoundDataFolder.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The name doubles as the stem of the wave file, so Effect("CLICK", "UI", false) gives
        // fileName "CLICK.wav" and is3D FALSE. Nothing is escaped, so a quote in the name or type
        // would break the record.
        std::string Effect(const std::string& name, const std::string& type, bool is3D)
        {
            return "effect\r\n\tname \"" + name + "\"\r\n\tfileName \"" + name + ".wav\"\r\n\ttype \"" + type +
                   "\"\r\n\tis3D " + (is3D ? "TRUE" : "FALSE") + "\r\n";
        }

        // weapons 3-D "WEAPON_<i>" sounds, effects other 3-D ones, then two
        // interface sounds and a dialogue line.
        std::string Effects(int weapons, int effects, const std::string& prefix = "WEAPON_")
        {
            std::string records;
            for (int i = 0; i < weapons; ++i)
            {
                records += Effect(prefix + std::to_string(i), "Effect", true);
            }
            for (int i = 0; i < effects; ++i)
            {
                records += Effect("BLAST_" + std::to_string(i), "Effect", true);
            }
            // These three fixed 2-D records follow the numbered ones, and the 3 in the count below
            // stands for them. Effects(60, 26) declares 60 + 26 + 3 = 89 records. Change both
            // lines together, or the declared number stops matching the records.
            records += Effect("CLICK", "UI", false) + Effect("HOVER", "UI", false) + Effect("HELLO", "Dialogue", false);
            return TEXT_FILE_HEADER + "numEffects " + std::to_string(weapons + effects + 3) + "\r\n" + records;
        }

        // The galaxy starts as null, so the fixture has to set it before anything asks the
        // installed game for it. Chat lines of the menu then show up in that world's notices.
        struct ChatGame final : DebugMenuGame
        {
            Galaxy* GetRunningGalaxy() const override { return world; }
            Galaxy* world = nullptr;
        };

        // Takes the first entry whose label matches exactly and skips entries without a label. The
        // cast is unchecked, so the label must belong to a page. A missing label throws, which
        // ends the test there instead of handing back something unusable.
        DebugMenuPage& SoundPage(DebugMenuPage& parent, const char16_t* label)
        {
            for (int i = 0; i < parent.GetItemCount(); ++i)
            {
                const char16_t* itemLabel = parent.GetItem(i)->GetLabel();
                if (itemLabel != nullptr && std::u16string(itemLabel) == label)
                {
                    return static_cast<DebugMenuPage&>(*parent.GetItem(i));
                }
            }
            throw std::logic_error("no such page");
        }

        std::u16string SoundText(const DebugMenuItem2& item)
        {
            FixedString<256> text;
            item.GetMenuText(text);
            return text.Get();
        }

        class PlaySoundDebugMenuPageTest : public ::testing::Test
        {
        protected:
            // The world is set first, so the game can answer from the moment it is installed.
            // Install hands back the game that was there before, which the destructor needs.
            PlaySoundDebugMenuPageTest() { game.world = &world; m_Previous = DebugMenuGame::Install(&game); }

            ~PlaySoundDebugMenuPageTest() override
            {
                // The sound system outlives the fixture, so its pool is emptied here. The earlier
                // game is put back in this body because members are destroyed only after it, and
                // the installed pointer would otherwise outlive the fixture's game.
                g_SoundSystem.GetSoundDataPool().ReleaseAll();
                DebugMenuGame::Install(m_Previous);
            }

            void Load(const std::string& effects)
            {
                SoundDataPool& pool = g_SoundSystem.GetSoundDataPool();
                // The old sounds go first, so a second call replaces them rather than adding to
                // them. The file must be in place before LoadEffects reads it; a test that wants
                // music adds that file before calling this.
                pool.ReleaseAll();
                data.AddGameInfo("SoundEffects.sounddata", effects);
                pool.LoadEffects();
                pool.LoadMusic();
            }

            // Opens the page (rebuilding it) from "Sound".
            DebugMenuPage& Open(const char16_t* label)
            {
                DebugMenuPage& page = SoundPage(SoundPage(menu.GetRoot(), u"Sound"), label);
                page.Execute(true);
                return page;
            }

            SoundDataFolder data;
            // The world is declared before the menu because the menu is constructed from it, and
            // so it is also destroyed after the menu.
            TestWorld world{1};
            ChatGame game;
            GameDebugMenu menu{world};

        private:
            DebugMenuGame* m_Previous = nullptr;
        };
    }

    TEST_F(PlaySoundDebugMenuPageTest, SoundsOfEachKindComeInGroupsOfTwentySixWithTheirRanges)
    {
        ReportCapture capture;
        data.AddFixture("SoundMusic.sounddata");
        // Weapon and effect records differ only in their names: both are 3-D and of type Effect,
        // so the name has to decide the page. The 60 weapons fill groups of 26, 26 and 8.
        Load(Effects(60, 26));

        DebugMenuPage& weapons = Open(u"Play Weapon Sound");
        EXPECT_EQ(&weapons, menu.GetCurrentPage());
        // The second number is the group's start plus 26, not its last sound: the final group
        // holds 8 sounds and still reads 52 to 78. Numbers are padded with spaces to three
        // characters.
        const struct
        {
            const char16_t* text;
            int count;
            const char16_t* first;
        } groups[] = {{u"0   -> 26 ", 26, u"WEAPON_0"}, {u"26  -> 52 ", 26, u"WEAPON_26"}, {u"52  -> 78 ", 8, u"WEAPON_52"}};
        ASSERT_EQ(3, weapons.GetItemCount());
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            auto& group = static_cast<DebugMenuPage&>(*weapons.GetItem(i));
            EXPECT_EQ(groups[i].text, SoundText(group));
            FixedString<256> title;
            group.GetTitleText(title);
            EXPECT_EQ(u"Select Sound", std::u16string(title.Get()));
            ASSERT_EQ(groups[i].count, group.GetItemCount());
            EXPECT_EQ(groups[i].first, SoundText(*group.GetItem(0)));
        }

        // Exactly 26: one group, no empty second one.
        DebugMenuPage& effects = Open(u"Play Effect Sound");
        ASSERT_EQ(1, effects.GetItemCount());
        EXPECT_EQ(26, static_cast<DebugMenuPage&>(*effects.GetItem(0)).GetItemCount());

        const struct
        {
            const char16_t* page;
            std::vector<std::u16string> names;
        } flat[] = {{u"Play UI Sound", {u"CLICK", u"HOVER"}}, {u"Play Dialogue Sound", {u"HELLO"}}};
        for (const auto& row : flat)
        {
            DebugMenuPage& page = Open(row.page);
            ASSERT_EQ(1, page.GetItemCount());
            auto& group = static_cast<DebugMenuPage&>(*page.GetItem(0));
            // The names are collected and compared as a whole list, so a missing sound, an extra
            // one or another order fails the test.
            std::vector<std::u16string> names;
            for (int i = 0; i < group.GetItemCount(); ++i)
            {
                names.push_back(SoundText(*group.GetItem(i)));
            }
            EXPECT_EQ(row.names, names);
        }
        DebugMenuPage& music = Open(u"Play music");
        ASSERT_EQ(1, music.GetItemCount());
        EXPECT_EQ(u"MUSIC_FRONTEND", SoundText(*static_cast<DebugMenuPage&>(*music.GetItem(0)).GetItem(0)));
        capture.TakeAll();
    }

    TEST_F(PlaySoundDebugMenuPageTest, EntriesKeepTheirNamesAcrossAReloadAndReopeningRebuilds)
    {
        ReportCapture capture;
        Load(Effects(30, 0));
        DebugMenuPage& weapons = Open(u"Play Weapon Sound");
        ASSERT_EQ(2, weapons.GetItemCount());
        // 30 weapons make groups of 26 and 4. This reference is good only until the page is opened
        // again, because that builds new groups.
        auto& second = static_cast<DebugMenuPage&>(*weapons.GetItem(1));
        ASSERT_EQ(4, second.GetItemCount());

        // Read again under other names: the entries shown still say theirs.
        Load(Effects(3, 0, "WEAPON_NEW_"));
        // Entry 3 of the second group is sound 26 + 3 = 29. The pool was released and holds no
        // sound of that name now, so the entry can't be looking it up there.
        EXPECT_EQ(u"WEAPON_29", SoundText(*second.GetItem(3)));

        Open(u"Play Weapon Sound");
        // The page object is the same after reopening, only its groups are new. WEAPON_NEW_ still
        // begins with WEAPON_, and the three sounds stay on this page in a single group.
        ASSERT_EQ(1, weapons.GetItemCount());
        auto& only = static_cast<DebugMenuPage&>(*weapons.GetItem(0));
        ASSERT_EQ(3, only.GetItemCount());
        EXPECT_EQ(u"WEAPON_NEW_0", SoundText(*only.GetItem(0)));
        capture.TakeAll();
    }

    TEST_F(PlaySoundDebugMenuPageTest, AThreeDSoundWithNothingSelectedOnlyTellsTheChat)
    {
        ReportCapture capture;
        Load(Effects(1, 0));
        // The selection is global, so it is emptied here rather than relying on what an earlier
        // test left.
        g_Selection.SelectOnly(nullptr);
        DebugMenuPage& weapons = Open(u"Play Weapon Sound");
        ASSERT_EQ(1, weapons.GetItemCount());
        static_cast<DebugMenuPage&>(*weapons.GetItem(0)).GetItem(0)->Execute(true);
        // Comparing the whole list also shows that exactly one notice was sent.
        EXPECT_EQ(std::vector<std::string>{"chat Need entity selected to play 3D sound."}, world.planetNotices);
        capture.TakeAll();
    }
}
