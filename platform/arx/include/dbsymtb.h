#ifndef AC_DBSYMTB_H
#define AC_DBSYMTB_H

// Symbol tables and their records: blocks, layers, linetypes. Names are
// compared without regard to case, as the host does.

#include <string>
#include <unordered_map>

#include "dbmain.h"

#define ACDB_MODEL_SPACE L"*Model_Space"
#define ACDB_PAPER_SPACE L"*Paper_Space"
#define ACDB_BYLAYER L"ByLayer"
#define ACDB_BYBLOCK L"ByBlock"
#define ACDB_CONTINUOUS L"Continuous"

class AcDbSymbolTableIterator;
class AcDbBlockTableIterator;
class AcDbLayerTableIterator;
class AcDbLinetypeTableIterator;
class AcDbBlockTableRecordIterator;

class AcDbSymbolTableRecord : public AcDbObject {
    ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);

public:
    ~AcDbSymbolTableRecord() override;

    // The name is allocated for the caller, who frees it with acutDelString.
    Acad::ErrorStatus getName(ACHAR*& pName) const;
    // Points into the record: valid while it stays open.
    Acad::ErrorStatus getName(const ACHAR*& pName) const;
    // eInvalidSymbolTableName for an empty name or one with a character the
    // host forbids; eDuplicateRecordName when another record of the table has it.
    Acad::ErrorStatus setName(const ACHAR* pName);

    bool isDependent() const { return false; }
    bool isResolved() const { return true; }

protected:
    AcDbSymbolTableRecord();
    AcDbSymbolTableRecord(const AcDbSymbolTableRecord&) = default;
    // Block names may begin with '*' (model and paper space, anonymous blocks).
    virtual bool allowsStarName() const { return false; }

private:
    friend class AcDbObjectAccess;
    std::wstring m_name;
};

class AcDbSymbolTable : public AcDbObject {
    ACRX_DECLARE_MEMBERS(AcDbSymbolTable);

public:
    ~AcDbSymbolTable() override;

    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& recordId,
                            bool getErasedRecord = false) const;
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbSymbolTableRecord*& pRec,
                            AcDb::OpenMode openMode, bool openErasedRec = false) const;
    bool has(const ACHAR* name) const;
    bool has(AcDbObjectId id) const;

    // Needs the table open for write and a record with a valid name of the
    // table's kind that no other record has (eDuplicateRecordName).
    Acad::ErrorStatus add(AcDbSymbolTableRecord* pRecord);
    Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord);

    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    AcDbSymbolTable();
    virtual const AcRxClass* recordClass() const = 0;

private:
    friend class AcDbObjectAccess;
    // Records under their upper-case name, extended when records were added
    // and rebuilt after a rename.
    void rebuildIndex() const;

    AcDbObjectIdArray m_records;
    mutable std::unordered_map<std::wstring, AcDbObjectIdArray> m_index;
    mutable int m_indexedCount = -1;
};

class AcDbSymbolTableIterator {
public:
    virtual ~AcDbSymbolTableIterator() {}

    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
    Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& pRecord,
                                AcDb::OpenMode openMode = AcDb::kForRead,
                                bool openErasedRec = false) const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus seek(AcDbObjectId id);

protected:
    friend class AcDbSymbolTable;
    AcDbSymbolTableIterator(const AcDbObjectIdArray& records);

    AcDbObjectIdArray m_records;
    int m_pos;
};

// --- Blocks ---------------------------------------------------------------

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
    ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);

public:
    AcDbBlockTableRecord();
    ~AcDbBlockTableRecord() override;

    // Needs the record open for write, the entity not yet in a database.
    // The entity stays open for write: the caller closes it.
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* pEntity);
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& pOutputId, AcDbEntity* pEntity);

    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    AcGePoint3d origin() const { return m_origin; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& pt);
    bool isLayout() const;
    bool isAnonymous() const;
    bool hasAttributeDefinitions() const { return false; }

protected:
    bool allowsStarName() const override { return true; }

private:
    friend class AcDbObjectAccess;
    AcDbObjectIdArray m_entities;  // drawing order
    AcGePoint3d m_origin;
};

class AcDbBlockTableRecordIterator {
public:
    virtual ~AcDbBlockTableRecordIterator() {}

    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& pEntity, AcDb::OpenMode openMode = AcDb::kForRead,
                                bool openErasedEntity = false) const;
    const AcDbBlockTableRecord* blockTableRecord() const { return mpRecord; }
    Acad::ErrorStatus seek(AcDbObjectId id);
    Acad::ErrorStatus seek(const AcDbEntity* pEntity);

private:
    friend class AcDbBlockTableRecord;
    AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* pRecord, const AcDbObjectIdArray& ids);

    const AcDbBlockTableRecord* mpRecord;
    AcDbObjectIdArray m_ids;
    int m_pos;
};

class AcDbBlockTable : public AcDbSymbolTable {
    ACRX_DECLARE_MEMBERS(AcDbBlockTable);

public:
    AcDbBlockTable();
    ~AcDbBlockTable() override;

    using AcDbSymbolTable::getAt;
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbBlockTableRecord*& pRec,
                            AcDb::OpenMode openMode, bool openErasedRec = false) const;
    using AcDbSymbolTable::add;
    Acad::ErrorStatus add(AcDbBlockTableRecord* pRecord);
    Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbBlockTableRecord* pRecord);
    Acad::ErrorStatus newIterator(AcDbBlockTableIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    const AcRxClass* recordClass() const override;
};

class AcDbBlockTableIterator : public AcDbSymbolTableIterator {
public:
    Acad::ErrorStatus getRecord(AcDbBlockTableRecord*& pRecord,
                                AcDb::OpenMode openMode = AcDb::kForRead,
                                bool openErasedRec = false) const;

private:
    friend class AcDbBlockTable;
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

// --- Layers ---------------------------------------------------------------

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
    ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);

public:
    // A new layer: colour 7 (white), linetype Continuous once in a database.
    AcDbLayerTableRecord();
    ~AcDbLayerTableRecord() override;

    bool isFrozen() const { return m_frozen; }
    void setIsFrozen(bool frozen);
    bool isOff() const { return m_off; }
    void setIsOff(bool off);
    bool isLocked() const { return m_locked; }
    void setIsLocked(bool locked);
    bool isHidden() const { return false; }
    bool isPlottable() const { return m_plottable; }
    Acad::ErrorStatus setIsPlottable(bool plot);

    AcCmColor color() const { return m_color; }
    void setColor(const AcCmColor& color);
    AcCmEntityColor entityColor() const { return m_color.entityColor(); }

    AcDbObjectId linetypeObjectId() const { return m_linetypeId; }
    void setLinetypeObjectId(AcDbObjectId id);
    AcDb::LineWeight lineWeight() const { return m_lineWeight; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);

protected:
    void subAddedToDatabase(AcDbDatabase* pDb) override;

private:
    AcCmColor m_color;
    AcDbObjectId m_linetypeId;
    AcDb::LineWeight m_lineWeight;
    bool m_frozen;
    bool m_off;
    bool m_locked;
    bool m_plottable;
};

class AcDbLayerTable : public AcDbSymbolTable {
    ACRX_DECLARE_MEMBERS(AcDbLayerTable);

public:
    AcDbLayerTable();
    ~AcDbLayerTable() override;

    using AcDbSymbolTable::getAt;
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbLayerTableRecord*& pRec,
                            AcDb::OpenMode openMode, bool openErasedRec = false) const;
    using AcDbSymbolTable::add;
    Acad::ErrorStatus add(AcDbLayerTableRecord* pRecord);
    Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbLayerTableRecord* pRecord);
    Acad::ErrorStatus newIterator(AcDbLayerTableIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    const AcRxClass* recordClass() const override;
};

class AcDbLayerTableIterator : public AcDbSymbolTableIterator {
public:
    Acad::ErrorStatus getRecord(AcDbLayerTableRecord*& pRecord,
                                AcDb::OpenMode openMode = AcDb::kForRead,
                                bool openErasedRec = false) const;

private:
    friend class AcDbLayerTable;
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

// --- Linetypes ------------------------------------------------------------

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
    ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);

public:
    AcDbLinetypeTableRecord();
    ~AcDbLinetypeTableRecord() override;

    Acad::ErrorStatus comments(ACHAR*& pString) const;
    Acad::ErrorStatus setComments(const ACHAR* pString);
    double patternLength() const { return m_patternLength; }
    void setPatternLength(double patternLength) {
        assertWriteEnabled();
        m_patternLength = patternLength;
    }
    int numDashes() const { return 0; }

private:
    std::wstring m_comments;
    double m_patternLength;
};

class AcDbLinetypeTable : public AcDbSymbolTable {
    ACRX_DECLARE_MEMBERS(AcDbLinetypeTable);

public:
    AcDbLinetypeTable();
    ~AcDbLinetypeTable() override;

    using AcDbSymbolTable::getAt;
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbLinetypeTableRecord*& pRec,
                            AcDb::OpenMode openMode, bool openErasedRec = false) const;
    using AcDbSymbolTable::add;
    Acad::ErrorStatus add(AcDbLinetypeTableRecord* pRecord);
    Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbLinetypeTableRecord* pRecord);
    Acad::ErrorStatus newIterator(AcDbLinetypeTableIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    const AcRxClass* recordClass() const override;
};

class AcDbLinetypeTableIterator : public AcDbSymbolTableIterator {
public:
    Acad::ErrorStatus getRecord(AcDbLinetypeTableRecord*& pRecord,
                                AcDb::OpenMode openMode = AcDb::kForRead,
                                bool openErasedRec = false) const;

private:
    friend class AcDbLinetypeTable;
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

#endif
