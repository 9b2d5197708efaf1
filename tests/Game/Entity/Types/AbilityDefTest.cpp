#include "Game/Entity/Types/AbilityDef.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/EntitySystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        // A passive ability that passes every check, with its three icons.
        AbilityDef* NewAbility()
        {
            AbilityDef* ability = dynamic_cast<AbilityDef*>(EntityDefFactory::Create(EntityType::Ability));
            if (ability != nullptr)
            {
                IAbilityDef& def = ability->abilityDef;
                def.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
                def.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
                def.m_buffApplyAction.buffType = EntityDefName(u"Aura");
                def.m_maxNumLevels = 3;
                def.m_levelSourceType = LevelSourceType::FixedLevel0;
                def.m_useCostType = UseCostType::Passive;
                def.m_nameStringID = u"IDS_ABILITY_NAME";
                ability->hudDef.GetHUDIcon() = BrushRef(u"AbilityIcon");
                ability->hudDef.GetSmallHUDIcon() = BrushRef(u"AbilityIconSmall");
                ability->hudDef.GetInfoCardIcon() = BrushRef(u"AbilityCard");
            }
            return ability;
        }
    }

    TEST(AbilityDef, IsTheAbilityPartThenTheThreeHUDIcons)
    {
        Kvar::Test::ReportCapture capture;
        const std::unique_ptr<AbilityDef> ability(NewAbility());
        ASSERT_NE(nullptr, ability);

        const std::string abilityKeys = Kvar::Test::WriteTextBody(ability->abilityDef, u"ability");
        const std::string written = Kvar::Test::WriteTextBody(*ability, u"ability");
        EXPECT_EQ(abilityKeys + "\thudIcon \"AbilityIcon\"\r\n\tsmallHudIcon \"AbilityIconSmall\"\r\n"
                                "\tinfoCardIcon \"AbilityCard\"\r\n",
                  written);
        Kvar::Test::ExpectArchiveRoundTrip(*ability, u"ability");
        capture.ExpectNone();
    }

    TEST(AbilityDef, AnAbilityFileConvertsBothWaysUnchanged)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        DataFileSystem dataFiles;
        EntitySystem system{archives, dataFiles};

        const std::unique_ptr<AbilityDef> original(NewAbility());
        ASSERT_NE(nullptr, original);
        original->type = EntityType::Ability; // the entity system sets it when it builds a record from a file
        ASSERT_TRUE(system.SaveDefToFile(folder.Path("Source.entity").c_str(), ArchiveForm::Text, original.get()));
        const std::string text = folder.ReadBytes("Source.entity");
        EXPECT_EQ(0u, text.find(Kvar::Test::TEXT_FILE_HEADER + "entityType \"Ability\"\r\n"));

        const std::unique_ptr<EntityDef> loaded(system.LoadDefFromFile(folder.Path("Source.entity").c_str()));
        ASSERT_NE(nullptr, dynamic_cast<AbilityDef*>(loaded.get()));
        ASSERT_TRUE(system.SaveDefToFile(folder.Path("Binary.entity").c_str(), ArchiveForm::Binary, loaded.get()));
        const std::unique_ptr<EntityDef> again(system.LoadDefFromFile(folder.Path("Binary.entity").c_str()));
        ASSERT_NE(nullptr, again);
        ASSERT_TRUE(system.SaveDefToFile(folder.Path("Text.entity").c_str(), ArchiveForm::Text, again.get()));
        EXPECT_EQ(text, folder.ReadBytes("Text.entity"));
        capture.ExpectNone();
    }
}
