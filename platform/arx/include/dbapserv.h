#ifndef AC_DBAPSERV_H
#define AC_DBAPSERV_H

#include "dbmain.h"

// Services the host application gives the database; here, the working
// database that ids, names and selections refer to.
class AcDbHostApplicationServices : public AcRxObject {
public:
    AcDbDatabase* workingDatabase() const;
    void setWorkingDatabase(AcDbDatabase* pDatabase);
};

AcDbHostApplicationServices* acdbHostApplicationServices();

#endif
