// aced: the editor calls of the ADS interface (prompts, commands, system
// variables, menus).
#pragma once

#include "adsdef.h"
#include "adscodes.h"
#include <windows.h>

// Sends a host command: (type, value) pairs closed by RTNONE. RTSTR takes a
// const ACHAR*; the first string is the command, the rest answer its prompts.
int acedCommand(int rtype, ...);
int acedCmd(const struct resbuf* rbp);

int acedGetVar(const ACHAR* sym, struct resbuf* result);
int acedSetVar(const ACHAR* sym, const struct resbuf* val);

int acedMenuCmd(const ACHAR* str);

// Input control for the next get call: RSG_* bits and a keyword list.
int acedInitGet(int val, const ACHAR* kwl);
int acedGetKword(const ACHAR* prompt, ACHAR* result);
int acedGetInput(ACHAR* str);
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result);
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufLen);
int acedGetReal(const ACHAR* prompt, ads_real* result);
int acedGetInt(const ACHAR* prompt, int* result);
int acedGetPoint(const ads_point pt, const ACHAR* prompt, ads_point result);
int acedGetDist(const ads_point pt, const ACHAR* prompt, ads_real* result);
int acedGetCorner(const ads_point pt, const ACHAR* prompt, ads_point result);

int acedPrompt(const ACHAR* str);
int acedAlert(const ACHAR* str);
int acedRedraw(const ads_name ent, int mode);
int acedUpdate(int vport, ads_point p1, ads_point p2);

// The AutoCAD main window.
HWND adsw_acadMainWnd();
HWND adsw_acadDocWnd();

// Selection sets and entity picks are the database's part of this interface.
#if __has_include("acedsel.h")
#include "acedsel.h"
#endif
