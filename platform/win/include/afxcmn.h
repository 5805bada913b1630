// MFC common controls: the trackbar wrapper.
#ifndef WINPLAT_AFXCMN_H
#define WINPLAT_AFXCMN_H

#include "afxwin.h"

class CSliderCtrl : public CWnd {
public:
    int GetPos() const { return static_cast<int>(SendMessageW(TBM_GETPOS)); }
    void SetPos(int nPos) { SendMessageW(TBM_SETPOS, TRUE, nPos); }
    int GetRangeMin() const { return static_cast<int>(SendMessageW(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessageW(TBM_GETRANGEMAX)); }
    void GetRange(int& nMin, int& nMax) const {
        nMin = GetRangeMin();
        nMax = GetRangeMax();
    }
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE) {
        SendMessageW(TBM_SETRANGEMIN, FALSE, nMin);
        SendMessageW(TBM_SETRANGEMAX, bRedraw, nMax);
    }
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE) {
        SendMessageW(TBM_SETRANGEMIN, bRedraw, nMin);
    }
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE) {
        SendMessageW(TBM_SETRANGEMAX, bRedraw, nMax);
    }
    void SetTicFreq(int nFreq) { SendMessageW(TBM_SETTICFREQ, nFreq); }
    int SetPageSize(int nSize) { return static_cast<int>(SendMessageW(TBM_SETPAGESIZE, 0, nSize)); }
};

#endif
