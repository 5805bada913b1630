// Registration services of the runtime: module loading and the API version.
#pragma once

#include "rxdlinkr.h"
#include "rxdefs.h"

bool acrxLoadModule(const ACHAR* moduleName, bool printit, bool asCmd = false);
bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd = false);
bool acrxLoadApp(const ACHAR* appname, bool asCmd = false);
bool acrxUnloadApp(const ACHAR* appname, bool asCmd = false);
bool acrxApplicationIsLoaded(const ACHAR* appname);
