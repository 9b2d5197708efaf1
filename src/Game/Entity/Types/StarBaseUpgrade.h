#pragma once
// One upgrade line of a star base as an entity. Its HUD icons are those of
// the stage the player would buy next, never past the last stage; the
// record's own HUD part is never read.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"

namespace Kvar
{
    class IHUDDefinition;
    class StarBaseUpgradeDef;

    class StarBaseUpgrade final : public Entity, public IArchive, public ICheckSum, public IHUD, public IStarBaseUpgrade
    {
    public:
        explicit StarBaseUpgrade(StarBaseUpgradeDef& def);
        ~StarBaseUpgrade() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(IStarBaseUpgrade)

        void Load(Archive& archive) override { IStarBaseUpgrade::Load(archive); }
        void Save(Archive& archive) override { IStarBaseUpgrade::Save(archive); }
        uint32_t GetCheckSum() const override { return IStarBaseUpgrade::GetCheckSum(); }
        void WriteCheckSumText() const override;

        Brush* GetHUDIcon() const override;
        Brush* GetSmallHUDIcon() const override;
        Brush* GetInfoCardIcon() const override;
        // The stage whose icons are shown; -1 without stages.
        int GetIconStage() const;

    private:
        // NULL without stages.
        IHUDDefinition* GetIconStageHUD() const;
    };
}
