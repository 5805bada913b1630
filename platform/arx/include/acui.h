// The host's dialog library.
#pragma once

// Lets a module use the host's dialog classes; call once from DllMain.
void InitAcUiDLL();
