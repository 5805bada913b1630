// The vertices (and face records) that a polyline or mesh owns, in order.
// Before the owner enters a database they belong to it alone; with the
// owner they enter the database and the database keeps them.
#pragma once

#include "DbInternal.h"

class AcDbVertexOwner {
public:
    AcDbVertexOwner() {}
    ~AcDbVertexOwner() {
        for (int i = 0; i < m_items.length(); ++i)
            if (AcDbObjectAccess::stub(m_items[i]) == nullptr)
                delete m_items[i];
    }

    // Copies for a clone: objects of no database, closed, owned by pNewOwner.
    void copyFrom(const AcDbVertexOwner& src, AcDbObject* pNewOwner) {
        for (int i = 0; i < src.m_items.length(); ++i) {
            AcDbEntity* pCopy = AcDbEntity::cast(src.m_items[i]->clone());
            if (pCopy == nullptr)
                continue;
            if (src.m_items[i]->isErased()) {
                delete pCopy;
                continue;
            }
            AcDbObjectAccess::setClosed(pCopy);
            AcDbObjectAccess::setPendingOwner(pCopy, pNewOwner);
            m_items.append(pCopy);
        }
    }

    // The owner must be open for write; the item must be new.
    Acad::ErrorStatus append(AcDbEntity* pOwner, AcDbEntity* pItem, AcDbObjectId& id) {
        id = AcDbObjectId::kNull;
        if (pItem->database() != nullptr || AcDbObjectAccess::pendingOwner(pItem) != nullptr)
            return Acad::eAlreadyInDb;
        if (pOwner->database() != nullptr) {
            Acad::ErrorStatus es =
                AcDbObjectAccess::addToDatabase(pOwner->database(), pItem, pOwner->objectId(), id);
            if (es != Acad::eOk)
                return es;
        } else {
            AcDbObjectAccess::setPendingOwner(pItem, pOwner);
        }
        pItem->setPropertiesFrom(pOwner);
        m_items.append(pItem);
        return Acad::eOk;
    }

    AcDbObjectIterator* newIterator() const {
        AcDbObjectIterator* pIter = AcDbObjectAccess::newObjectIterator();
        AcDbObjectAccess::iteratorItems(pIter) = m_items;
        pIter->start();
        return pIter;
    }

    void getOwned(AcArray<AcDbObject*>& owned) const {
        for (int i = 0; i < m_items.length(); ++i)
            if (AcDbObjectAccess::stub(m_items[i]) == nullptr)
                owned.append(m_items[i]);
    }

    void setErased(bool erased) {
        for (int i = 0; i < m_items.length(); ++i)
            AcDbObjectAccess::setErasedFlag(m_items[i], erased);
    }

    // The live items, for the owner's own geometry.
    template <class T>
    void live(AcArray<const T*>& out) const {
        for (int i = 0; i < m_items.length(); ++i) {
            const T* p = T::cast(m_items[i]);
            if (p && !p->isErased())
                out.append(p);
        }
    }
    template <class T>
    void liveMutable(AcArray<T*>& out) {
        for (int i = 0; i < m_items.length(); ++i) {
            T* p = T::cast(m_items[i]);
            if (p && !p->isErased())
                out.append(p);
        }
    }

    AcArray<AcDbEntity*> m_items;
};
