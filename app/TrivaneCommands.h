// The command unit: the bodies of the module's commands.
#pragma once

#include <afx.h>

// Caption of the commands' message boxes and title of the About box; rebuilt
// at the start of every command, empty until the first one runs.
extern wchar_t ProductTitle[256];

class TrivaneCommands {
public:
    TrivaneCommands();
    ~TrivaneCommands();

    static void BuildProductTitle();

    static void CmdTrivane();
    static int ExportMeshesToStl();

    static void CmdTrivaneHelp();
    static void CmdTrivaneAbout();
    static void LoadTrivaneMenu();
};
