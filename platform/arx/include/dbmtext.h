#ifndef AC_DBMTEXT_H
#define AC_DBMTEXT_H

#include <string>

#include "dbmain.h"

// Paragraph text: the contents with their format codes, placed at the
// location by the attachment point, wrapped to the width (0: no wrapping).
class AcDbMText : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbMText);

public:
    enum AttachmentPoint {
        kTopLeft = 1, kTopCenter, kTopRight, kMiddleLeft, kMiddleCenter, kMiddleRight,
        kBottomLeft, kBottomCenter, kBottomRight
    };
    enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };

    AcDbMText();
    ~AcDbMText() override;

    AcGePoint3d location() const { return mLocation; }
    Acad::ErrorStatus setLocation(const AcGePoint3d& point);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    // The text's x axis, in its plane.
    AcGeVector3d direction() const { return mDirection; }
    Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
    // The angle of the direction from the plane's x axis (arbitrary-axis rule).
    double rotation() const;
    Acad::ErrorStatus setRotation(double angle);
    double width() const { return mWidth; }
    Acad::ErrorStatus setWidth(double width);
    // eInvalidInput for a height not above zero.
    double textHeight() const { return mHeight; }
    Acad::ErrorStatus setTextHeight(double height);
    AttachmentPoint attachment() const { return mAttachment; }
    Acad::ErrorStatus setAttachment(AttachmentPoint type);
    FlowDirection flowDirection() const { return mFlow; }
    Acad::ErrorStatus setFlowDirection(FlowDirection flow);

    // Allocated for the caller, who frees it with acutDelString.
    ACHAR* contents() const;
    // The length of the contents set.
    int setContents(const ACHAR* text);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d mLocation;
    AcGeVector3d mNormal;
    AcGeVector3d mDirection;
    std::wstring mContents;
    double mWidth;
    double mHeight;
    AttachmentPoint mAttachment;
    FlowDirection mFlow;
};

#endif
