// The database: stubs and handles, the default drawing, its tables and
// header values.
#include <algorithm>
#include <cwctype>

#include "DbInternal.h"
#include "dbapserv.h"
#include "dbents.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDatabase, AcRxObject)

std::vector<AcDbDatabaseImp*>& acdbLiveDatabases()
{
    static std::vector<AcDbDatabaseImp*> s_dbs;
    return s_dbs;
}

namespace {

Adesk::LongPtr nextSerial()
{
    static Adesk::LongPtr s_serial = 0x4442;  // never 0: a zeroed ads_name is no name
    return ++s_serial;
}

template <class TABLE>
AcDbObjectId addTable(AcDbDatabase* pDb, TABLE* pTable)
{
    AcDbObjectId id;
    AcDbObjectAccess::addToDatabase(pDb, pTable, AcDbObjectId::kNull, id);
    pTable->close();
    return id;
}

template <class RECORD>
AcDbObjectId addRecord(AcDbDatabase* pDb, AcDbObjectId tableId, RECORD* pRec, const wchar_t* name)
{
    AcDbSymbolTable* pTable = AcDbSymbolTable::cast(acdbPeekObject(tableId));
    AcDbObjectAccess::setRecordName(pRec, name);
    AcDbObjectId id;
    AcDbObjectAccess::addToDatabase(pDb, pRec, tableId, id);
    AcDbObjectAccess::records(pTable).append(id);
    pRec->close();
    return id;
}

// A current layer or linetype must be a record of that class in this database.
Acad::ErrorStatus checkOwnRecord(const AcDbDatabase* pDb, AcDbObjectId id, AcRxClass* desc)
{
    AcDbObject* p = acdbPeekObject(id);
    if (p == nullptr || id.database() != pDb)
        return Acad::eInvalidInput;
    if (!p->isKindOf(desc))
        return Acad::eWrongObjectType;
    return Acad::eOk;
}

}  // namespace

bool acdbSymbolNamesEqual(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}

bool acdbIsValidSymbolName(const std::wstring& name, bool allowLeadingStar)
{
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

Acad::ErrorStatus AcDbObjectAccess::addToDatabase(AcDbDatabase* pDb, AcDbObject* pObj, AcDbObjectId owner,
                                                  AcDbObjectId& newId)
{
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
    s->mHandle = AcDbHandle(imp->mNextHandle++);
    s->mpClass = pObj->isA();
    imp->mStubs.push_back(s);
    imp->mByHandle[s->mHandle] = s;
    pObj->mpStub = s;
    pObj->mOwnerId = owner;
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

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool)
    : mpImp(new AcDbDatabaseImp)
{
    mpImp->mpDb = this;
    mpImp->mSerial = nextSerial();
    mpImp->mCecolor.setColorMethod(AcCmEntityColor::kByLayer);
    // An empty drawing's extents are inverted, as the host's are.
    mpImp->mExtMin.set(1e20, 1e20, 1e20);
    mpImp->mExtMax.set(-1e20, -1e20, -1e20);
    acdbLiveDatabases().push_back(mpImp);

    mpImp->mBlockTable = addTable(this, new AcDbBlockTable);
    mpImp->mLayerTable = addTable(this, new AcDbLayerTable);
    mpImp->mLinetypeTable = addTable(this, new AcDbLinetypeTable);
    if (!buildDefaultDrawing)
        return;

    mpImp->mByBlock = addRecord(this, mpImp->mLinetypeTable, new AcDbLinetypeTableRecord, ACDB_BYBLOCK);
    mpImp->mByLayer = addRecord(this, mpImp->mLinetypeTable, new AcDbLinetypeTableRecord, ACDB_BYLAYER);
    AcDbLinetypeTableRecord* pCont = new AcDbLinetypeTableRecord;
    pCont->setComments(L"Solid line");
    mpImp->mContinuous = addRecord(this, mpImp->mLinetypeTable, pCont, ACDB_CONTINUOUS);

    mpImp->mLayerZero = addRecord(this, mpImp->mLayerTable, new AcDbLayerTableRecord, L"0");

    mpImp->mModelSpace = addRecord(this, mpImp->mBlockTable, new AcDbBlockTableRecord, ACDB_MODEL_SPACE);
    mpImp->mPaperSpace = addRecord(this, mpImp->mBlockTable, new AcDbBlockTableRecord, ACDB_PAPER_SPACE);

    mpImp->mClayer = mpImp->mLayerZero;
    mpImp->mCeltype = mpImp->mByLayer;
}

AcDbDatabase::~AcDbDatabase()
{
    auto& live = acdbLiveDatabases();
    live.erase(std::remove(live.begin(), live.end(), mpImp), live.end());
    acdbForgetDatabase(this);
    // Detach every stub first, so that owners deleting owned objects and
    // objects deleting themselves see a database that is gone.
    std::vector<AcDbObject*> objects;
    for (AcDbStub* s : mpImp->mStubs) {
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
    for (AcDbStub* s : mpImp->mStubs)
        acdbReleaseStub(s);
    delete mpImp;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* pObj)
{
    AcDbObjectId id;
    return addAcDbObject(id, pObj);
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj)
{
    return AcDbObjectAccess::addToDatabase(this, pObj, AcDbObjectId::kNull, objId);
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode)
{
    return acdbOpenObject(pTable, mpImp->mBlockTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode)
{
    return acdbOpenObject(pTable, mpImp->mLayerTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode)
{
    return acdbOpenObject(pTable, mpImp->mLinetypeTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode)
{
    return getBlockTable(pTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode)
{
    return getLayerTable(pTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode)
{
    return getLinetypeTable(pTable, mode);
}

AcDbObjectId AcDbDatabase::blockTableId() const { return mpImp->mBlockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return mpImp->mLayerTable; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return mpImp->mLinetypeTable; }
AcDbObjectId AcDbDatabase::layerZero() const { return mpImp->mLayerZero; }
AcDbObjectId AcDbDatabase::byLayerLinetype() const { return mpImp->mByLayer; }
AcDbObjectId AcDbDatabase::byBlockLinetype() const { return mpImp->mByBlock; }
AcDbObjectId AcDbDatabase::continuousLinetype() const { return mpImp->mContinuous; }
AcDbObjectId AcDbDatabase::clayer() const { return mpImp->mClayer; }
AcDbObjectId AcDbDatabase::celtype() const { return mpImp->mCeltype; }
AcCmColor AcDbDatabase::cecolor() const { return mpImp->mCecolor; }
AcDbObjectId AcDbDatabase::currentSpaceId() const { return mpImp->mModelSpace; }

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId objId)
{
    Acad::ErrorStatus es = checkOwnRecord(this, objId, AcDbLayerTableRecord::desc());
    if (es == Acad::eOk)
        mpImp->mClayer = objId;
    return es;
}

Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId objId)
{
    Acad::ErrorStatus es = checkOwnRecord(this, objId, AcDbLinetypeTableRecord::desc());
    if (es == Acad::eOk)
        mpImp->mCeltype = objId;
    return es;
}

Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& color)
{
    mpImp->mCecolor = color;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool, const AcDbHandle& objHandle,
                                                Adesk::UInt32)
{
    auto it = mpImp->mByHandle.find(objHandle);
    if (it == mpImp->mByHandle.end()) {
        retId = AcDbObjectId::kNull;
        return objHandle.isNull() ? Acad::eNullHandle : Acad::eUnknownHandle;
    }
    retId = AcDbObjectId(it->second);
    return Acad::eOk;
}

AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(mpImp->mNextHandle); }
Adesk::Int32 AcDbDatabase::approxNumObjects() const { return static_cast<Adesk::Int32>(mpImp->mStubs.size()); }
AcGePoint3d AcDbDatabase::extmin() const { return mpImp->mExtMin; }
AcGePoint3d AcDbDatabase::extmax() const { return mpImp->mExtMax; }

Acad::ErrorStatus AcDbDatabase::updateExt(bool)
{
    AcDbBlockTableRecord* pMs = AcDbBlockTableRecord::cast(acdbPeekObject(mpImp->mModelSpace));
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
        mpImp->mExtMin = ext.minPoint();
        mpImp->mExtMax = ext.maxPoint();
    } else {
        mpImp->mExtMin.set(1e20, 1e20, 1e20);
        mpImp->mExtMax.set(-1e20, -1e20, -1e20);
    }
    return Acad::eOk;
}

// --- The working database -------------------------------------------------

namespace {
AcDbDatabase* g_pWorking = nullptr;
AcDbDatabase* g_pHostOwned = nullptr;  // the host's drawing, made on first use
}

void acdbForgetDatabase(AcDbDatabase* pDb)
{
    if (g_pWorking == pDb)
        g_pWorking = nullptr;
    if (g_pHostOwned == pDb)
        g_pHostOwned = nullptr;
}

void acdbReplaceHostDatabase()
{
    AcDbDatabase* pOld = g_pHostOwned;
    g_pHostOwned = nullptr;
    if (g_pWorking == pOld)
        g_pWorking = nullptr;
    delete pOld;
    g_pHostOwned = new AcDbDatabase(true, false);
    g_pWorking = g_pHostOwned;
}

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const
{
    if (g_pWorking == nullptr && g_pHostOwned == nullptr)
        acdbReplaceHostDatabase();
    return g_pWorking;
}
void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* pDatabase) { g_pWorking = pDatabase; }

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    static AcDbHostApplicationServices* s_services = new AcDbHostApplicationServices;
    return s_services;
}
