#include "Vextrel/ConversionTool.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"

namespace Kvar
{
    // A definition of its own on the tool's stack: the registry is not set up
    // and no emitter resources are loaded.
    ConversionResult ConversionTool::ConvertParticle(const char16_t* source, const char16_t* destination,
                                                     ArchiveForm form)
    {
        ParticleSimulationDefinition definition;
        if (!ParticleSimulationDefinition::LoadFromFile(source, definition))
        {
            return ConversionResult::SourceFailed;
        }
        return ParticleSimulationDefinition::SaveToFile(destination, form, definition)
                   ? ConversionResult::Converted
                   : ConversionResult::DestinationFailed;
    }
}
