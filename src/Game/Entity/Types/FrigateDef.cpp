/*
 * Derives a frigate's weapon set for each level from the single set its file holds.
 */
#include "Game/Entity/Types/FrigateDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Frigate, FrigateDef)

namespace Kvar
{
    void FrigateDef::ExpandWeaponLevels()
    {
        for (int level = 0; level < WEAPON_LEVEL_COUNT; ++level)
        {
            IWeaponOwnerDefinition& levelDef = m_weaponLevelDefs[level];
            // Each level starts again from the unscaled weapons, so a repeated call does not scale
            // twice: damage 10 with a factor of 1.5 gives 15 every time.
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
