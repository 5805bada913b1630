#ifndef AC_ACDBHOSTDB_H
#define AC_ACDBHOSTDB_H

// Our host's own view of the database and the editor's selection sets:
// reset, the balance of opens and closes, highlight state. Not an SDK header.

#include <functional>
#include <string>
#include <vector>

#include "dbmain.h"

// A fresh working database (the old one and every object of it go), no
// selection sets, no previous selection, no balance faults.
void acdbHostResetDatabase();

// The host quitting: the working drawing and every object of it go, with the
// selection sets; none is made until the next use asks for one.
void acdbHostCloseDatabase();

// Objects of the working database open now, and selection sets not freed.
int acdbHostOpenObjectCount();
int acedHostOpenSelectionSetCount();

// One line per object left open ("AcDbFace 2A open for read") and per
// selection set left unfreed.
std::vector<std::wstring> acdbHostOpenReport();

// Reports what is left open on the transcript as a fault of the command
// (or test) named, records it, and closes nothing. Returns true if all is
// balanced. Runs at the end of every command.
bool acdbHostCheckBalance(const ACHAR* commandName);

// Faults recorded by the balance check since the last reset.
const std::vector<std::wstring>& acdbHostBalanceFaults();
void acdbHostClearBalanceFaults();

// Closes whatever is still open and frees every selection set, so that one
// failed test does not poison the next.
void acdbHostForceCloseAll();

// Adds a record to a table open for write under a name as the host's own
// drawing files carry it: the rules for typed names, except that a leading
// '*' (the host's system records, such as the layer *ADSK_SYSTEM_LIGHTS) is
// taken in every table. eInvalidSymbolTableName, eDuplicateRecordName, ...
class AcDbSymbolTable;
class AcDbSymbolTableRecord;
Acad::ErrorStatus acdbHostAddFiledRecord(AcDbSymbolTable* pTable, AcDbSymbolTableRecord* pRecord,
                                         const ACHAR* name, AcDbObjectId& recordId);

// Object-id stubs of all databases now, and the slots the stub registry has
// ever made (freed slots are taken again before new ones are made).
std::size_t acdbHostStubsInUse();
std::size_t acdbHostStubSlots();

bool acdbHostIsHighlighted(const AcDbObjectId& id);
void acdbHostClearHighlights();

// Hooks for tests around AcDbBody::acisIn and acisOut: when one is set, the
// call goes to it with the host's own reader (or writer), which it may call
// on or not; an empty function takes the hook away.
using AcDbHostAcisIn = std::function<Acad::ErrorStatus(const ACHAR*, AcDbVoidPtrArray&)>;
using AcDbHostAcisOut = std::function<Acad::ErrorStatus(const ACHAR*, const AcDbVoidPtrArray&)>;
void acdbHostSetAcisInHook(
    std::function<Acad::ErrorStatus(const ACHAR*, AcDbVoidPtrArray&, const AcDbHostAcisIn&)> hook);
void acdbHostSetAcisOutHook(
    std::function<Acad::ErrorStatus(const ACHAR*, const AcDbVoidPtrArray&, const AcDbHostAcisOut&)>
        hook);

#endif
