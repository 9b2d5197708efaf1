#include "Game/Entity/Types/FrigateDef.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Frigate, FrigateDef)

namespace Kvar
{
    void FrigateDef::CheckWeaponMultipliers() const
    {
        // Level 0 is the file's own weapons; any other factor there is a data
        // error, reported and still applied to level 0's weapons.
        if (!hasWeaponLevels)
        {
            return;
        }
        VerifyText(m_weaponDamageMult.GetValue(0) == 1.0f, u"m_weaponDamageMult.GetValueAtLevel(0) == 1.f");
        VerifyText(m_weaponCooldownMult.GetValue(0) == 1.0f, u"m_weaponCooldownMult.GetValueAtLevel(0) == 1.f");
    }

    void FrigateDef::ExpandWeaponLevels()
    {
        for (int level = 0; level < WEAPON_LEVEL_COUNT; ++level)
        {
            IWeaponOwnerDefinition& levelDef = m_weaponLevelDefs[level];
            levelDef = weaponOwnerDef;
            if (!hasWeaponLevels)
            {
                continue;
            }
            const float damageMult = m_weaponDamageMult.GetValue(level);
            const float cooldownMult = m_weaponCooldownMult.GetValue(level);
            for (IWeaponDefinition& weapon : levelDef.m_weaponDefs)
            {
                weapon.m_PreBuffCooldownTime *= cooldownMult;
                for (float& damage : weapon.m_DamagePerBank)
                {
                    damage *= damageMult;
                }
            }
        }
    }
}
