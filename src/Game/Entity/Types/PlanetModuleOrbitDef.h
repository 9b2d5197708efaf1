#pragma once
// What every orbital planet module definition holds, in the file's order:
// zoom limit, abilities, antimatter, debris, icons, the module's slot, price
// and values, how it turns, its shield, sounds, meshes, explosion, look,
// formation rank and build time. Each kind adds its own keys after these.
//
// Abstract: only the kinds are built.

#include "Engine/Window/BrushRef.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAutoRotateDef.h"
#include "Game/Entity/Interfaces/IBuildOverTimeDefinition.h"
#include "Game/Entity/Interfaces/IChangeMeshDef.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"
#include "Game/Entity/Support/ShipMeshLevelCaches.h"
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"

namespace Kvar
{
    class PlanetModuleOrbitDef : public EntityDef
    {
    public:
        ~PlanetModuleOrbitDef() override = 0;

        // A kind with keys of its own reads and writes them after these.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        IAbilityContainerDef abilityContainerDef;
        IUserInterfaceDef userInterfaceDef{2.0f};
        float maxAntiMatter = -1.0f;
        float antiMatterRestoreRate = -1.0f;
        IDamageDef damageDef;
        IHUDDefinition hudDef;
        IPlanetModuleDefinition planetModuleDef;
        IShieldDefinition shieldDef;
        IUnitSoundDefinition unitSoundDef;
        IChangeMeshDef<10> changeMeshDef;
        ExplosionEffectDefGroupRef explosionName;
        BrushRef mainViewIcon;
        BrushRef picture;
        IRenderDefinition renderDef;
        IFormationMemberDefinition formationMemberDef;
        IBuildOverTimeDefinition buildOverTimeDef;
        IAutoRotateDef autoRotateDef;
        // What the modules learn from each level mesh at run time (attach,
        // weapon and hangar points); never in the file.
        ShipMeshLevelCaches<IChangeMeshDef<10>::MAX_MESH_NAME_INFOS> meshLevelCaches;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
