// The vertices (and face records) that a polyline or mesh owns, in order.
// Before the owner enters a database they belong to it alone; with the
// owner they enter the database and the database keeps them.
#pragma once

#include "DbInternal.h"

class AcDbVertexOwner {
public:
    AcDbVertexOwner() {}
    ~AcDbVertexOwner()
    {
        for (int i = 0; i < mItems.length(); ++i)
            if (AcDbObjectAccess::stub(mItems[i]) == nullptr)
                delete mItems[i];
    }

    // Copies for a clone: objects of no database, closed, owned by pNewOwner.
    void copyFrom(const AcDbVertexOwner& src, AcDbObject* pNewOwner)
    {
        for (int i = 0; i < src.mItems.length(); ++i) {
            AcDbEntity* pCopy = AcDbEntity::cast(src.mItems[i]->clone());
            if (pCopy == nullptr)
                continue;
            if (src.mItems[i]->isErased()) {
                delete pCopy;
                continue;
            }
            AcDbObjectAccess::setClosed(pCopy);
            AcDbObjectAccess::setPendingOwner(pCopy, pNewOwner);
            mItems.append(pCopy);
        }
    }

    // The owner must be open for write; the item must be new.
    Acad::ErrorStatus append(AcDbEntity* pOwner, AcDbEntity* pItem, AcDbObjectId& id)
    {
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
        mItems.append(pItem);
        return Acad::eOk;
    }

    AcDbObjectIterator* newIterator() const
    {
        AcDbObjectIterator* pIter = AcDbObjectAccess::newObjectIterator();
        AcDbObjectAccess::iteratorItems(pIter) = mItems;
        pIter->start();
        return pIter;
    }

    void getOwned(AcArray<AcDbObject*>& owned) const
    {
        for (int i = 0; i < mItems.length(); ++i)
            if (AcDbObjectAccess::stub(mItems[i]) == nullptr)
                owned.append(mItems[i]);
    }

    void setErased(bool erased)
    {
        for (int i = 0; i < mItems.length(); ++i)
            AcDbObjectAccess::setErasedFlag(mItems[i], erased);
    }

    // The live items, for the owner's own geometry.
    template <class T>
    void live(AcArray<const T*>& out) const
    {
        for (int i = 0; i < mItems.length(); ++i) {
            const T* p = T::cast(mItems[i]);
            if (p && !p->isErased())
                out.append(p);
        }
    }
    template <class T>
    void liveMutable(AcArray<T*>& out)
    {
        for (int i = 0; i < mItems.length(); ++i) {
            T* p = T::cast(mItems[i]);
            if (p && !p->isErased())
                out.append(p);
        }
    }

    AcArray<AcDbEntity*> mItems;
};
