// The database: stubs and handles, the default drawing, its tables and
// header values.
#include <algorithm>
#include <cwctype>

#include "DbInternal.h"
#include "dbapserv.h"
#include "dbents.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDatabase, AcRxObject)

std::vector<AcDbDatabaseImp*>& acdbLiveDatabases() {
    static std::vector<AcDbDatabaseImp*> s_dbs;
    return s_dbs;
}

namespace {

Adesk::LongPtr nextSerial() {
    static Adesk::LongPtr s_serial = 0x4442;  // never 0: a zeroed ads_name is no name
    return ++s_serial;
}

template <class TABLE>
AcDbObjectId addTable(AcDbDatabase* pDb, TABLE* pTable) {
    AcDbObjectId id;
    AcDbObjectAccess::addToDatabase(pDb, pTable, AcDbObjectId::kNull, id);
    pTable->close();
    return id;
}

template <class RECORD>
AcDbObjectId addRecord(AcDbDatabase* pDb, AcDbObjectId tableId, RECORD* pRec, const wchar_t* name) {
    AcDbSymbolTable* pTable = AcDbSymbolTable::cast(acdbPeekObject(tableId));
    AcDbObjectAccess::setRecordName(pRec, name);
    AcDbObjectId id;
    AcDbObjectAccess::addToDatabase(pDb, pRec, tableId, id);
    AcDbObjectAccess::records(pTable).append(id);
    pRec->close();
    return id;
}

// A current layer or linetype must be a record of that class in this database.
Acad::ErrorStatus checkOwnRecord(const AcDbDatabase* pDb, AcDbObjectId id, AcRxClass* desc) {
    AcDbObject* p = acdbPeekObject(id);
    if (p == nullptr || id.database() != pDb)
        return Acad::eInvalidInput;
    if (!p->isKindOf(desc))
        return Acad::eWrongObjectType;
    return Acad::eOk;
}

}  // namespace

bool acdbSymbolNamesEqual(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}

bool acdbIsValidSymbolName(const std::wstring& name, bool allowLeadingStar) {
    if (name.empty() || name.size() > 255)
        return false;
    static const wchar_t kForbidden[] = L"<>/\\\":;?*|,=`";
    for (size_t i = 0; i < name.size(); ++i) {
        wchar_t c = name[i];
        if (c < 32)
            return false;
        if (c == L'*' && i == 0 && allowLeadingStar && name.size() > 1)
            continue;
        if (std::wcschr(kForbidden, c) != nullptr)
            return false;
    }
    return true;
}

Acad::ErrorStatus AcDbObjectAccess::addToDatabase(AcDbDatabase* pDb, AcDbObject* pObj,
                                                  AcDbObjectId owner, AcDbObjectId& newId) {
    if (pDb == nullptr)
        return Acad::eNoDatabase;
    if (pObj == nullptr)
        return Acad::eNullObjectPointer;
    if (pObj->mpStub != nullptr)
        return Acad::eAlreadyInDb;
    AcDbDatabaseImp* imp = pDb->mpImp;
    AcDbStub* s = acdbNewStub();
    s->mpDb = pDb;
    s->mpObject = pObj;
    s->m_handle = AcDbHandle(imp->m_nextHandle++);
    s->mpClass = pObj->isA();
    imp->m_stubs.push_back(s);
    imp->m_byHandle[s->m_handle] = s;
    pObj->mpStub = s;
    pObj->m_ownerId = owner;
    pObj->mpPendingOwner = nullptr;
    newId = AcDbObjectId(s);

    AcArray<AcDbObject*> owned;
    pObj->getOwnedObjects(owned);
    for (int i = 0; i < owned.length(); ++i) {
        AcDbObjectId childId;
        addToDatabase(pDb, owned[i], newId, childId);
    }
    pObj->subAddedToDatabase(pDb);
    return Acad::eOk;
}

// --- AcDbDatabase ---------------------------------------------------------

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : mpImp(new AcDbDatabaseImp) {
    mpImp->mpDb = this;
    mpImp->m_serial = nextSerial();
    mpImp->m_cecolor.setColorMethod(AcCmEntityColor::kByLayer);
    // An empty drawing's extents are inverted, as the host's are.
    mpImp->m_extMin.set(1e20, 1e20, 1e20);
    mpImp->m_extMax.set(-1e20, -1e20, -1e20);
    acdbLiveDatabases().push_back(mpImp);

    mpImp->m_blockTable = addTable(this, new AcDbBlockTable);
    mpImp->m_layerTable = addTable(this, new AcDbLayerTable);
    mpImp->m_linetypeTable = addTable(this, new AcDbLinetypeTable);
    if (!buildDefaultDrawing)
        return;

    mpImp->m_byBlock =
        addRecord(this, mpImp->m_linetypeTable, new AcDbLinetypeTableRecord, ACDB_BYBLOCK);
    mpImp->m_byLayer =
        addRecord(this, mpImp->m_linetypeTable, new AcDbLinetypeTableRecord, ACDB_BYLAYER);
    AcDbLinetypeTableRecord* pCont = new AcDbLinetypeTableRecord;
    pCont->setComments(L"Solid line");
    mpImp->m_continuous = addRecord(this, mpImp->m_linetypeTable, pCont, ACDB_CONTINUOUS);

    mpImp->m_layerZero = addRecord(this, mpImp->m_layerTable, new AcDbLayerTableRecord, L"0");

    mpImp->m_modelSpace =
        addRecord(this, mpImp->m_blockTable, new AcDbBlockTableRecord, ACDB_MODEL_SPACE);
    mpImp->m_paperSpace =
        addRecord(this, mpImp->m_blockTable, new AcDbBlockTableRecord, ACDB_PAPER_SPACE);

    mpImp->m_clayer = mpImp->m_layerZero;
    mpImp->m_celtype = mpImp->m_byLayer;
}

AcDbDatabase::~AcDbDatabase() {
    auto& live = acdbLiveDatabases();
    live.erase(std::remove(live.begin(), live.end(), mpImp), live.end());
    acdbForgetDatabase(this);
    // Detach every stub first, so that owners deleting owned objects and
    // objects deleting themselves see a database that is gone.
    std::vector<AcDbObject*> objects;
    for (AcDbStub* s : mpImp->m_stubs) {
        if (s->mpObject)
            objects.push_back(s->mpObject);
        s->mpDb = nullptr;
        s->mpObject = nullptr;
    }
    for (AcDbObject* p : objects)
        AcDbObjectAccess::setPendingOwner(p, nullptr);
    for (AcDbObject* p : objects)
        delete p;
    // The stubs go with the database; ids of its objects stay safe to hold.
    for (AcDbStub* s : mpImp->m_stubs)
        acdbReleaseStub(s);
    delete mpImp;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* pObj) {
    AcDbObjectId id;
    return addAcDbObject(id, pObj);
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj) {
    return AcDbObjectAccess::addToDatabase(this, pObj, AcDbObjectId::kNull, objId);
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode) {
    return acdbOpenObject(pTable, mpImp->m_blockTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode) {
    return acdbOpenObject(pTable, mpImp->m_layerTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode) {
    return acdbOpenObject(pTable, mpImp->m_linetypeTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode) {
    return getBlockTable(pTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode) {
    return getLayerTable(pTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode) {
    return getLinetypeTable(pTable, mode);
}

AcDbObjectId AcDbDatabase::blockTableId() const { return mpImp->m_blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return mpImp->m_layerTable; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return mpImp->m_linetypeTable; }
AcDbObjectId AcDbDatabase::layerZero() const { return mpImp->m_layerZero; }
AcDbObjectId AcDbDatabase::byLayerLinetype() const { return mpImp->m_byLayer; }
AcDbObjectId AcDbDatabase::byBlockLinetype() const { return mpImp->m_byBlock; }
AcDbObjectId AcDbDatabase::continuousLinetype() const { return mpImp->m_continuous; }
AcDbObjectId AcDbDatabase::clayer() const { return mpImp->m_clayer; }
AcDbObjectId AcDbDatabase::celtype() const { return mpImp->m_celtype; }
AcCmColor AcDbDatabase::cecolor() const { return mpImp->m_cecolor; }
AcDbObjectId AcDbDatabase::currentSpaceId() const { return mpImp->m_modelSpace; }

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId objId) {
    Acad::ErrorStatus es = checkOwnRecord(this, objId, AcDbLayerTableRecord::desc());
    if (es == Acad::eOk)
        mpImp->m_clayer = objId;
    return es;
}

Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId objId) {
    Acad::ErrorStatus es = checkOwnRecord(this, objId, AcDbLinetypeTableRecord::desc());
    if (es == Acad::eOk)
        mpImp->m_celtype = objId;
    return es;
}

Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& color) {
    mpImp->m_cecolor = color;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool,
                                                const AcDbHandle& objHandle, Adesk::UInt32) {
    auto it = mpImp->m_byHandle.find(objHandle);
    if (it == mpImp->m_byHandle.end()) {
        retId = AcDbObjectId::kNull;
        return objHandle.isNull() ? Acad::eNullHandle : Acad::eUnknownHandle;
    }
    retId = AcDbObjectId(it->second);
    return Acad::eOk;
}

AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(mpImp->m_nextHandle); }
Adesk::Int32 AcDbDatabase::approxNumObjects() const {
    return static_cast<Adesk::Int32>(mpImp->m_stubs.size());
}
AcGePoint3d AcDbDatabase::extmin() const { return mpImp->m_extMin; }
AcGePoint3d AcDbDatabase::extmax() const { return mpImp->m_extMax; }

Acad::ErrorStatus AcDbDatabase::updateExt(bool) {
    AcDbBlockTableRecord* pMs = AcDbBlockTableRecord::cast(acdbPeekObject(mpImp->m_modelSpace));
    AcDbExtents ext;
    bool any = false;
    if (pMs) {
        const AcDbObjectIdArray& ids = AcDbObjectAccess::entities(pMs);
        for (int i = 0; i < ids.length(); ++i) {
            AcDbEntity* e = AcDbEntity::cast(acdbPeekObject(ids[i]));
            AcDbExtents one;
            if (e && !e->isErased() && e->getGeomExtents(one) == Acad::eOk) {
                ext.addExt(one);
                any = true;
            }
        }
    }
    if (any) {
        mpImp->m_extMin = ext.minPoint();
        mpImp->m_extMax = ext.maxPoint();
    } else {
        mpImp->m_extMin.set(1e20, 1e20, 1e20);
        mpImp->m_extMax.set(-1e20, -1e20, -1e20);
    }
    return Acad::eOk;
}

// --- The working database -------------------------------------------------

namespace {
AcDbDatabase* g_pWorking = nullptr;
AcDbDatabase* g_pHostOwned = nullptr;  // the host's drawing, made on first use
}  // namespace

void acdbForgetDatabase(AcDbDatabase* pDb) {
    if (g_pWorking == pDb)
        g_pWorking = nullptr;
    if (g_pHostOwned == pDb)
        g_pHostOwned = nullptr;
}

void acdbDropHostDatabase() {
    AcDbDatabase* pOld = g_pHostOwned;
    g_pHostOwned = nullptr;
    if (g_pWorking == pOld)
        g_pWorking = nullptr;
    delete pOld;
}

void acdbReplaceHostDatabase() {
    acdbDropHostDatabase();
    g_pHostOwned = new AcDbDatabase(true, false);
    g_pWorking = g_pHostOwned;
}

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {
    if (g_pWorking == nullptr && g_pHostOwned == nullptr)
        acdbReplaceHostDatabase();
    return g_pWorking;
}
void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* pDatabase) {
    g_pWorking = pDatabase;
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
    static AcDbHostApplicationServices* s_services = new AcDbHostApplicationServices;
    return s_services;
}
