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
        kTopLeft = 1,
        kTopCenter,
        kTopRight,
        kMiddleLeft,
        kMiddleCenter,
        kMiddleRight,
        kBottomLeft,
        kBottomCenter,
        kBottomRight
    };
    enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };

    AcDbMText();
    ~AcDbMText() override;

    AcGePoint3d location() const { return m_location; }
    Acad::ErrorStatus setLocation(const AcGePoint3d& point);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    // The text's x axis, in its plane.
    AcGeVector3d direction() const { return m_direction; }
    Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
    // The angle of the direction from the plane's x axis (arbitrary-axis rule).
    double rotation() const;
    Acad::ErrorStatus setRotation(double angle);
    double width() const { return m_width; }
    Acad::ErrorStatus setWidth(double width);
    // eInvalidInput for a height not above zero.
    double textHeight() const { return m_height; }
    Acad::ErrorStatus setTextHeight(double height);
    AttachmentPoint attachment() const { return m_attachment; }
    Acad::ErrorStatus setAttachment(AttachmentPoint type);
    FlowDirection flowDirection() const { return m_flow; }
    Acad::ErrorStatus setFlowDirection(FlowDirection flow);

    // Allocated for the caller, who frees it with acutDelString.
    ACHAR* contents() const;
    // The length of the contents set.
    int setContents(const ACHAR* text);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_location;
    AcGeVector3d m_normal;
    AcGeVector3d m_direction;
    std::wstring m_contents;
    double m_width;
    double m_height;
    AttachmentPoint m_attachment;
    FlowDirection m_flow;
};

#endif
