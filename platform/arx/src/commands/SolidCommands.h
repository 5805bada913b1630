// The host commands that this folder provides; each returns RTNORM, RTCAN
// or RTERROR as AcHost's command registry expects.
#pragma once

namespace hostcmd {

int BoxCommand();
int SphereCommand();
int CylinderCommand();
int ConeCommand();
int TorusCommand();
int LayerCommand();
int ColorCommand();
int AcisInCommand();
int AcisOutCommand();

}  // namespace hostcmd
