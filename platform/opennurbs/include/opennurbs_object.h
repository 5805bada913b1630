#pragma once
#include "opennurbs_defines.h"

class ON_TextLog;

class ON_CLASS ON_Object {
public:
    ON_Object() {}
    ON_Object(const ON_Object&) {}
    ON_Object& operator=(const ON_Object&) { return *this; }
    virtual ~ON_Object() {}

    virtual bool IsValid(ON_TextLog* text_log = nullptr) const = 0;
    virtual void Dump(ON_TextLog& text_log) const;
    virtual unsigned int SizeOf() const;
    virtual ON::object_type ObjectType() const { return ON::unknown_object_type; }
    virtual void Destroy() {}
    // A heap copy of the object with its own class, or null for classes that
    // cannot be copied; the caller deletes it.
    virtual ON_Object* DuplicateObject() const { return nullptr; }
    ON_Object* Duplicate() const { return DuplicateObject(); }
};
