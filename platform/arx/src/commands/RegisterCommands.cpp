// Files the host's own modelling commands with the host when the platform
// library loads, so scripts and acedCommand reach them at once.
#include "SolidCommands.h"

#include "acrxhost.h"

namespace {

struct Registrar {
    Registrar() {
        AcHost& host = AcHost::instance();
        host.registerHostCommand(L"_BOX", hostcmd::BoxCommand);
        host.registerHostCommand(L"_SPHERE", hostcmd::SphereCommand);
        host.registerHostCommand(L"_CYLINDER", hostcmd::CylinderCommand);
        host.registerHostCommand(L"_CONE", hostcmd::ConeCommand);
        host.registerHostCommand(L"_TORUS", hostcmd::TorusCommand);
        host.registerHostCommand(L"_-LAYER", hostcmd::LayerCommand);
        host.registerHostCommand(L"_COLOR", hostcmd::ColorCommand);
        host.registerHostCommand(L"_ACISIN", hostcmd::AcisInCommand);
        host.registerHostCommand(L"_ACISOUT", hostcmd::AcisOutCommand);
    }
};

const Registrar s_registrar;

}  // namespace
