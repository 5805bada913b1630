#ifndef AC_ACEDSEL_H
#define AC_ACEDSEL_H

// Selection sets and entity picks. Answers come from the host's input
// source: keywords ALL, L(ast), P(revious), W(indow), C(rossing), R(emove),
// A(dd); points as "x,y" or "x,y,z"; an empty answer is Enter.

#include "adsdef.h"
#include "adscodes.h"

// mode NULL: the host's own prompts, repeated until Enter. ":$": pt1 is an
// array of two prompt strings (select, remove). "A": every entity on a
// thawed layer, "X": every entity, without asking. Picks, windows and Last
// reach only entities on layers that are on and thawed; ALL those on
// thawed layers. "L", "P": the last entity, the previous set. "W", "C":
// the window or crossing of pt1 and pt2. filter: a chain of group-0 type
// names (wildcards and comma lists), or NULL.
// RTNORM with a set; RTERROR when nothing was selected; RTCAN on cancel.
int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const struct resbuf* filter,
              ads_name ss);
int acedSSFree(const ads_name sname);
int acedSSLength(const ads_name sname, Adesk::Int32* len);
// RTERROR for an index outside the set.
int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres);
// With ename NULL makes a new empty set in result; otherwise adds ename to
// sname (a new set in result when sname is NULL).
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
int acedSSDel(const ads_name ename, const ads_name ss);
int acedSSMemb(const ads_name ename, const ads_name ss);

// Picks one entity: the answer is a point "x,y[,z]"; the entity nearest to
// it in plan within the pick box (1% of the drawing's larger plan span) is
// picked, the last drawn of equals. Faces, 2D solids and bounded curves are
// measured by their geometry, other entities by their extents. RTERROR for
// a miss or an empty answer, RTKWORD for a keyword of acedInitGet, RTCAN on
// cancel.
int acedEntSel(const ACHAR* str, ads_name entres, ads_point ptres);

// The last entity of the drawing that is not erased.
int acdbEntLast(ads_name result);
int acdbEntNext(const ads_name ent, ads_name result);

#endif
