// ZERIDI: the maker's user-interface helpers.
#ifndef ZERIDI_ZYVGUIUTILS_H
#define ZERIDI_ZYVGUIUTILS_H

#include "afx.h"

class ZYVGUIUtils {
public:
    // The About box: a message box captioned title over the maker's product
    // text, shown through the platform's UI sink. Keeps no reference to title.
    static void About(const CString& title, HWND* parent);
};

#endif
