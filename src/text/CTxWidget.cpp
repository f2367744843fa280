#include "text/CTxWidget.h"

#include "base/ErrorCodes.h"

int CTxWidget::SetTextFace(int fBold, int fItalic, int fUnderline, int, int)
{
    m_fBold = fBold;
    m_fItalic = fItalic;
    m_fUnderline = fUnderline;
    return kErrNone;
}

int CTxWidget::SetFontName(const gCString& name, int fResize, int fInvalidate)
{
    m_strFontName = name;
    return RenderText(fResize, fInvalidate);
}

int CTxWidget::RenderText(int, int)
{
    // The text renderer draws the widget's image when the widget is shown;
    // nothing is cached here yet.
    return kErrNone;
}
