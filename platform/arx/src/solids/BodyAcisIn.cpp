// AcDbBody::acisIn: ACIS files and data into host entities, through the ACIS library.
#include "acdbhostdb.h"
#include "dbbody.h"
#include "dbregion.h"
#include "dbsol3d.h"

#include "acdbhostacis.h"
#include "ModelerBody.h"

#include "winplat/strconv.h"

#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <new>

namespace acis {

AcDbEntity* NewBodyEntity(const BodyShape& body, Acad::ErrorStatus& es) {
    AcDbModelerBody holder;
    holder.shape = body.shape;
    switch (body.kind) {
        case BodyKind::Solid: {
            auto* s = new AcDb3dSolid;
            es = s->setBody(&holder);
            return s;
        }
        case BodyKind::Region: {
            auto* r = new AcDbRegion;
            es = r->setBody(&holder);
            return r;
        }
        default: {
            auto* b = new AcDbBody;
            es = b->setBody(&holder);
            return b;
        }
    }
}

Acad::ErrorStatus ReadAcisEntities(const char* data, std::size_t size, AcDbVoidPtrArray& entities,
                                   std::string* error) {
    const Expected<std::vector<BodyShape>> bodies = ReadAcisShapes(data, size);
    if (!bodies) {
        if (error)
            *error = bodies.Why();
        return Acad::eCannotRestoreFromAcisFile;
    }
    std::vector<AcDbEntity*> made;
    for (const BodyShape& b : *bodies) {
        Acad::ErrorStatus es;
        made.push_back(NewBodyEntity(b, es));
        if (es != Acad::eOk) {
            for (AcDbEntity* e : made)
                delete e;
            if (error)
                *error = "the host refused a body";
            return es;
        }
    }
    for (AcDbEntity* e : made)
        entities.append(e);
    return Acad::eOk;
}

}  // namespace acis

namespace {

// Enough for the SAB signature or a SAT version number after some space.
constexpr std::size_t kHeadBytes = 4096;

}  // namespace

Acad::ErrorStatus acis::ReadAcisFile(const ACHAR* fileName, AcDbVoidPtrArray& entities,
                                     std::string* error) {
    auto refuse = [error](Acad::ErrorStatus es, const char* why) {
        if (error)
            *error = why;
        return es;
    };
    if (!fileName || !*fileName)
        return refuse(Acad::eInvalidInput, "no file name");
    const std::string native = winplat::ToNativePath(fileName);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0)
        return errno == EACCES ? refuse(Acad::eFileAccessErr, "permission denied")
                               : refuse(Acad::eFileNotFound, "no such file");
    if (!S_ISREG(st.st_mode))
        return refuse(Acad::eFileAccessErr, "not a file");
    std::ifstream in(native, std::ios::binary);
    if (!in)
        return refuse(Acad::eFileAccessErr,
                      errno == EACCES ? "permission denied" : "the file cannot be opened");
    // The start first: a file that is not ACIS data is refused without being read whole.
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    std::string data(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kHeadBytes)), '\0');
    if (!in.read(data.data(), static_cast<std::streamsize>(data.size())))
        return refuse(Acad::eFileAccessErr, "the file cannot be read");
    std::string why;
    if (!StartsAcisData(data.data(), data.size(), data.size() == size, why))
        return refuse(Acad::eCannotRestoreFromAcisFile, why.c_str());
    if (size > kMaxFileBytes)
        return refuse(Acad::eFileAccessErr, "the file is larger than 1 GB");
    const std::size_t head = data.size();
    try {
        data.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return refuse(Acad::eOutOfMemory, "the file is too large to read");
    } catch (const std::length_error&) {
        return refuse(Acad::eOutOfMemory, "the file is too large to read");
    }
    const auto rest = static_cast<std::streamsize>(data.size() - head);
    if (!in.read(data.data() + head, rest) || in.gcount() != rest)
        return refuse(Acad::eFileAccessErr, "the file cannot be read");
    return ReadAcisEntities(data.data(), data.size(), entities, error);
}

namespace {

std::function<Acad::ErrorStatus(const ACHAR*, AcDbVoidPtrArray&, const AcDbHostAcisIn&)>&
AcisInHook() {
    static std::function<Acad::ErrorStatus(const ACHAR*, AcDbVoidPtrArray&, const AcDbHostAcisIn&)>
        hook;
    return hook;
}

Acad::ErrorStatus HostAcisIn(const ACHAR* fileName, AcDbVoidPtrArray& entities) {
    return acis::ReadAcisFile(fileName, entities);
}

}  // namespace

void acdbHostSetAcisInHook(
    std::function<Acad::ErrorStatus(const ACHAR*, AcDbVoidPtrArray&, const AcDbHostAcisIn&)> hook) {
    AcisInHook() = std::move(hook);
}

Acad::ErrorStatus AcDbBody::acisIn(const ACHAR* fileName, AcDbVoidPtrArray& entities) {
    if (AcisInHook())
        return AcisInHook()(fileName, entities, HostAcisIn);
    return HostAcisIn(fileName, entities);
}
